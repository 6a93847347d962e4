/*
 * Fills the options dialog from the settings in use, runs it modally and turns what its controls
 * show into edited settings. Control runs one way through run_options_dialog: load the handles,
 * set the texts, fill the controls, bind the buttons, fit the window, show it, then read the
 * controls back. The choices travel as row numbers into the item arrays in both directions, so
 * filling and reading back must agree on the same row order. Deleting old backups stands apart
 * from this path: it works on the folder while the dialog stays open and touches none of the
 * edited settings.
 */
#include "ui/dialogs/options_dialog.hpp"

#include "app/files/backup_prune.hpp"
#include "app/files/backups.hpp"
#include "texts/message_builders.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/model/options_choices.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/message_boxes.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// Each handle is paired with an object name that is looked up while the program runs, so the
// compiler cannot notice a mismatch. A control renamed in the layout must be renamed here too, or
// loading fails.
OptionsDialog load_options_dialog(wxWindow* parent, bool owned) {
  return load_dialog<OptionsDialog>(
      "dialog_options", parent, owned, [](OptionsDialog& r, const LayoutChildFinder& find) {
        find(r.panel_options_root, "panel_options_root");
        find(r.label_options_status, "label_options_status");
        find(r.label_options_language, "label_options_language");
        find(r.choice_options_language, "choice_options_language");
        find(r.label_options_minimum_cards, "label_options_minimum_cards");
        find(r.spin_options_minimum_cards, "spin_options_minimum_cards");
        find(r.label_options_deck_backups, "label_options_deck_backups");
        find(r.choice_options_deck_backups, "choice_options_deck_backups");
        find(r.label_options_review_db_backups, "label_options_review_db_backups");
        find(r.choice_options_review_db_backups, "choice_options_review_db_backups");
        find(r.label_options_sound_notifications, "label_options_sound_notifications");
        find(r.choice_options_sound_notifications, "choice_options_sound_notifications");
        find(r.label_options_review_audio, "label_options_review_audio");
        find(r.choice_options_review_audio, "choice_options_review_audio");
        find(r.label_options_calibration_recall_rule, "label_options_calibration_recall_rule");
        find(r.choice_options_calibration_recall_rule, "choice_options_calibration_recall_rule");
        find(r.label_options_minimize_to_tray, "label_options_minimize_to_tray");
        find(r.checkbox_options_minimize_to_tray, "checkbox_options_minimize_to_tray");
        find(r.button_options_prune_backups, "button_options_prune_backups");
        find(r.button_options_cancel, "button_options_cancel");
        find(r.button_options_ok, "button_options_ok");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

// Row i of the control is items[i], which lets a bare index stand for the value: with selected 2
// the control shows the label of items[2]. Reordering an array therefore changes what an index
// means.
template <typename Value, std::size_t N>
void fill_choice(const WindowHandle<wxChoice>& choice,
                 const std::array<ChoiceItem<Value>, N>& items, Language language, int selected) {
  choice.with([&](wxChoice& control) {
    // Rows already in the control would push items[0] away from row 0 and shift every index read
    // back later.
    control.Clear();
    for (const ChoiceItem<Value>& item : items) {
      control.Append(to_wx(tr(language, item.label)));
    }
    // The selection comes after the rows because an index can only be selected once its row
    // exists.
    control.SetSelection(selected);
  });
}

// A missing control and a control with no row selected give the same result, wxNOT_FOUND (-1), so
// whoever receives the index must allow for it.
int selection_of(const WindowHandle<wxChoice>& choice) {
  const wxChoice* const control = choice.get();
  return control == nullptr ? wxNOT_FOUND : control->GetSelection();
}

// Runs before the dialog is fitted, because the room the controls need depends on the length of
// the translated texts.
void set_option_texts(const OptionsDialog& dialog, Language language) {
  dialog.dialog.get()->SetTitle(to_wx(tr(language, "Options")));
  set_label_texts(language,
                  {
                      {&dialog.label_options_status, "Options."},
                      {&dialog.label_options_language, "Language"},
                      {&dialog.label_options_minimum_cards, "Minimum cards per session"},
                      {&dialog.label_options_deck_backups, "Deck backups"},
                      {&dialog.label_options_review_db_backups, "Review database backups"},
                      {&dialog.label_options_sound_notifications, "Sound notifications"},
                      {&dialog.label_options_review_audio, "Audio during reviews"},
                      {&dialog.label_options_calibration_recall_rule, "Calibration recall rule"},
                  });
  dialog.checkbox_options_minimize_to_tray.with(
      [&](wxCheckBox& box) { box.SetLabel(to_wx(tr(language, "Minimise to system tray"))); });
  set_button_label(dialog.button_options_cancel, tr(language, "Cancel"));
  set_button_label(dialog.button_options_ok, tr(language, "OK"));
  set_button_label(dialog.button_options_prune_backups, tr(language, "Delete Old Backups"));
}

}  // namespace

// Takes separate handles and not the whole dialog record, so the click handler can keep its own
// copies of just these. Both outcomes of the pruning are told in the status label, and every way
// out hands the focus back to the button.
void delete_old_backups_now(const WindowHandle<wxDialog>& dialog,
                            const WindowHandle<wxStaticText>& status,
                            const WindowHandle<wxButton>& button, Language language,
                            const Path& backups_dir) {
  const auto focus_button = [&] { button.with([](wxButton& control) { control.SetFocus(); }); };
  const int answer = show_message_box(
      dialog.get(), language, tr(language, "Delete Old Backups"),
      tr(language,
         "Delete obsolete automatic deck backups?\n\nVelmor will keep only the newest "
         "backup for each original deck path and renumber the remaining backups. This "
         "cannot be undone."),
      wxYES_NO | wxICON_QUESTION);
  // ShowModal answers with window ids, so the test is against wxID_YES and not the style flag
  // wxYES. Any other answer leaves the folder alone.
  if (answer != wxID_YES) {
    focus_button();
    return;
  }
  // The result holds either the removed and kept counts or an error, and the error may be read
  // only in the failing branch.
  const auto pruned = prune_deck_backups(backups_dir);
  if (pruned) {
    set_label_text(status, std::string(tr(language, "Old Backups Deleted")) + ": " +
                               msg_backups_pruned(language, pruned->removed, pruned->kept));
  } else {
    set_label_text(status, std::string(tr(language, "Could not delete old backups")) + ": " +
                               display_text(pruned.error()));
  }
  focus_button();
}

std::optional<EffectiveSettings> run_options_dialog(wxWindow* parent, Language language,
                                                    const EffectiveSettings& current,
                                                    const Path& backups_dir) {
  OptionsDialog dialog = load_options_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int ok_id = dialog.button_options_ok.get()->GetId();
  set_option_texts(dialog, language);

  const OptionsSelection opened = options_selection_for(current);
  fill_choice(dialog.choice_options_language, kLanguageChoices, language, opened.language);
  fill_choice(dialog.choice_options_deck_backups, kDeckBackupChoices, language,
              opened.deck_backups);
  fill_choice(dialog.choice_options_review_db_backups, kReviewDbBackupChoices, language,
              opened.review_db_backups);
  fill_choice(dialog.choice_options_sound_notifications, kSoundNotificationChoices, language,
              opened.sound_notifications);
  fill_choice(dialog.choice_options_review_audio, kReviewAudioChoices, language,
              opened.review_audio);
  fill_choice(dialog.choice_options_calibration_recall_rule, kCalibrationRecallChoices, language,
              opened.calibration_recall_rule);
  // The number goes through the control before it is used for comparison. If the spin stopped at
  // 100 and 250 were stored, it would show 100 and spin_opened_with would be 100; leaving it alone
  // gives 100 again, which equals the opening value and so is no edit.
  dialog.spin_options_minimum_cards.get()->SetValue(opened.minimum_cards_opened_with);
  // The spin holds what it could show; the value it opened with is read back from it, so a
  // stored number beyond its range counts as untouched while the spin still shows its top.
  const int spin_opened_with = dialog.spin_options_minimum_cards.get()->GetValue();
  dialog.checkbox_options_minimize_to_tray.get()->SetValue(opened.minimize_to_tray);

  end_modal_on_click(dialog.button_options_ok, dialog.dialog.handle(), wxID_OK);
  end_modal_on_click(dialog.button_options_cancel, dialog.dialog.handle(), wxID_CANCEL);
  // The lambda owns copies of the handles, the language and the path, so it does not lean on this
  // function's parameters. It never ends the modal loop, which keeps the dialog open after
  // pruning.
  bind_handler(
      *dialog.button_options_prune_backups.get(), wxEVT_BUTTON,
      [handle = dialog.dialog.handle(), status = dialog.label_options_status,
       button = dialog.button_options_prune_backups, language, backups_dir](wxCommandEvent& click) {
        take_event(click);
        delete_old_backups_now(handle, status, button, language, backups_dir);
      });
  // Escape and the close box are routed to the Cancel button by the escape id, so they drop the
  // edits just as a click on it does.
  window.SetAffirmativeId(ok_id);
  window.SetEscapeId(dialog.button_options_cancel.get()->GetId());
  dialog.button_options_ok.get()->SetDefault();
  // Fitting waits until the labels and choice rows are in place; done earlier, it would measure
  // the layout's texts and not the translated ones.
  fit_dialog_to_texts(window, *dialog.panel_options_root.get(), *dialog.label_options_status.get());
  dialog.choice_options_language.get()->SetFocus();

  // The OK handler ends the loop with wxID_OK while the affirmative id is the button's own, so the
  // check is given that id as well.
  if (!is_affirmative_result(window.ShowModal(), ok_id)) {
    return std::nullopt;
  }
  // Ending the modal loop hides the window without destroying its controls, so they can still be
  // read here. The opening value is the one read back from the spin, not the stored number in
  // opened.
  const OptionsSelection shown{
      .language = selection_of(dialog.choice_options_language),
      .deck_backups = selection_of(dialog.choice_options_deck_backups),
      .review_db_backups = selection_of(dialog.choice_options_review_db_backups),
      .sound_notifications = selection_of(dialog.choice_options_sound_notifications),
      .review_audio = selection_of(dialog.choice_options_review_audio),
      .calibration_recall_rule = selection_of(dialog.choice_options_calibration_recall_rule),
      .minimum_cards_opened_with = spin_opened_with,
      .minimum_cards_shown = dialog.spin_options_minimum_cards.get()->GetValue(),
      .minimize_to_tray = dialog.checkbox_options_minimize_to_tray.get()->GetValue(),
  };
  return settings_from_options(current, shown);
}

}  // namespace velmor
