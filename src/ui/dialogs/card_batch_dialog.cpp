/*
 * Runs the modal dialog in which cards are typed and added to the deck one after another.
 * run_card_batch_dialog loads the layout, sets the texts and binds the handlers, each with its own
 * copy of one CardBatchSession. The Add button and the key handler both end in
 * add_card_from_batch_dialog, which checks the fields, changes the deck and prepares the fields
 * for the next card. The copies share one flag, which tells the caller whether the deck changed.
 */
#include "ui/dialogs/card_batch_dialog.hpp"

#include "app/cards/card_edits.hpp"
#include "platform/text.hpp"
#include "texts/message_builders.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/model/dialog_keys.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/message_boxes.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

CardBatchDialog load_card_batch_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardBatchDialog>(
      "dialog_card_batch", parent, owned, [](CardBatchDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_batch_root, "panel_card_batch_root");
        find(r.label_card_batch_status, "label_card_batch_status");
        find(r.label_card_batch_prompt_heading, "label_card_batch_prompt_heading");
        find(r.text_card_batch_prompt, "text_card_batch_prompt");
        find(r.label_card_batch_response_heading, "label_card_batch_response_heading");
        find(r.text_card_batch_response, "text_card_batch_response");
        find(r.button_card_batch_close, "button_card_batch_close");
        find(r.button_card_batch_add, "button_card_batch_add");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

void focus(const WindowHandle<wxTextCtrl>& field) {
  field.with([](wxTextCtrl& control) { control.SetFocus(); });
}

void on_batch_key(const CardBatchSession& session, BatchField field, wxKeyEvent& event) {
  // Both fields are read afresh on each key press, and a field that is_blank accepts counts as
  // empty.
  const bool both_filled =
      !is_blank(text_of(session.prompt)) && !is_blank(text_of(session.response));
  switch (batch_key_action(field, key_press_of(event), both_filled)) {
    case BatchKeyAction::PassOn:
      // Returns without take_event, so a key that has no meaning for the batch is left to the text
      // control.
      return;
    case BatchKeyAction::AddCard:
      take_event(event);
      add_card_from_batch_dialog(session);
      return;
    case BatchKeyAction::FocusPrompt:
      take_event(event);
      focus(session.prompt);
      return;
  }
}

}  // namespace

void add_card_from_batch_dialog(const CardBatchSession& session) {
  auto card = card_from_strings(text_of(session.prompt), text_of(session.response));
  // A rejected card leaves the deck and both texts untouched; the status label names the problem
  // and the focus moves to the field at fault.
  if (!card) {
    const CardFieldProblem problem = card_field_problem(card.error());
    set_label_text(session.status, tr(session.language, problem.message));
    focus(problem.field == BatchField::Prompt ? session.prompt : session.response);
    return;
  }
  std::expected<void, std::string> added;
  std::uint64_t total_cards = 0;
  {
    // The write borrow lasts only for this block. The total is read under the same borrow as the
    // add, so no other change can slip in between the two.
    const auto state = session.shared->write();
    added = add_card_to_deck(*state, std::move(*card));
    total_cards = state->cards.size();
  }
  if (!added) {
    // The borrow is given back before the box: the timers still run in its modal loop.
    show_message_box(session.dialog.get(), session.language,
                     tr(session.language, "Could not add card"), added.error(),
                     wxOK | wxICON_ERROR);
    // The fields keep what was typed, so the user can try again without entering it a second time.
    focus(session.prompt);
    return;
  }
  set_label_text(session.status, msg_card_added_to_deck(session.language, total_cards));
  // Cleared only after a successful add, since the texts are the user's only copy until then.
  session.prompt.with([](wxTextCtrl& control) { control.Clear(); });
  session.response.with([](wxTextCtrl& control) { control.Clear(); });
  focus(session.prompt);
  *session.cards_added = true;
}

bool run_card_batch_dialog(wxWindow* parent, Language language, const SharedAppState& shared) {
  // Owned, so the dialog is destroyed when this record goes out of scope, on every way out of the
  // function.
  CardBatchDialog dialog = load_card_batch_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int close_id = dialog.button_card_batch_close.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Add Card Batch")));
  set_label_text(dialog.label_card_batch_status, tr(language, "Ready to add cards."));
  set_label_text(dialog.label_card_batch_prompt_heading, tr(language, "Prompt"));
  set_label_text(dialog.label_card_batch_response_heading, tr(language, "Response"));
  set_button_label(dialog.button_card_batch_add, tr(language, "&Add"));
  set_button_label(dialog.button_card_batch_close, tr(language, "Close"));

  // The handlers capture the session by value, so a plain bool would be set in a copy; the shared
  // pointer lets the last line here read what they wrote. Designated initializers must follow the
  // order of the struct's members.
  const CardBatchSession session{.shared = shared,
                                 .cards_added = std::make_shared<bool>(false),
                                 .dialog = dialog.dialog.handle(),
                                 .prompt = dialog.text_card_batch_prompt,
                                 .response = dialog.text_card_batch_response,
                                 .status = dialog.label_card_batch_status,
                                 .language = language};
  bind_handler(*dialog.button_card_batch_add.get(), wxEVT_BUTTON, [session](wxCommandEvent& click) {
    take_event(click);
    add_card_from_batch_dialog(session);
  });
  end_modal_on_click(dialog.button_card_batch_close, dialog.dialog.handle(), wxID_CANCEL);
  bind_handler(*dialog.text_card_batch_prompt.get(), wxEVT_KEY_DOWN,
               [session](wxKeyEvent& event) { on_batch_key(session, BatchField::Prompt, event); });
  bind_handler(
      *dialog.text_card_batch_response.get(), wxEVT_KEY_DOWN,
      [session](wxKeyEvent& event) { on_batch_key(session, BatchField::Response, event); });
  // Escape acts as a click on the Close button and so takes the same way out.
  window.SetEscapeId(close_id);
  // Comes after the texts are set, so the fit is made for the translated wording.
  fit_dialog_to_texts(window, *dialog.panel_card_batch_root.get(),
                      *dialog.label_card_batch_status.get());
  focus(dialog.text_card_batch_prompt);
  // Blocks until the dialog closes, so all bindings must be in place before it. Its result is not
  // used: closing after three added cards returns true, closing without any returns false.
  window.ShowModal();
  return *session.cards_added;
}

}  // namespace velmor
