// The batch dialog that adds cards one after another.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct CardBatchDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_batch_root;
  WindowHandle<wxStaticText> label_card_batch_status;
  WindowHandle<wxStaticText> label_card_batch_prompt_heading;
  WindowHandle<wxTextCtrl> text_card_batch_prompt;
  WindowHandle<wxStaticText> label_card_batch_response_heading;
  WindowHandle<wxTextCtrl> text_card_batch_response;
  WindowHandle<wxButton> button_card_batch_close;
  WindowHandle<wxButton> button_card_batch_add;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
CardBatchDialog load_card_batch_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
