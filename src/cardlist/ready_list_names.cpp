/*
 * Translates the three enumerations to their stored names and back. Each has a single table that
 * serves both directions, so writing and parsing cannot disagree on a spelling. The position in a
 * table stands for the enumerator's value, which ties the table's order to the enumeration.
 */
#include "cardlist/ready_list_names.hpp"

#include "platform/name_table.hpp"

namespace velmor {
namespace {

// Indexed by the enumeration's byte.
constexpr std::array<std::string_view, kReadyCardFilterCount> kFilterNames = {
    "all",
    "due",
    "new",
    "not-due",
    "suspended",
    "flagged",
    "deferred",
    "non-reversible",
    "reverse",
    "duplicate-prompts",
    "duplicate-responses",
};

// Read across the rows: "last-reviewed" has index 2 and "prompt-text" index 3, as in
// ReadyCardSort. Moving a name would give stored settings another meaning.
constexpr std::array<std::string_view, kReadyCardSortCount> kSortNames = {
    "deck-order",  "next-scheduled-review", "last-reviewed",
    "prompt-text", "response-text",         "estimated-recall",
};

constexpr std::array<std::string_view, 2> kDirectionNames = {"ascending", "descending"};

}  // namespace

std::string_view ready_card_filter_name(ReadyCardFilter filter) {
  return name_of(kFilterNames, filter);
}

std::optional<ReadyCardFilter> parse_ready_card_filter(std::string_view text) {
  return parse_name<ReadyCardFilter>(kFilterNames, text);
}

std::string_view ready_card_sort_name(ReadyCardSort sort) {
  return name_of(kSortNames, sort);
}

std::optional<ReadyCardSort> parse_ready_card_sort(std::string_view text) {
  return parse_name<ReadyCardSort>(kSortNames, text);
}

std::string_view ready_card_sort_direction_name(ReadyCardSortDirection direction) {
  return name_of(kDirectionNames, direction);
}

std::optional<ReadyCardSortDirection> parse_ready_card_sort_direction(std::string_view text) {
  return parse_name<ReadyCardSortDirection>(kDirectionNames, text);
}

}  // namespace velmor
