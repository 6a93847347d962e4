// The card-filter choice of the ready screen: the eleven filter kinds in kind order, each by its
// name in the interface language, with its count when counts are given.
#pragma once

#include <optional>

#include <wx/choice.h>

#include "cardlist/ready_list.hpp"
#include "texts/messages.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

// Refills the choice and selects again the position that was selected before, if any.
void fill_ready_filter_choice(const WindowHandle<wxChoice>& choice, Language language,
                              const std::optional<ReadyFilterCounts>& counts);

}  // namespace velmor
