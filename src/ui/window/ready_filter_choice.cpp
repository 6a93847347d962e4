/*
 * Rebuilds the entries of the filter choice in place, adding a suffix such as " (12)" when counts
 * are given.
 */
#include "ui/window/ready_filter_choice.hpp"

#include <string>

#include "ui/toolkit/wx_text.hpp"

namespace velmor {

void fill_ready_filter_choice(const WindowHandle<wxChoice>& choice, Language language,
                              const std::optional<ReadyFilterCounts>& counts) {
  choice.with([&](wxChoice& control) {
    // Read before Clear(), which drops the selection with the entries.
    const int selected = control.GetSelection();
    control.Clear();
    for (std::size_t kind = 0; kind < kReadyCardFilterCount; ++kind) {
      std::string entry(localized_filter_name(kReadyCardFilters[kind], language));
      if (counts) {
        entry += " (" + std::to_string((*counts)[kind]) + ")";
      }
      control.Append(to_wx(entry));
    }
    // SetSelection() sends no choice event, so restoring the position runs no handler.
    if (selected != wxNOT_FOUND && static_cast<unsigned>(selected) < control.GetCount()) {
      control.SetSelection(selected);
    }
  });
}

}  // namespace velmor
