/*
 * Loads the deck properties dialog and gathers its handles into one record, with a label and a
 * text field for each of the four properties.
 */
#include "ui/deck_properties_dialog.hpp"

namespace velmor {

DeckPropertiesDialog load_deck_properties_dialog(wxWindow* parent, bool owned) {
  // The root object's name ends in "_editor", unlike the record's own name, and so do the panel
  // and the status label below. The remaining objects go without that part, so a new lookup has to
  // follow the layout's spelling rather than a pattern.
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
