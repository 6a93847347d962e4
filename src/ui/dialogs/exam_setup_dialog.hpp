// The exam setup dialog: the exam's size and whether answers must be exact.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <optional>
#include "app/study/exams.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct ExamSetupDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_setup_root;
  WindowHandle<wxStaticText> label_exam_setup_status;
  WindowHandle<wxStaticText> label_exam_size_mode;
  WindowHandle<wxChoice> choice_exam_size_mode;
  WindowHandle<wxStaticText> label_exam_size_value;
  WindowHandle<wxTextCtrl> text_exam_size_value;
  WindowHandle<wxCheckBox> checkbox_exam_exact;
  WindowHandle<wxButton> button_exam_setup_cancel;
  WindowHandle<wxButton> button_exam_setup_start;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
ExamSetupDialog load_exam_setup_dialog(wxWindow* parent, bool owned);

// Asks for the exam's size and grading; shown again until the value is valid. None on Cancel.
std::optional<ExamSetup> run_exam_setup_dialog(wxWindow* parent, Language language,
                                               std::uint64_t active_cards);

}  // namespace velmor
