// The card editor dialog: one card's prompt and response.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct CardEditorDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_editor_root;
  WindowHandle<wxStaticText> label_card_status;
  WindowHandle<wxStaticText> label_card_prompt_heading;
  WindowHandle<wxTextCtrl> text_card_prompt;
  WindowHandle<wxStaticText> label_card_response_heading;
  WindowHandle<wxTextCtrl> text_card_response;
  WindowHandle<wxButton> button_card_cancel;
  WindowHandle<wxButton> button_card_save;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
CardEditorDialog load_card_editor_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
