/*
 * Loads the exam summary dialog from its layout and returns the handles of its controls.
 */
#include "ui/exam_summary_dialog.hpp"

namespace velmor {

// The lookup strings tie this record to the layout; change a name in both places together.
ExamSummaryDialog load_exam_summary_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamSummaryDialog>(
      "dialog_exam_summary", parent, owned,
      [](ExamSummaryDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_summary_root, "panel_exam_summary_root");
        find(r.label_exam_summary_status, "label_exam_summary_status");
        find(r.text_exam_summary, "text_exam_summary");
        find(r.button_exam_summary_save_report, "button_exam_summary_save_report");
        find(r.button_exam_summary_ok, "button_exam_summary_ok");
      });
}

}  // namespace velmor
