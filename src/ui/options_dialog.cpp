/*
 * Builds the options dialog from the layout named dialog_options and ties its controls to handles
 * in the record the caller gets back. The callback runs one lookup per handle, and the first name
 * that cannot be found ends the load as a fatal error, so no half-filled record is returned.
 */
#include "ui/options_dialog.hpp"

namespace velmor {

OptionsDialog load_options_dialog(wxWindow* parent, bool owned) {
  return load_dialog<OptionsDialog>(
      "dialog_options", parent, owned, [](OptionsDialog& r, const LayoutChildFinder& find) {
        // Each string must equal the object's name in the layout, and the handle's type fixes the
        // class asked for: a control of another class fails like an absent one. Renaming a control
        // therefore means changing the layout and the string together.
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
