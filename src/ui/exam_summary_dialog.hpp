// The exam summary dialog shown when an exam ends.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct ExamSummaryDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_summary_root;
  WindowHandle<wxStaticText> label_exam_summary_status;
  WindowHandle<wxTextCtrl> text_exam_summary;
  WindowHandle<wxButton> button_exam_summary_save_report;
  WindowHandle<wxButton> button_exam_summary_ok;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
ExamSummaryDialog load_exam_summary_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
