// The deck properties dialog: title, author, description and address.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/model/deck_properties_rules.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct DeckPropertiesDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_deck_properties_editor_root;
  WindowHandle<wxStaticText> label_deck_properties_editor_status;
  WindowHandle<wxStaticText> label_deck_properties_title;
  WindowHandle<wxTextCtrl> text_deck_properties_title;
  WindowHandle<wxStaticText> label_deck_properties_author;
  WindowHandle<wxTextCtrl> text_deck_properties_author;
  WindowHandle<wxStaticText> label_deck_properties_description;
  WindowHandle<wxTextCtrl> text_deck_properties_description;
  WindowHandle<wxStaticText> label_deck_properties_url;
  WindowHandle<wxTextCtrl> text_deck_properties_url;
  WindowHandle<wxButton> button_deck_properties_cancel;
  WindowHandle<wxButton> button_deck_properties_save;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
DeckPropertiesDialog load_deck_properties_dialog(wxWindow* parent, bool owned);

// Edits the title, author, description and URL of the deck header; the header to save (with
// the file's version header from then on), or none on Cancel.
std::optional<EditedDeckHeader> run_deck_properties_dialog(wxWindow* parent, Language language,
                                                           const EditedDeckHeader& header);

// The Save button: the first field holding a line break is refused with the focus on it;
// otherwise the dialog ends.
void validate_deck_properties_fields(const DeckPropertiesDialog& dialog, Language language,
                                     wxCommandEvent& click);

}  // namespace velmor
