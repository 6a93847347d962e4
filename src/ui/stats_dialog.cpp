/*
 * Loads the statistics dialog and fills its record with a handle for each named object.
 */
#include "ui/stats_dialog.hpp"

namespace velmor {

StatsDialog load_stats_dialog(wxWindow* parent, bool owned) {
  return load_dialog<StatsDialog>("dialog_stats", parent, owned,
                                  [](StatsDialog& r, const LayoutChildFinder& find) {
                                    find(r.panel_stats_root, "panel_stats_root");
                                    find(r.label_stats_status, "label_stats_status");
                                    // Accepted only as a wxTextCtrl, the handle's type; a static
                                    // text of that name would end the load as fatal.
                                    find(r.text_stats_summary, "text_stats_summary");
                                    find(r.button_save_report, "button_save_report");
                                    find(r.button_continue, "button_continue");
                                  });
}

}  // namespace velmor
