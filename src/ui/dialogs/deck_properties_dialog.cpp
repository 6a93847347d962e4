/*
 * Runs a modal form over the deck header's text properties and returns a new header when it is
 * saved. The fields are handled as an array, so filling, reading and checking all rely on one
 * shared index order. Save checks the typed texts and either keeps the dialog open with a message
 * or ends the loop; the runner then reads the fields again and applies them to the metadata it was
 * given. The caller's header is taken as const and is not changed.
 */
#include "ui/dialogs/deck_properties_dialog.hpp"

#include <array>

#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

DeckPropertiesDialog load_deck_properties_dialog(wxWindow* parent, bool owned) {
  return load_dialog<DeckPropertiesDialog>(
      "dialog_deck_properties_editor", parent, owned,
      [](DeckPropertiesDialog& r, const LayoutChildFinder& find) {
        find(r.panel_deck_properties_editor_root, "panel_deck_properties_editor_root");
        find(r.label_deck_properties_editor_status, "label_deck_properties_editor_status");
        find(r.label_deck_properties_title, "label_deck_properties_title");
        find(r.text_deck_properties_title, "text_deck_properties_title");
        find(r.label_deck_properties_author, "label_deck_properties_author");
        find(r.text_deck_properties_author, "text_deck_properties_author");
        find(r.label_deck_properties_description, "label_deck_properties_description");
        find(r.text_deck_properties_description, "text_deck_properties_description");
        find(r.label_deck_properties_url, "label_deck_properties_url");
        find(r.text_deck_properties_url, "text_deck_properties_url");
        find(r.button_deck_properties_cancel, "button_deck_properties_cancel");
        find(r.button_deck_properties_save, "button_deck_properties_save");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

// The four fields in the order of kDeckPropertyKeys.
std::array<WindowHandle<wxTextCtrl>, 4> property_fields(const DeckPropertiesDialog& dialog) {
  // This order must stay in step with DeckPropertyFields, since every user of the array pairs a
  // control with a text by index alone. Swapping two entries would show and save the author as the
  // title, for example.
  return {dialog.text_deck_properties_title, dialog.text_deck_properties_author,
          dialog.text_deck_properties_description, dialog.text_deck_properties_url};
}

// Reads what the controls hold now, so the check in the Save handler and the final result each
// work on current texts.
DeckPropertyFields typed_fields(const DeckPropertiesDialog& dialog) {
  DeckPropertyFields fields;
  const auto controls = property_fields(dialog);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    fields[i] = text_of(controls[i]);
  }
  return fields;
}

}  // namespace

void validate_deck_properties_fields(const DeckPropertiesDialog& dialog, Language language,
                                     wxCommandEvent& click) {
  // Taken before the check, so that a refused click does not go on to the toolkit, which could
  // close the dialog through its affirmative id.
  take_event(click);
  if (const auto refused = first_multi_line_field(typed_fields(dialog))) {
    set_label_text(dialog.label_deck_properties_editor_status,
                   tr(language, "Metadata fields must be single lines."));
    // The refused index selects the control directly: a line break in the description alone gives
    // 2, the third entry of property_fields, and so the description field gets the focus.
    property_fields(dialog)[*refused].with([](wxTextCtrl& control) { control.SetFocus(); });
    return;
  }
  dialog.dialog.handle().with([](wxDialog& window) { window.EndModal(wxID_OK); });
}

std::optional<EditedDeckHeader> run_deck_properties_dialog(wxWindow* parent, Language language,
                                                           const EditedDeckHeader& header) {
  DeckPropertiesDialog dialog = load_deck_properties_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int save_id = dialog.button_deck_properties_save.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Edit Deck Properties")));
  // The status label starts with this hint; a refused save later replaces it with the error
  // message.
  set_label_texts(language,
                  {
                      {&dialog.label_deck_properties_editor_status, "Edit deck metadata."},
                      {&dialog.label_deck_properties_title, "Title"},
                      {&dialog.label_deck_properties_author, "Author"},
                      {&dialog.label_deck_properties_description, "Description"},
                      {&dialog.label_deck_properties_url, "URL"},
                  });
  set_button_label(dialog.button_deck_properties_cancel, tr(language, "Cancel"));
  set_button_label(dialog.button_deck_properties_save, tr(language, "&Save"));
  // The values come in the same index order as the controls, so values[0] fills the title field
  // and values[3] the URL field.
  const DeckPropertyFields values = deck_property_fields(header.metadata);
  const auto controls = property_fields(dialog);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    set_text_at_start(controls[i], values[i]);
  }

  // The handler refers to the local record, which stays alive for the whole modal loop below.
  bind_handler(*dialog.button_deck_properties_save.get(), wxEVT_BUTTON,
               [&dialog, language](wxCommandEvent& click) {
                 validate_deck_properties_fields(dialog, language, click);
               });
  end_modal_on_click(dialog.button_deck_properties_cancel, dialog.dialog.handle(), wxID_CANCEL);
  window.SetAffirmativeId(save_id);
  window.SetEscapeId(dialog.button_deck_properties_cancel.get()->GetId());
  // Comes after the labels and buttons have their translated texts, because the fit has to work
  // with the final wording.
  fit_dialog_to_texts(window, *dialog.panel_deck_properties_editor_root.get(),
                      *dialog.label_deck_properties_editor_status.get());
  dialog.text_deck_properties_title.get()->SetFocus();

  if (!is_affirmative_result(window.ShowModal(), save_id)) {
    return std::nullopt;
  }
  // Reached on every save, even when no field was changed, so a returned header does not mean that
  // a text differs.
  return apply_deck_property_fields(header.metadata, typed_fields(dialog));
}

}  // namespace velmor
