/*
 * Runs a modal form for one card and returns the typed card as a value. The same conversion,
 * card_from_strings, is used twice: the Save handler calls it to decide whether the dialog may
 * end, and the runner calls it again after the loop to build the result. A refused card keeps the
 * loop running with the reason in the status label. Handlers must be bound and texts set before
 * ShowModal, which blocks until a button ends the dialog.
 */
#include "ui/dialogs/card_editor_dialog.hpp"

#include "ui/dialogs/dialog_support.hpp"
#include "ui/model/dialog_keys.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

CardEditorDialog load_card_editor_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardEditorDialog>(
      "dialog_card_editor", parent, owned, [](CardEditorDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_editor_root, "panel_card_editor_root");
        find(r.label_card_status, "label_card_status");
        find(r.label_card_prompt_heading, "label_card_prompt_heading");
        find(r.text_card_prompt, "text_card_prompt");
        find(r.label_card_response_heading, "label_card_response_heading");
        find(r.text_card_response, "text_card_response");
        find(r.button_card_cancel, "button_card_cancel");
        find(r.button_card_save, "button_card_save");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

// Maps the problem to a control: Prompt selects the prompt field, and any other value selects the
// response field. The message is an English text that is translated here.
void show_field_problem(const CardEditorDialog& dialog, Language language,
                        const CardFieldProblem& problem) {
  set_label_text(dialog.label_card_status, tr(language, problem.message));
  const auto& field =
      problem.field == BatchField::Prompt ? dialog.text_card_prompt : dialog.text_card_response;
  field.with([](wxTextCtrl& control) { control.SetFocus(); });
}

}  // namespace

void validate_card_editor_fields(const CardEditorDialog& dialog, Language language,
                                 wxCommandEvent& click) {
  // Taken in both branches: left to the toolkit, the dialog would end with its affirmative id.
  take_event(click);
  const auto card =
      card_from_strings(text_of(dialog.text_card_prompt), text_of(dialog.text_card_response));
  if (!card) {
    show_field_problem(dialog, language, card_field_problem(card.error()));
    return;
  }
  // Ends the loop without passing the built card on; run_card_editor_dialog reads the fields
  // again.
  dialog.dialog.handle().with([](wxDialog& window) { window.EndModal(wxID_OK); });
}

std::optional<DeckCard> run_card_editor_dialog(wxWindow* parent, Language language,
                                               const std::optional<DeckCard>& card) {
  // Owned by this record, so the controls still exist after the modal loop ends and their texts
  // can be read below.
  CardEditorDialog dialog = load_card_editor_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int save_id = dialog.button_card_save.get()->GetId();
  const int cancel_id = dialog.button_card_cancel.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Card Editor")));
  set_label_text(dialog.label_card_status, tr(language, card ? "Edit card." : "New card."));
  set_label_text(dialog.label_card_prompt_heading, tr(language, "Prompt"));
  set_label_text(dialog.label_card_response_heading, tr(language, "Response"));
  set_button_label(dialog.button_card_cancel, tr(language, "Cancel"));
  set_button_label(dialog.button_card_save, tr(language, "&Save"));
  set_text_at_start(dialog.text_card_prompt, card ? card->prompt : "");
  set_text_at_start(dialog.text_card_response, card ? card->response : "");

  // The capture by reference holds because dialog outlives the modal loop, which runs inside this
  // same function.
  bind_handler(*dialog.button_card_save.get(), wxEVT_BUTTON,
               [&dialog, language](wxCommandEvent& click) {
                 validate_card_editor_fields(dialog, language, click);
               });
  end_modal_on_click(dialog.button_card_cancel, dialog.dialog.handle(), wxID_CANCEL);
  window.SetAffirmativeId(save_id);
  window.SetEscapeId(cancel_id);
  fit_dialog_to_texts(window, *dialog.panel_card_editor_root.get(),
                      *dialog.label_card_status.get());
  dialog.text_card_prompt.get()->SetFocus();

  // The Save handler ends with wxID_OK, but the button's own id counts as a save too. Any other
  // result, such as wxID_CANCEL, drops the typed texts.
  if (!is_affirmative_result(window.ShowModal(), save_id)) {
    return std::nullopt;
  }
  // Built afresh from the fields. Should the conversion fail here, the caller gets no card, the
  // same as on Cancel.
  auto edited =
      card_from_strings(text_of(dialog.text_card_prompt), text_of(dialog.text_card_response));
  return edited ? std::optional<DeckCard>(std::move(*edited)) : std::nullopt;
}

}  // namespace velmor
