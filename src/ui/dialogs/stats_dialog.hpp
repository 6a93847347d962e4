// The statistics dialog shown at the end of a review pass.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/review_session.hpp"
#include "platform/path_text.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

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

// The summary of a finished pass with Save Report (a new file each press); true when it was
// left with Continue, Escape, Enter or the close box.
bool run_review_statistics_dialog(wxWindow* parent, Language language,
                                  const ReviewPassSummary& summary, const Path& deck_path,
                                  const Path& review_db_path);

}  // namespace velmor
