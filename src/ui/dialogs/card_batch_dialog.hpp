// The batch dialog that adds cards one after another.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include "app/state/app_state.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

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

// Adds cards to the open deck while it stays open; true when at least one was added.
bool run_card_batch_dialog(wxWindow* parent, Language language, const SharedAppState& shared);

// What the batch dialog's add shares with its handlers for the life of the dialog.
struct CardBatchSession {
  SharedAppState shared;
  std::shared_ptr<bool> cards_added;
  WindowHandle<wxDialog> dialog;
  WindowHandle<wxTextCtrl> prompt;
  WindowHandle<wxTextCtrl> response;
  WindowHandle<wxStaticText> status;
  Language language = Language::English;
};

// Adds the typed card to the deck: the fields are emptied on success; a refusal is shown in an
// error box over the dialog and the texts stay.
void add_card_from_batch_dialog(const CardBatchSession& session);

}  // namespace velmor
