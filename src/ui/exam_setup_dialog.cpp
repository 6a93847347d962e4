/*
 * Loads the dialog in which an exam's size is chosen and returns the handles of its controls.
 */
#include "ui/exam_setup_dialog.hpp"

namespace velmor {

// The size value is a plain text control, so what is typed there arrives as text and no number
// check happens in this loader.
ExamSetupDialog load_exam_setup_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamSetupDialog>(
      "dialog_exam_setup", parent, owned, [](ExamSetupDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_setup_root, "panel_exam_setup_root");
        find(r.label_exam_setup_status, "label_exam_setup_status");
        find(r.label_exam_size_mode, "label_exam_size_mode");
        find(r.choice_exam_size_mode, "choice_exam_size_mode");
        find(r.label_exam_size_value, "label_exam_size_value");
        find(r.text_exam_size_value, "text_exam_size_value");
        find(r.checkbox_exam_exact, "checkbox_exam_exact");
        find(r.button_exam_setup_cancel, "button_exam_setup_cancel");
        find(r.button_exam_setup_start, "button_exam_setup_start");
      });
}

}  // namespace velmor
