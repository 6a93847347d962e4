/*
 * Pins the text names of the ready list's filters, sort keys and sort directions, along with
 * numeric values of their enumerators. Two tables written out by hand are walked in step with the
 * library's own lists, so a change of order, value or spelling on either side fails a check. The
 * remaining tests give the three parsers text they must turn down and expect nullopt, not some
 * fallback value.
 */
#include "cardlist/ready_list_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace velmor {
namespace {

struct FilterName {
  ReadyCardFilter filter;
  std::string_view name;
};

// Row order matters: entry i must hold the enumerator whose value is i, so NotDue stands at index
// 3 and must equal 3. A new filter has to go in at the same position here as in kReadyCardFilters.
constexpr FilterName kFilterNames[] = {
    {ReadyCardFilter::All, "all"},
    {ReadyCardFilter::Due, "due"},
    {ReadyCardFilter::New, "new"},
    {ReadyCardFilter::NotDue, "not-due"},
    {ReadyCardFilter::Suspended, "suspended"},
    {ReadyCardFilter::Flagged, "flagged"},
    {ReadyCardFilter::Deferred, "deferred"},
    {ReadyCardFilter::NonReversible, "non-reversible"},
    {ReadyCardFilter::Reverse, "reverse"},
    {ReadyCardFilter::DuplicatePrompts, "duplicate-prompts"},
    {ReadyCardFilter::DuplicateResponses, "duplicate-responses"},
};

TEST(ReadyCardFilterName, EveryKindRoundTripsThroughItsStoredName) {
  // This has to end the test on a mismatch, because the loop runs to the length of
  // kReadyCardFilters and would read past the end of a shorter table.
  ASSERT_EQ(std::size(kFilterNames), kReadyCardFilters.size());
  for (std::size_t i = 0; i < kReadyCardFilters.size(); ++i) {
    const auto& c = kFilterNames[i];
    EXPECT_EQ(kReadyCardFilters[i], c.filter) << c.name;
    EXPECT_EQ(static_cast<std::size_t>(c.filter), i) << c.name;
    EXPECT_EQ(ready_card_filter_name(c.filter), c.name);
    EXPECT_EQ(parse_ready_card_filter(c.name), c.filter) << c.name;
  }
}

struct SortName {
  ReadyCardSort sort;
  std::string_view name;
};

// Kept in enumerator order like the filter table: LastReviewed is entry 2 and must have the value
// 2.
constexpr SortName kSortNames[] = {
    {ReadyCardSort::DeckOrder, "deck-order"},
    {ReadyCardSort::NextScheduledReview, "next-scheduled-review"},
    {ReadyCardSort::LastReviewed, "last-reviewed"},
    {ReadyCardSort::PromptText, "prompt-text"},
    {ReadyCardSort::ResponseText, "response-text"},
    {ReadyCardSort::EstimatedRecall, "estimated-recall"},
};

TEST(ReadyCardSortName, EveryKeyRoundTripsThroughItsStoredName) {
  ASSERT_EQ(std::size(kSortNames), kReadyCardSorts.size());
  for (std::size_t i = 0; i < kReadyCardSorts.size(); ++i) {
    const auto& c = kSortNames[i];
    EXPECT_EQ(kReadyCardSorts[i], c.sort) << c.name;
    EXPECT_EQ(static_cast<std::size_t>(c.sort), i) << c.name;
    EXPECT_EQ(ready_card_sort_name(c.sort), c.name);
    EXPECT_EQ(parse_ready_card_sort(c.name), c.sort) << c.name;
  }
}

TEST(ReadyCardSortDirectionName, BothDirectionsRoundTrip) {
  EXPECT_EQ(ready_card_sort_direction_name(ReadyCardSortDirection::Ascending), "ascending");
  EXPECT_EQ(ready_card_sort_direction_name(ReadyCardSortDirection::Descending), "descending");
  EXPECT_EQ(parse_ready_card_sort_direction("ascending"), ReadyCardSortDirection::Ascending);
  EXPECT_EQ(parse_ready_card_sort_direction("descending"), ReadyCardSortDirection::Descending);
  EXPECT_EQ(static_cast<int>(ReadyCardSortDirection::Descending), 1);
}

// Stored values must match exactly: a hand-edited file with a near miss keeps the old value.
constexpr std::string_view kNearMisses[] = {
    "",
    "reversed",
    "Reverse",
    "all ",
    " all",
    "ALL",
    "not_due",
    "due\r",
    "deck order",
    "Deck-Order",
    "estimated-recall ",
    "ascending\n",
    "Descending",
    "asc",
    "desc",
};

// Each text goes to all three parsers, whichever type it resembles. The brackets in the failure
// message make leading and trailing blanks visible.
TEST(ReadyListNames, NearMissesAreNotRecognised) {
  for (const auto text : kNearMisses) {
    EXPECT_EQ(parse_ready_card_filter(text), std::nullopt) << '[' << text << ']';
    EXPECT_EQ(parse_ready_card_sort(text), std::nullopt) << '[' << text << ']';
    EXPECT_EQ(parse_ready_card_sort_direction(text), std::nullopt) << '[' << text << ']';
  }
}

// These texts are valid names, but of another type, so a lookup shared between the parsers would
// fail here.
TEST(ReadyListNames, NamesOfOneTypeAreNotAcceptedForAnother) {
  EXPECT_EQ(parse_ready_card_filter("deck-order"), std::nullopt);
  EXPECT_EQ(parse_ready_card_sort("all"), std::nullopt);
  EXPECT_EQ(parse_ready_card_sort_direction("due"), std::nullopt);
}

}  // namespace
}  // namespace velmor
