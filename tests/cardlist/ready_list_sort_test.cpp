/*
 * Checks the order of row indexes that the ready list is built with, for its sort keys in both
 * directions. Most tests make a few items, put their schedules in a ReadyListContext under the
 * same card keys, and compare the resulting indexes with a list written by hand. The rule behind
 * those lists is that direction turns round the key comparison only: tied rows stay in item order
 * both ways, and rows without a last review or a recall estimate stay at the end. The last test
 * checks the recall comparison on its own, without building rows.
 */
#include "cardlist/ready_list_sort.hpp"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_names.hpp"
#include "ready_list_fixture.hpp"

namespace velmor {
namespace {

using testing::schedule_due_at;
using testing::study_item;

// A fixed present, passed in through the context or as an argument, so the expected recall values
// don't depend on when the test runs.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 86400;
constexpr auto kAscending = ReadyCardSortDirection::Ascending;
constexpr auto kDescending = ReadyCardSortDirection::Descending;

// Keys count from 1 while rows count from 0, so row 0 is "card:1". Items and schedules both take
// their keys from here, which is what ties them together.
std::string key_of(std::size_t index) {
  return "card:" + std::to_string(index + 1);
}

// Items named by position; the prompt and response are only read by the text keys.
std::vector<StudyItem> numbered_items(std::size_t count) {
  std::vector<StudyItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    items.push_back(study_item("prompt", "response", key_of(i)));
  }
  return items;
}

// Lets every item through, with the All filter and an empty search text, so the result shows the
// effect of sorting alone.
ReadyRows rows_of(std::span<const StudyItem> items, ReadyCardSort sort,
                  ReadyCardSortDirection direction, const ReadyListContext& context) {
  return build_sorted_ready_rows(items, ReadyCardFilter::All, "", sort, direction, context);
}

TEST(BuildSortedReadyRows, NoRowsForEveryKeyAndDirection) {
  ReadyListContext context;
  context.now = kNow;
  const std::vector<StudyItem> items = numbered_items(3);
  for (const ReadyCardSort sort : kReadyCardSorts) {
    for (const auto direction : {kAscending, kDescending}) {
      EXPECT_TRUE(rows_of({}, sort, direction, context).empty()) << ready_card_sort_name(sort);
      // The second way to get no rows: the items exist, but none was made as a reverse card, so
      // the filter removes them before sorting.
      EXPECT_TRUE(
          build_sorted_ready_rows(items, ReadyCardFilter::Reverse, "", sort, direction, context)
              .empty())
          << ready_card_sort_name(sort);
    }
  }
}

TEST(BuildSortedReadyRows, OneRowStaysForEveryKeyAndDirection) {
  ReadyListContext context;
  context.now = kNow;
  const std::vector<StudyItem> items = {study_item("only", "one", "card:1"),
                                        study_item("other", "two", "card:2")};
  for (const ReadyCardSort sort : kReadyCardSorts) {
    for (const auto direction : {kAscending, kDescending}) {
      // Only the second item contains "two". The expected row is 1, its index in the full item
      // list, and not 0, its place among the rows that passed.
      EXPECT_EQ(
          build_sorted_ready_rows(items, ReadyCardFilter::All, "two", sort, direction, context),
          ReadyRows{1})
          << ready_card_sort_name(sort);
    }
  }
}

// Deck order has no ties, since each position is its own key, so descending is an exact reversal.
TEST(BuildSortedReadyRows, DeckOrderDescendingReversesTheItems) {
  const std::vector<StudyItem> items = {
      study_item("A", "a", "card:1"),
      study_item("B", "b", "card:2"),
      study_item("b", "B", "card:2:reverse", true),
  };
  const ReadyListContext context;
  EXPECT_EQ(rows_of(items, ReadyCardSort::DeckOrder, kAscending, context), (ReadyRows{0, 1, 2}));
  EXPECT_EQ(rows_of(items, ReadyCardSort::DeckOrder, kDescending, context), (ReadyRows{2, 1, 0}));
}

// A numeric key case: the schedules of the items by position, then both expected orders.
struct ScheduleCase {
  std::string_view name;
  ReadyCardSort sort;
  // Position i belongs to item i. An empty entry means the item gets no schedule in the context at
  // all, which differs from a schedule that has no last review.
  std::vector<std::optional<CardSchedule>> schedules;
  ReadyRows ascending;
  ReadyRows descending;
};

// The key is left empty here because the numeric test fills it in from the item's position.
CardSchedule due_at(std::int64_t due) {
  return schedule_due_at("", due);
}

// The due time is the same for each of these, so only the last review can affect the order.
CardSchedule reviewed_at(std::optional<std::int64_t> last) {
  CardSchedule schedule = schedule_due_at("", kNow);
  schedule.last_reviewed_at_unix_seconds = last;
  return schedule;
}

// The recall values noted in the cases fit 1 / (1 + days / (9 * s)), with days counted since the
// last review. For s = 10 and 90 days that is 1 / (1 + 1) = 0.5. A last review in the future makes
// days negative: with s = 1, -9 days gives a zero divisor and so infinity, and -18 days gives
// -1.0.
CardSchedule recall_schedule(double stability_days, std::int64_t interval_seconds,
                             std::optional<std::int64_t> last) {
  CardSchedule schedule = reviewed_at(last);
  schedule.stability_days = stability_days;
  schedule.interval_seconds = interval_seconds;
  return schedule;
}

// In the first case the due times read 1000, 0, 500, 1000, 0, -5 once missing schedules count as
// zero. Ascending gives row 5, the tied rows 1 and 4, row 2, then the tied rows 0 and 3.
// Descending swaps the groups but still puts 0 before 3 and 1 before 4. In the recall case the row
// with 30 days of stability and a 10 day interval ties with the row of 10 days and no interval, so
// the interval counts as s there. Rows 0, 3 and 4 have no estimate and end both lists.
std::vector<ScheduleCase> schedule_cases() {
  return {
      {"due times, unscheduled as zero",
       ReadyCardSort::NextScheduledReview,
       {due_at(1000), std::nullopt, due_at(500), due_at(1000), std::nullopt, due_at(-5)},
       {5, 1, 4, 2, 0, 3},
       {0, 3, 2, 1, 4, 5}},
      {"last reviews, never reviewed last both ways",
       ReadyCardSort::LastReviewed,
       {reviewed_at(300), std::nullopt, reviewed_at(std::nullopt), reviewed_at(100),
        reviewed_at(300), reviewed_at(-7)},
       {5, 3, 0, 4, 1, 2},
       {0, 4, 3, 5, 1, 2}},
      {"estimated recall, no estimate last both ways",
       ReadyCardSort::EstimatedRecall,
       {
           std::nullopt,                                      // no schedule
           recall_schedule(10, 10 * kDay, kNow),              // 1.0
           recall_schedule(30, 10 * kDay, kNow - 90 * kDay),  // 0.5
           recall_schedule(10, 10 * kDay, std::nullopt),      // never reviewed
           recall_schedule(0, 0, kNow - kDay),                // no stability
           recall_schedule(10, 0, kNow - 90 * kDay),          // 0.5 again: a tie
           recall_schedule(1, 0, kNow + 9 * kDay),            // infinite
           recall_schedule(1, 0, kNow + 18 * kDay),           // -1.0
           recall_schedule(1, 0, kNow + 27 * kDay),           // -0.5
       },
       {7, 8, 2, 5, 1, 6, 0, 3, 4},
       {6, 1, 2, 5, 8, 7, 0, 3, 4}},
  };
}

TEST(BuildSortedReadyRows, NumericKeysInBothDirectionsWithTiesAndMissingValues) {
  for (const auto& c : schedule_cases()) {
    const std::vector<StudyItem> items = numbered_items(c.schedules.size());
    ReadyListContext context;
    context.now = kNow;
    for (std::size_t i = 0; i < c.schedules.size(); ++i) {
      // Items without a schedule are left out of the map, so the sort has to cope with a key it
      // can't find.
      if (c.schedules[i]) {
        CardSchedule schedule = *c.schedules[i];
        schedule.datum_key = key_of(i);
        context.schedules.emplace(key_of(i), schedule);
      }
    }
    EXPECT_EQ(rows_of(items, c.sort, kAscending, context), c.ascending) << c.name;
    EXPECT_EQ(rows_of(items, c.sort, kDescending, context), c.descending) << c.name;
  }
}

// The same texts serve as prompts in one run and as responses in another, and both must give these
// orders.
struct TextSortCase {
  std::string_view name;
  std::vector<std::string_view> texts;
  ReadyRows ascending;
  ReadyRows descending;
};

// Expected orders follow the bytes of the lowered UTF-8 text, not a dictionary. The blank (0x20)
// comes before "z" (0x7A), and the accented letter, starting with 0xC3, comes after it. Its
// literal is split in two because a hex escape would otherwise take the following "c" as another
// digit.
const TextSortCase kTextSortCases[] = {
    {"equal once lowered keep item order",
     {"banana", "Apple", "apple pie", "apple"},
     {1, 3, 2, 0},
     {0, 2, 1, 3}},
    {"leading blank first, accented letter after z",
     {"zoo",
      "\xC3\xA9"
      "clair",
      " zebra", "Zoo"},
     {2, 0, 3, 1},
     {1, 0, 3, 2}},
    // Full mapping: U+0130 becomes "i" and a combining dot, which sorts after "ia".
    {"dotted capital I maps to two characters", {"\xC4\xB0", "ia", "i"}, {2, 1, 0}, {0, 1, 2}},
    // Final sigma: a word-final capital sigma lowers to U+03C2, before U+03C3.
    {"final sigma", {"οδοσ", "ΟΔΟΣ"}, {1, 0}, {0, 1}},
    {"line breaks are kept", {"a\nb", "a b", "a\r\nb"}, {0, 2, 1}, {1, 2, 0}},
};

// Each case builds two item lists, with the texts on one side and a constant on the other, so a
// key that read the wrong side would see nothing but ties.
TEST(BuildSortedReadyRows, TextKeysCompareLowerCaseBytes) {
  const ReadyListContext context;
  for (const auto& c : kTextSortCases) {
    std::vector<StudyItem> by_prompt;
    std::vector<StudyItem> by_response;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      by_prompt.push_back(study_item(c.texts[i], "same", key_of(i)));
      by_response.push_back(study_item("same", c.texts[i], key_of(i)));
    }
    EXPECT_EQ(rows_of(by_prompt, ReadyCardSort::PromptText, kAscending, context), c.ascending)
        << c.name;
    EXPECT_EQ(rows_of(by_prompt, ReadyCardSort::PromptText, kDescending, context), c.descending)
        << c.name;
    EXPECT_EQ(rows_of(by_response, ReadyCardSort::ResponseText, kAscending, context), c.ascending)
        << c.name;
    EXPECT_EQ(rows_of(by_response, ReadyCardSort::ResponseText, kDescending, context), c.descending)
        << c.name;
    // The other side is the same everywhere, so sorting by it keeps item order.
    EXPECT_EQ(rows_of(by_prompt, ReadyCardSort::ResponseText, kDescending, context),
              rows_of(by_prompt, ReadyCardSort::DeckOrder, kAscending, context))
        << c.name;
  }
}

// Row 1 fails the search text and row 3 is not due until 20 seconds from now. Rows 0 and 2 remain,
// and row 2 comes first because it fell due 10 seconds earlier. "CAT" also shows that the search
// ignores case.
TEST(BuildSortedReadyRows, SortsOnlyTheRowsThatPassBothFilters) {
  std::vector<StudyItem> items = {
      study_item("cat one", "x", "card:1"),
      study_item("dog", "x", "card:2"),
      study_item("cat two", "x", "card:3"),
      study_item("cat three", "x", "card:4"),
  };
  ReadyListContext context;
  context.now = kNow;
  context.schedules.emplace("card:1", schedule_due_at("card:1", kNow - 10));
  context.schedules.emplace("card:3", schedule_due_at("card:3", kNow - 20));
  context.schedules.emplace("card:4", schedule_due_at("card:4", kNow + 20));
  EXPECT_EQ(build_sorted_ready_rows(items, ReadyCardFilter::Due, "CAT",
                                    ReadyCardSort::NextScheduledReview, kAscending, context),
            (ReadyRows{2, 0}));
}

// Duplicates must be found over the whole list before the search text narrows it. Rows 0 and 2
// share a prompt once the line break is ignored, but only row 2 contains "second"; searching first
// would leave it without a partner. In the response check, rows 1 and 3 match despite the leading
// blank, and the prompt "same" of row 0 doesn't count.
TEST(BuildSortedReadyRows, DuplicateKindsSeeEveryItemWhateverTheSearchText) {
  const std::vector<StudyItem> items = {
      study_item("same", "first", "card:1"),
      study_item("other", "same", "card:2"),
      study_item("same\r\n", "second", "card:3"),
      study_item("x", " same", "card:4"),
  };
  const ReadyListContext context;
  EXPECT_EQ(build_sorted_ready_rows(items, ReadyCardFilter::DuplicatePrompts, "second",
                                    ReadyCardSort::DeckOrder, kAscending, context),
            ReadyRows{2});
  EXPECT_EQ(build_sorted_ready_rows(items, ReadyCardFilter::DuplicateResponses, "",
                                    ReadyCardSort::PromptText, kAscending, context),
            (ReadyRows{1, 3}));
}

// An empty schedule is passed to the comparison as a null pointer. The result is read as the place
// of a relative to b, so less means a comes first.
struct RecallCompareCase {
  std::string_view name;
  std::optional<CardSchedule> a;
  std::optional<CardSchedule> b;
  std::strong_ordering ascending;
  std::strong_ordering descending;
};

// The fresh card has a recall of 1.0 and the old one 0.5, and only that pair changes sign with the
// direction. A card with an estimate comes before one without it both ways. When neither or both
// equally have one, index 3 beats index 7.
TEST(CompareEstimatedRecall, OrdersByRecallThenEstimateThenIndex) {
  using std::strong_ordering;
  const CardSchedule fresh = recall_schedule(10, 0, kNow);
  const CardSchedule old = recall_schedule(10, 0, kNow - 90 * kDay);
  const CardSchedule unreviewed = recall_schedule(10, 0, std::nullopt);
  const RecallCompareCase cases[] = {
      {"higher recall", fresh, old, strong_ordering::greater, strong_ordering::less},
      {"lower recall", old, fresh, strong_ordering::less, strong_ordering::greater},
      {"equal recall", old, old, strong_ordering::less, strong_ordering::less},
      {"only a estimated", old, unreviewed, strong_ordering::less, strong_ordering::less},
      {"only b estimated", std::nullopt, fresh, strong_ordering::greater, strong_ordering::greater},
      {"neither estimated", unreviewed, std::nullopt, strong_ordering::less, strong_ordering::less},
  };
  for (const auto& c : cases) {
    const CardSchedule* a = c.a ? &*c.a : nullptr;
    const CardSchedule* b = c.b ? &*c.b : nullptr;
    EXPECT_EQ(compare_estimated_recall(a, 3, b, 7, kAscending, kNow), c.ascending) << c.name;
    EXPECT_EQ(compare_estimated_recall(a, 3, b, 7, kDescending, kNow), c.descending) << c.name;
  }
  // With the indexes swapped the tie goes the other way even when descending, so the index is
  // never reversed. Equal is left for a row compared with itself, which gives different rows one
  // definite order.
  EXPECT_EQ(compare_estimated_recall(&old, 7, &old, 3, kDescending, kNow),
            strong_ordering::greater);
  EXPECT_EQ(compare_estimated_recall(&old, 3, &old, 3, kAscending, kNow), strong_ordering::equal);
}

}  // namespace
}  // namespace velmor
