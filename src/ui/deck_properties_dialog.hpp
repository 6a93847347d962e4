// The deck properties dialog: title, author, description and address.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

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

}  // namespace velmor
