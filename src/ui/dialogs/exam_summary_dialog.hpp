// The exam summary dialog shown when an exam ends.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <string_view>
#include "platform/path_text.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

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

// The exam's summary with Save Report, each press writing a new report file.
void run_exam_summary_dialog(wxWindow* parent, Language language, std::string_view summary_text,
                             const Path& deck_path, const Path& review_db_path,
                             std::int64_t started_at, std::int64_t finished_at);

}  // namespace velmor
