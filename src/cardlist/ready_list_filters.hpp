// The ready list's two filters: the card filter kinds tested against the review facts of the
// open deck, and the free search text. Also the duplicate-text key sets and the per-kind counts.
// Every function is pure; nothing is kept between calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_names.hpp"
#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// The review facts of the open deck, read by the application state for one rebuild of the list.
struct ReadyListContext {
  // Stored schedules by datum key; an item without a stored schedule has no entry.
  CardScheduleMap schedules;
  DatumKeySet suspended_keys;
  DatumKeySet flagged_keys;
  // Keys whose deferral ends after now.
  DatumKeySet deferred_keys;
  // Keys of the deck cards marked non-reversible.
  DatumKeySet non_reversible_keys;
  std::int64_t now = 0;
};

// What one kind test reads: the list context's facts plus the duplicate sets of the same items.
struct ReadyFilterContext {
  const CardScheduleMap& schedules;
  const DatumKeySet& suspended_keys;
  const DatumKeySet& flagged_keys;
  const DatumKeySet& deferred_keys;
  const DatumKeySet& non_reversible_keys;
  const DatumKeySet& duplicate_prompt_keys;
  const DatumKeySet& duplicate_response_keys;
  std::int64_t now = 0;
};

// The filter context of one rebuild; the duplicate sets must be those of the same items.
ReadyFilterContext ready_filter_context(const ReadyListContext& context,
                                        const DatumKeySet& duplicate_prompt_keys,
                                        const DatumKeySet& duplicate_response_keys);

// Indexed by the filter kind's byte.
using ReadyFilterCounts = std::array<std::uint64_t, kReadyCardFilterCount>;

bool passes_ready_card_filter(const StudyItem& item, ReadyCardFilter filter,
                              const ReadyFilterContext& context);

// True when the search text is blank, or when its trimmed lower-case form occurs in the
// lower-case prompt or response.
bool matches_text_filter(const StudyItem& item, std::string_view search_text);

// Positions of the items that match the search text and pass the kind, ascending.
std::vector<std::size_t> filter_ready_rows(std::span<const StudyItem> items,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           const ReadyFilterContext& context);

// For every item matching the search text, one count for each kind it passes. The duplicate
// sets are taken over all items, whatever the search text.
ReadyFilterCounts count_ready_filter_matches(std::span<const StudyItem> items,
                                             std::string_view search_text,
                                             const ReadyListContext& context);

// Keys of the items whose normalised side text is shared with at least one other item.
DatumKeySet duplicate_side_keys(std::span<const StudyItem> items, DatumField field);

// The side as the duplicate test compares it: line ends made "\n", white space trimmed.
std::string normalized_card_side_text(const StudyItem& item, DatumField field);

// For each item that `takes_part` accepts and whose normalised side is one of `forms` (as
// normalized_card_side_text gives them), in item order: mark(item, whether another such item
// shares that side). The duplicate marks after a change of a few items' texts, in one pass
// instead of grouping every text again.
void mark_shared_sides(std::span<const StudyItem> items, DatumField field,
                       std::span<const std::string> forms,
                       const std::function<bool(const StudyItem&)>& takes_part,
                       const std::function<void(std::size_t, bool)>& mark);

// Each "\r\n" becomes "\n"; a lone "\r" stays.
std::string replace_crlf_with_lf(std::string_view text);

}  // namespace velmor
