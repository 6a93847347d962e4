// The ready list's rows: the items that pass both filters, ordered by a sort key and direction.
// Every order is total (ties fall back to item order), so equal inputs give equal rows.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_names.hpp"
#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// Study-item positions in display order, row 0 at the top; meaningful only with the item list
// they were built from.
using ReadyRows = std::vector<std::size_t>;

ReadyRows build_sorted_ready_rows(std::span<const StudyItem> items, ReadyCardFilter filter,
                                  std::string_view text_filter, ReadyCardSort sort,
                                  ReadyCardSortDirection direction,
                                  const ReadyListContext& context);

// Order of two rows under the estimated-recall key; less means row a is listed first. Rows
// without an estimate (no schedule, no last review, no positive stability) come last in both
// directions.
std::strong_ordering compare_estimated_recall(const CardSchedule* schedule_a, std::size_t index_a,
                                              const CardSchedule* schedule_b, std::size_t index_b,
                                              ReadyCardSortDirection direction, std::int64_t now);

}  // namespace velmor
