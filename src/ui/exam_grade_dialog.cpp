/*
 * Loads the dialog that sets an exam prompt, the given answer and the expected one beside a No and
 * a Yes button, and returns its handles.
 */
#include "ui/exam_grade_dialog.hpp"

namespace velmor {

// Only looks the controls up: texts, handlers and the showing of the dialog are left to the
// caller.
ExamGradeDialog load_exam_grade_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamGradeDialog>(
      "dialog_exam_grade", parent, owned, [](ExamGradeDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_grade_root, "panel_exam_grade_root");
        find(r.label_exam_grade_status, "label_exam_grade_status");
        find(r.label_exam_grade_prompt_heading, "label_exam_grade_prompt_heading");
        find(r.text_exam_grade_prompt, "text_exam_grade_prompt");
        find(r.label_exam_grade_answer_heading, "label_exam_grade_answer_heading");
        find(r.text_exam_grade_answer, "text_exam_grade_answer");
        find(r.label_exam_grade_expected_heading, "label_exam_grade_expected_heading");
        find(r.text_exam_grade_expected, "text_exam_grade_expected");
        find(r.button_exam_grade_no, "button_exam_grade_no");
        find(r.button_exam_grade_yes, "button_exam_grade_yes");
      });
}

}  // namespace velmor
