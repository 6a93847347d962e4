// The statistics dialog shown at the end of a review pass.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialog_root.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

struct StatsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_stats_root;
  WindowHandle<wxStaticText> label_stats_status;
  WindowHandle<wxTextCtrl> text_stats_summary;
  WindowHandle<wxButton> button_save_report;
  WindowHandle<wxButton> button_continue;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
StatsDialog load_stats_dialog(wxWindow* parent, bool owned);

}  // namespace velmor
