// The ready list's filter kinds, sort keys and sort directions, with the names under which the
// settings file stores them. Parsing is exact: no trimming, no case folding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor {

// The card filter of the ready list; the byte values are stored in the application state.
enum class ReadyCardFilter : std::uint8_t {
  All = 0,
  Due = 1,
  New = 2,
  NotDue = 3,
  Suspended = 4,
  Flagged = 5,
  Deferred = 6,
  NonReversible = 7,
  Reverse = 8,
  DuplicatePrompts = 9,
  DuplicateResponses = 10,
};

inline constexpr std::size_t kReadyCardFilterCount = 11;

// Every filter kind in kind order (the order of the filter choice and of the counts).
inline constexpr std::array<ReadyCardFilter, kReadyCardFilterCount> kReadyCardFilters = {
    ReadyCardFilter::All,
    ReadyCardFilter::Due,
    ReadyCardFilter::New,
    ReadyCardFilter::NotDue,
    ReadyCardFilter::Suspended,
    ReadyCardFilter::Flagged,
    ReadyCardFilter::Deferred,
    ReadyCardFilter::NonReversible,
    ReadyCardFilter::Reverse,
    ReadyCardFilter::DuplicatePrompts,
    ReadyCardFilter::DuplicateResponses,
};

// The sort key of the ready list.
enum class ReadyCardSort : std::uint8_t {
  DeckOrder = 0,
  NextScheduledReview = 1,
  LastReviewed = 2,
  PromptText = 3,
  ResponseText = 4,
  EstimatedRecall = 5,
};

inline constexpr std::size_t kReadyCardSortCount = 6;

inline constexpr std::array<ReadyCardSort, kReadyCardSortCount> kReadyCardSorts = {
    ReadyCardSort::DeckOrder,  ReadyCardSort::NextScheduledReview, ReadyCardSort::LastReviewed,
    ReadyCardSort::PromptText, ReadyCardSort::ResponseText,        ReadyCardSort::EstimatedRecall,
};

// The sort direction; the byte is the descending flag (0 ascending, 1 descending).
enum class ReadyCardSortDirection : std::uint8_t {
  Ascending = 0,
  Descending = 1,
};

// "all", "due", "new", "not-due", "suspended", "flagged", "deferred", "non-reversible",
// "reverse", "duplicate-prompts", "duplicate-responses".
std::string_view ready_card_filter_name(ReadyCardFilter filter);

// The kind whose name equals the whole text byte for byte; nothing for any other text.
std::optional<ReadyCardFilter> parse_ready_card_filter(std::string_view text);

// "deck-order", "next-scheduled-review", "last-reviewed", "prompt-text", "response-text",
// "estimated-recall".
std::string_view ready_card_sort_name(ReadyCardSort sort);

std::optional<ReadyCardSort> parse_ready_card_sort(std::string_view text);

// "ascending" or "descending".
std::string_view ready_card_sort_direction_name(ReadyCardSortDirection direction);

std::optional<ReadyCardSortDirection> parse_ready_card_sort_direction(std::string_view text);

}  // namespace velmor
