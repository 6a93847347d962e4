// The ready rows and the due count read straight from the review database, without the state's
// cached facts: the path taken when those cannot be read, and the measure they must equal.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "app/state/app_state.hpp"
#include "app/state/review_cache.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// The rows for the given item list (fallback: every item matching the filter text).
ReadyRows compute_visible_rows_from_store(const AppState& state, std::span<const StudyItem> items,
                                          bool with_reversals);
// The due count by building the queue a scheduled pass would take.
[[nodiscard]] std::expected<ReadyDueCount, std::string> compute_ready_due_count_from_store(
    const AppState& state, std::int64_t now);

// The due count over the state's cached facts, as compute_ready_due_count gives it.
ReadyDueCount ready_due_count_of_facts(const ReviewFacts& facts, std::int64_t now,
                                       std::uint64_t minimum_cards_per_session);

}  // namespace velmor
