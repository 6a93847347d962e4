// The card editor dialog: one card's prompt and response.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>
#include "engine/deck_format.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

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

// Edits a new card or a copy of one; the card as typed (no id, no mark), or none on Cancel.
// Leaves the deck alone: the caller stores the card.
std::optional<DeckCard> run_card_editor_dialog(wxWindow* parent, Language language,
                                               const std::optional<DeckCard>& card);

// The Save button: a card that builds ends the dialog; otherwise the status says which text is
// missing, that field gets the focus and the dialog stays open.
void validate_card_editor_fields(const CardEditorDialog& dialog, Language language,
                                 wxCommandEvent& click);

}  // namespace velmor
