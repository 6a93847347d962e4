/*
 * Loads the layout of the single-card editor and collects handles to its labels, text fields and
 * buttons.
 */
#include "ui/card_editor_dialog.hpp"

namespace velmor {

CardEditorDialog load_card_editor_dialog(wxWindow* parent, bool owned) {
  // Only the handles are filled here: no text is set and no event is bound, so that is left to the
  // caller.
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
