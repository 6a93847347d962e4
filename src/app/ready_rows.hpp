// The ready rows and the due count read straight from the review database, without the state's
// cached facts: the path taken when those cannot be read, and the measure they must equal.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "app/app_state.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// The rows for the given item list (fallback: every item matching the filter text).
ReadyRows compute_visible_rows_from_store(const AppState& state, std::span<const StudyItem> items,
                                          bool with_reversals);
// The due count by building the queue a scheduled pass would take.
[[nodiscard]] std::expected<ReadyDueCount, std::string> compute_ready_due_count_from_store(
    const AppState& state, std::int64_t now);

}  // namespace velmor
