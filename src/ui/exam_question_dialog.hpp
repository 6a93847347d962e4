// The exam question dialog: one prompt and the typed answer.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct ExamQuestionDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_question_root;
  WindowHandle<wxStaticText> label_exam_question_status;
  WindowHandle<wxStaticText> label_exam_prompt_heading;
  WindowHandle<wxTextCtrl> text_exam_prompt;
  WindowHandle<wxButton> button_exam_question_audio;
  WindowHandle<wxTextCtrl> text_exam_answer;
  WindowHandle<wxButton> button_exam_end;
  WindowHandle<wxButton> button_exam_submit;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
ExamQuestionDialog load_exam_question_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
