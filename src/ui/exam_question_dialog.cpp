/*
 * Loads the exam question dialog from its layout and returns the handles of its controls.
 */
#include "ui/exam_question_dialog.hpp"

namespace velmor {

// Binds nothing and sets no text, so the caller must do both before showing it. Each name has to
// match the layout, which is checked only at run time.
ExamQuestionDialog load_exam_question_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamQuestionDialog>(
      "dialog_exam_question", parent, owned,
      [](ExamQuestionDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_question_root, "panel_exam_question_root");
        find(r.label_exam_question_status, "label_exam_question_status");
        find(r.label_exam_prompt_heading, "label_exam_prompt_heading");
        find(r.text_exam_prompt, "text_exam_prompt");
        find(r.button_exam_question_audio, "button_exam_question_audio");
        find(r.text_exam_answer, "text_exam_answer");
        find(r.button_exam_end, "button_exam_end");
        find(r.button_exam_submit, "button_exam_submit");
      });
}

}  // namespace velmor
