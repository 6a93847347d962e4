/*
 * Shows the summary of a review pass in a modal dialog and lets the user save it as a report. The
 * summary text is built once and serves both the text control and the saved report, so the two
 * cannot differ. Bindings, ids and sizes are all settled before ShowModal, which blocks until the
 * dialog is left.
 */
#include "ui/dialogs/stats_dialog.hpp"

#include "app/study/reports.hpp"
#include "texts/report_texts.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// The names must match the layout's object names exactly, since they are resolved at run time.
StatsDialog load_stats_dialog(wxWindow* parent, bool owned) {
  return load_dialog<StatsDialog>("dialog_stats", parent, owned,
                                  [](StatsDialog& r, const LayoutChildFinder& find) {
                                    find(r.panel_stats_root, "panel_stats_root");
                                    find(r.label_stats_status, "label_stats_status");
                                    find(r.text_stats_summary, "text_stats_summary");
                                    find(r.button_save_report, "button_save_report");
                                    find(r.button_continue, "button_continue");
                                  });
}

}  // namespace velmor

namespace velmor {

bool run_review_statistics_dialog(wxWindow* parent, Language language,
                                  const ReviewPassSummary& summary, const Path& deck_path,
                                  const Path& review_db_path) {
  const std::string summary_text = review_pass_summary_text(language, summary);
  StatsDialog dialog = load_stats_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int continue_id = dialog.button_continue.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Review Statistics")));
  set_label_text(dialog.label_stats_status, tr(language, "Review statistics."));
  set_button_label(dialog.button_continue, tr(language, "Continue"));
  set_button_label(dialog.button_save_report, tr(language, "Save &Report"));
  set_text_at_start(dialog.text_stats_summary, summary_text);

  // Capturing by value copies the text, the summary with its two times, both paths and the
  // language into the handler, so each press saves the same content.
  save_report_on_click(dialog.button_save_report, dialog.label_stats_status, dialog.button_continue,
                       [=] {
                         return save_review_report(summary_text, summary.started_at_unix_seconds,
                                                   summary.finished_at_unix_seconds, deck_path,
                                                   review_db_path, language);
                       });
  end_modal_on_click(dialog.button_continue, dialog.dialog.handle(), wxID_OK);
  // The text control has the focus when the dialog opens, so Enter is handled there and not left
  // to the default button.
  end_modal_on_enter(dialog.text_stats_summary, dialog.dialog.handle(), wxID_OK);
  // Both ids name Continue because there is nothing to cancel; Escape and the close box thus count
  // as continuing.
  window.SetAffirmativeId(continue_id);
  window.SetEscapeId(continue_id);
  dialog.button_continue.get()->SetDefault();
  style_text_report_dialog(*dialog.label_stats_status.get(), *dialog.text_stats_summary.get(),
                           *dialog.button_save_report.get(), *dialog.button_continue.get());
  // Needs the final texts and styles, as both affect the measured size.
  fit_dialog_to_texts(window, *dialog.panel_stats_root.get(), *dialog.label_stats_status.get());
  dialog.text_stats_summary.get()->SetFocus();
  return is_affirmative_result(window.ShowModal(), continue_id);
}

}  // namespace velmor
