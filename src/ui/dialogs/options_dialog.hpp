// The options dialog: language, study, backup, sound and tray settings.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <optional>
#include "app/files/settings.hpp"
#include "platform/path_text.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct OptionsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_options_root;
  WindowHandle<wxStaticText> label_options_status;
  WindowHandle<wxStaticText> label_options_language;
  WindowHandle<wxChoice> choice_options_language;
  WindowHandle<wxStaticText> label_options_minimum_cards;
  WindowHandle<wxSpinCtrl> spin_options_minimum_cards;
  WindowHandle<wxStaticText> label_options_deck_backups;
  WindowHandle<wxChoice> choice_options_deck_backups;
  WindowHandle<wxStaticText> label_options_review_db_backups;
  WindowHandle<wxChoice> choice_options_review_db_backups;
  WindowHandle<wxStaticText> label_options_sound_notifications;
  WindowHandle<wxChoice> choice_options_sound_notifications;
  WindowHandle<wxStaticText> label_options_review_audio;
  WindowHandle<wxChoice> choice_options_review_audio;
  WindowHandle<wxStaticText> label_options_calibration_recall_rule;
  WindowHandle<wxChoice> choice_options_calibration_recall_rule;
  WindowHandle<wxStaticText> label_options_minimize_to_tray;
  WindowHandle<wxCheckBox> checkbox_options_minimize_to_tray;
  WindowHandle<wxButton> button_options_prune_backups;
  WindowHandle<wxButton> button_options_cancel;
  WindowHandle<wxButton> button_options_ok;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
OptionsDialog load_options_dialog(wxWindow* parent, bool owned);

// Edits a copy of the settings in use; the edited copy on OK, none on Cancel. The dialog speaks
// the language in use, whichever the user chooses in it.
// Delete Old Backups prunes the backups folder the state uses ("backups" beside the executable).
std::optional<EffectiveSettings> run_options_dialog(wxWindow* parent, Language language,
                                                    const EffectiveSettings& current,
                                                    const Path& backups_dir);

// The Delete Old Backups button: after a Yes, prunes the deck backups in the folder at once
// (Cancel does not bring them back) and shows the outcome in the status line.
void delete_old_backups_now(const WindowHandle<wxDialog>& dialog,
                            const WindowHandle<wxStaticText>& status,
                            const WindowHandle<wxButton>& button, Language language,
                            const Path& backups_dir);

}  // namespace velmor
