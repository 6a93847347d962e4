/*
 * Builds the batch dialog from its layout and ties each named object to a typed handle in the
 * returned record.
 */
#include "ui/card_batch_dialog.hpp"

namespace velmor {

CardBatchDialog load_card_batch_dialog(wxWindow* parent, bool owned) {
  // The callback fills the record field by field. Each string has to equal the object's name in
  // the layout, or the load fails.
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
