// The card details dialog, also the dialog of every other read-only text report.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct CardDetailsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_details_root;
  WindowHandle<wxStaticText> label_card_details_status;
  WindowHandle<wxTextCtrl> text_card_details;
  WindowHandle<wxButton> button_card_details_save_report;
  WindowHandle<wxButton> button_card_details_close;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
