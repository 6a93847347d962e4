/*
 * Fills one dialog layout with a caller's texts and runs it modally, so that different read-only
 * reports share a single window. The loader binds the record's handles by layout name;
 * show_text_report_dialog then sets texts, fonts and handlers and blocks in the modal loop.
 * run_learning_dashboard_dialog prepares a save request first and passes it on with its text.
 * Whether a request is present decides if the save button is shown, and saving happens while the
 * loop is still running.
 */
#include "ui/dialogs/card_details_dialog.hpp"

#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// Each string must match the object's name in the layout, so a rename there has to be made here as
// well.
CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardDetailsDialog>(
      "dialog_card_details", parent, owned,
      [](CardDetailsDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_details_root, "panel_card_details_root");
        find(r.label_card_details_status, "label_card_details_status");
        find(r.text_card_details, "text_card_details");
        find(r.button_card_details_save_report, "button_card_details_save_report");
        find(r.button_card_details_close, "button_card_details_close");
      });
}

}  // namespace velmor

namespace velmor {

void style_text_report_dialog(wxStaticText& status, wxTextCtrl& text, wxButton& save,
                              wxButton& close) {
  enlarge_label_font(status);
  enlarge_window_font(text, 12);
  style_dialog_button(save, 120, 40);
  style_dialog_button(close, 120, 40);
}

void show_text_report_dialog(wxWindow* parent, std::string_view title, std::string_view hint,
                             std::string_view close_label, std::string_view text,
                             const std::optional<ReportSaveRequest>& save_request) {
  // Owned, so the record destroys the dialog when this function returns; the window reference
  // below must not be kept beyond that.
  CardDetailsDialog dialog = load_card_details_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int close_id = dialog.button_card_details_close.get()->GetId();
  window.SetTitle(to_wx(title));
  set_label_text(dialog.label_card_details_status, hint);
  set_button_label(dialog.button_card_details_close, close_label);
  set_text_at_start(dialog.text_card_details, text);
  style_text_report_dialog(*dialog.label_card_details_status.get(), *dialog.text_card_details.get(),
                           *dialog.button_card_details_save_report.get(),
                           *dialog.button_card_details_close.get());
  // The other texts arrive translated, but this button's label is translated here, in the language
  // the request carries.
  if (save_request) {
    dialog.button_card_details_save_report.show(true);
    set_button_label(dialog.button_card_details_save_report,
                     tr(save_request->language, "Save &Report"));
    // The handler keeps its own copy of the request, and the text returned by the write replaces
    // the hint in the status line.
    save_report_on_click(dialog.button_card_details_save_report, dialog.label_card_details_status,
                         dialog.button_card_details_close,
                         [request = *save_request] { return write_dashboard_report(request); });
  } else {
    dialog.button_card_details_save_report.show(false);
  }
  end_modal_on_click(dialog.button_card_details_close, dialog.dialog.handle(), wxID_OK);
  end_modal_on_enter(dialog.text_card_details, dialog.dialog.handle(), wxID_OK);
  // Close is both the affirmative and the escape button, so Escape leaves the dialog just as a
  // click does. The modal result is ignored because there is nothing to hand back.
  window.SetAffirmativeId(close_id);
  window.SetEscapeId(close_id);
  dialog.button_card_details_close.get()->SetDefault();
  fit_dialog_to_texts(window, *dialog.panel_card_details_root.get(),
                      *dialog.label_card_details_status.get());
  dialog.text_card_details.get()->SetFocus();
  window.ShowModal();
}

void run_learning_dashboard_dialog(wxWindow* parent, Language language,
                                   std::string_view dashboard_text, const Path& deck_path,
                                   const Path& review_db_path, std::int64_t generated_at) {
  const ReportSaveRequest request = prepare_learning_dashboard_report(
      language, deck_path, review_db_path, dashboard_text, generated_at);
  show_text_report_dialog(parent, tr(language, "Learning Dashboard"),
                          tr(language, "Deck learning summary."), tr(language, "Close"),
                          dashboard_text, request);
}

}  // namespace velmor
