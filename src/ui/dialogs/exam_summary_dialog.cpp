/*
 * Shows the finished exam's text in a modal dialog and lets the user save it as a report without
 * closing the window. The runner fills in the controls, hands the save action its own copies of
 * the data, and then waits until the dialog is dismissed. It returns nothing, since OK, Escape and
 * the close box all mean the same here.
 */
#include "ui/dialogs/exam_summary_dialog.hpp"

#include <string>

#include "app/study/reports.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// The names must match the layout's objects exactly, because the lookup is by these strings.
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

namespace velmor {

void run_exam_summary_dialog(wxWindow* parent, Language language, std::string_view summary_text,
                             const Path& deck_path, const Path& review_db_path,
                             std::int64_t started_at, std::int64_t finished_at) {
  ExamSummaryDialog dialog = load_exam_summary_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int ok_id = dialog.button_exam_summary_ok.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Exam Summary")));
  set_label_text(dialog.label_exam_summary_status, tr(language, "Exam Summary"));
  set_button_label(dialog.button_exam_summary_ok, tr(language, "OK"));
  set_button_label(dialog.button_exam_summary_save_report, tr(language, "Save &Report"));
  set_text_at_start(dialog.text_exam_summary, summary_text);

  // The action runs later, on a click, and may run more than once, so it holds everything by
  // value: summary_text is a view and is copied into a string of its own, and the capture default
  // copies the paths and times. The status label is passed along because it doubles as the place
  // for messages about the save.
  save_report_on_click(dialog.button_exam_summary_save_report, dialog.label_exam_summary_status,
                       dialog.button_exam_summary_ok, [=, text = std::string(summary_text)] {
                         return save_exam_report(text, started_at, finished_at, deck_path,
                                                 review_db_path, language);
                       });
  end_modal_on_click(dialog.button_exam_summary_ok, dialog.dialog.handle(), wxID_OK);
  // OK is both the affirmative and the escape button. Escape and the close box therefore act like
  // a press of OK, and there is no separate cancel path to handle.
  window.SetAffirmativeId(ok_id);
  window.SetEscapeId(ok_id);
  dialog.button_exam_summary_ok.get()->SetDefault();
  enlarge_label_font(*dialog.label_exam_summary_status.get());
  enlarge_window_font(*dialog.text_exam_summary.get(), 12);
  style_dialog_button(*dialog.button_exam_summary_ok.get(), 120, 40);
  style_dialog_button(*dialog.button_exam_summary_save_report.get(), 120, 40);
  // Comes after the texts, fonts and button sizes, which the fit has to take into account.
  fit_dialog_to_texts(window, *dialog.panel_exam_summary_root.get(),
                      *dialog.label_exam_summary_status.get());
  dialog.text_exam_summary.get()->SetFocus();
  // The result is dropped because there is just one way to finish.
  window.ShowModal();
}

}  // namespace velmor
