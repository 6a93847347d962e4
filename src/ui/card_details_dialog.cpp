/*
 * Creates the read-only text report dialog from its layout and returns the handles to its parts.
 */
#include "ui/card_details_dialog.hpp"

namespace velmor {

CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardDetailsDialog>(
      "dialog_card_details", parent, owned,
      [](CardDetailsDialog& r, const LayoutChildFinder& find) {
        // The string is the lookup key in the layout, so renaming an object means changing both
        // places.
        find(r.panel_card_details_root, "panel_card_details_root");
        find(r.label_card_details_status, "label_card_details_status");
        find(r.text_card_details, "text_card_details");
        find(r.button_card_details_save_report, "button_card_details_save_report");
        find(r.button_card_details_close, "button_card_details_close");
      });
}

}  // namespace velmor
