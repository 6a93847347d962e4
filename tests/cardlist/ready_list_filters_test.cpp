/*
 * Checks the filter kinds, the search text and the duplicate detection of the card list. Most
 * tests share one table of ten items in which each row names the kinds that must list it; the
 * single check, the row list and the counts are all compared with that table, so the three cannot
 * drift apart. From the table come the items, the key sets and the duplicate sets, in that order.
 * The later tests use small lists of their own for duplicates, empty input and line-end handling.
 */
#include "cardlist/ready_list_filters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_names.hpp"
#include "ready_list_fixture.hpp"

namespace velmor {
namespace {

using testing::schedule_due_at;
using testing::study_item;

// The due times in the table are offsets from this fixed moment, so no result depends on the real
// clock.
constexpr std::int64_t kNow = 1'700'000'000;

using F = ReadyCardFilter;

// One fixture item with the review facts that concern it and the kinds that must list it.
struct FixtureItem {
  StudyItem item;
  // With nullopt no schedule is stored for the key, which is one way for an item to be new.
  std::optional<CardSchedule> schedule;
  bool suspended = false;
  bool flagged = false;
  bool deferred = false;
  bool non_reversible = false;
  // The full expectation: a kind that is absent here must reject the item, so a new kind has to be
  // added to each row it lists.
  std::vector<ReadyCardFilter> listed_by;
};

// The order is part of the data, because the search tests name rows by their index, 0 to 9.
// Suspension and deferral take an item out of Due, New and NotDue: card:2 is 500 seconds overdue
// yet listed only under All and Suspended. A flag hides nothing, so card:4 is both Due and
// Flagged. Due includes the moment itself: kNow is due, kNow + 1 is not.
std::vector<FixtureItem> deck_fixture() {
  return {
      {study_item("Hola, ¿QUÉ tal?", "Hello, how are you?", "card:1"),
       std::nullopt,
       false,
       false,
       false,
       false,
       {F::All, F::Due, F::New}},
      {study_item("Adiós", "Goodbye", "card:2"),
       schedule_due_at("card:2", kNow - 500),
       true,
       false,
       false,
       false,
       {F::All, F::Suspended}},
      {study_item("Gato", "Cat", "card:3"),
       std::nullopt,
       false,
       false,
       true,
       false,
       {F::All, F::Deferred}},
      {study_item("Perro", "Dog", "card:4"),
       schedule_due_at("card:4", kNow - 1),
       false,
       true,
       false,
       false,
       {F::All, F::Due, F::Flagged}},
      // The reverse item's prompt is its card's response, shared with the next card's prompt.
      {study_item("Dog", "Perro", "card:4:reverse", true),
       schedule_due_at("card:4:reverse", kNow),
       false,
       false,
       false,
       false,
       {F::All, F::Due, F::Reverse, F::DuplicatePrompts}},
      {study_item("Dog\r\n", "Hund", "card:5"),
       schedule_due_at("card:5", kNow + 1),
       false,
       false,
       false,
       false,
       {F::All, F::NotDue, F::DuplicatePrompts}},
      // A stored schedule that is still new, not yet due.
      {study_item("casa", "house", "card:6"),
       schedule_due_at("card:6", kNow + 100, MemoryState::New),
       false,
       false,
       false,
       true,
       {F::All, F::New, F::NotDue, F::NonReversible}},
      // Differs from the previous prompt in letter case only: no duplicate.
      {study_item("Casa", "home", "card:7"),
       schedule_due_at("card:7", kNow - 3600, MemoryState::Learning),
       false,
       false,
       false,
       false,
       {F::All, F::Due}},
      {study_item("  Mesa\nde madera", "table\r\nwood", "card:8"),
       schedule_due_at("card:8", kNow + 86400),
       false,
       true,
       false,
       false,
       {F::All, F::NotDue, F::Flagged, F::DuplicateResponses}},
      {study_item("Silla", "  table\nwood\n", "fnv1a64:00000000000000a9"),
       std::nullopt,
       true,
       true,
       true,
       false,
       {F::All, F::Suspended, F::Flagged, F::Deferred, F::DuplicateResponses}},
  };
}

// Keeps the table order, so row i of a filter result is row i of the table.
std::vector<StudyItem> items_of(const std::vector<FixtureItem>& fixture) {
  std::vector<StudyItem> items;
  for (const auto& f : fixture) {
    items.push_back(f.item);
  }
  return items;
}

// Turns the per-item facts into the key sets that the filters read. Facts are joined to items by
// datum_key alone, so two rows with the same key would share them.
ReadyListContext context_of(const std::vector<FixtureItem>& fixture) {
  ReadyListContext context;
  context.now = kNow;
  for (const auto& f : fixture) {
    const std::string& key = f.item.datum_key;
    // A key without a schedule is left out of the map instead of getting a blank entry, since its
    // absence is what marks the item as new.
    if (f.schedule) {
      context.schedules.emplace(key, *f.schedule);
    }
    if (f.suspended)
      context.suspended_keys.insert(key);
    if (f.flagged)
      context.flagged_keys.insert(key);
    if (f.deferred)
      context.deferred_keys.insert(key);
    if (f.non_reversible)
      context.non_reversible_keys.insert(key);
  }
  return context;
}

bool listed_by(const FixtureItem& f, ReadyCardFilter filter) {
  return std::ranges::find(f.listed_by, filter) != f.listed_by.end();
}

// Members are initialised in the order of their declaration, and each one below reads those above
// it. Moving one above its source would make it read an object that is not yet built.
class ReadyFilterFixture : public ::testing::Test {
 protected:
  std::vector<FixtureItem> fixture = deck_fixture();
  std::vector<StudyItem> items = items_of(fixture);
  ReadyListContext context = context_of(fixture);
  // The duplicate sets are computed from the items, not copied from the table, so the tests also
  // cover duplicate_side_keys.
  DatumKeySet duplicate_prompts = duplicate_side_keys(items, DatumField::Prompt);
  DatumKeySet duplicate_responses = duplicate_side_keys(items, DatumField::Response);
  ReadyFilterContext filter_context =
      ready_filter_context(context, duplicate_prompts, duplicate_responses);
};

TEST_F(ReadyFilterFixture, EachKindListsExactlyTheItemsOfTheTable) {
  for (const auto& f : fixture) {
    for (const ReadyCardFilter filter : kReadyCardFilters) {
      // Comparing two booleans catches both faults, an item missing from a kind and an item
      // wrongly listed under it.
      EXPECT_EQ(passes_ready_card_filter(f.item, filter, filter_context), listed_by(f, filter))
          << f.item.datum_key << " under " << ready_card_filter_name(filter);
    }
  }
}

// Reads the table by column: for Suspended the expected rows are 1 and 9, in ascending order.
TEST_F(ReadyFilterFixture, RowsOfEachKindAreTheTableColumnInItemOrder) {
  for (const ReadyCardFilter filter : kReadyCardFilters) {
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < fixture.size(); ++i) {
      if (listed_by(fixture[i], filter))
        expected.push_back(i);
    }
    EXPECT_EQ(filter_ready_rows(items, "", filter, filter_context), expected)
        << ready_card_filter_name(filter);
  }
}

TEST_F(ReadyFilterFixture, CountsAreTheTableColumnSums) {
  // The braces set every count to zero, which the increments below rely on.
  ReadyFilterCounts expected{};
  for (const auto& f : fixture) {
    for (const ReadyCardFilter filter : f.listed_by) {
      // The value of the enumerator is the index into the counts, here and in the tests further
      // down.
      ++expected[static_cast<std::size_t>(filter)];
    }
  }
  // A search text of blanks alone restricts nothing, so the counts cover all ten items.
  EXPECT_EQ(count_ready_filter_matches(items, "  ", context), expected);
}

// The non-reversible kind follows the key set; the item's own flag is not consulted.
TEST_F(ReadyFilterFixture, NonReversibleFollowsTheKeySetNotTheItemFlag) {
  // Item 0 has the key card:1, which is not in the non-reversible set, so setting the flag on this
  // copy must change nothing.
  StudyItem flagged_on_item = items[0];
  flagged_on_item.non_reversible = true;
  EXPECT_FALSE(passes_ready_card_filter(flagged_on_item, F::NonReversible, filter_context));
}

struct TextCase {
  std::string_view search;
  // Row indices into the fixture, ascending as filter_ready_rows returns them.
  std::vector<std::size_t> matching;
};

TEST_F(ReadyFilterFixture, SearchTextMatchesLowerCasePromptOrResponse) {
  // Case is folded and the ends of the search text are trimmed, but line ends are compared as they
  // stand. So "table\nwood" finds row 9 and not row 8, which holds "table\r\nwood", although the
  // two responses count as duplicates of each other.
  const TextCase cases[] = {
      {" \r\n\t\u00a0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"  QUÉ ", {0}},       // inside a longer sentence, non-ASCII capital
      {"goodbye", {1}},      // response only
      {"dog", {3, 4, 5}},    // prompt or response
      {"CASA", {6, 7}},      // letter case never matters for matching
      {"mesa de", {}},       // a needle never spans a line break
      {"mesa\nde", {8}},     // unless it holds one
      {"  madera", {8}},     // the blanks around the search text are dropped
      {"table\nwood", {9}},  // the card text is not normalised either
      {"zebra", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filter_ready_rows(items, c.search, F::All, filter_context), c.matching)
        << '[' << c.search << ']';
    // The same table is applied to the single-item check, so that it and the row list must agree
    // on each item, also on those that do not match.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool expected = std::ranges::find(c.matching, i) != c.matching.end();
      EXPECT_EQ(matches_text_filter(items[i], c.search), expected) << '[' << c.search << "] " << i;
    }
  }
}

// The search "dog" alone gives rows 3, 4 and 5. Due drops row 5, which falls due one second after
// now; DuplicatePrompts drops row 3, where "Dog" is the response and not the prompt.
TEST_F(ReadyFilterFixture, KindAndSearchTextApplyTogether) {
  EXPECT_EQ(filter_ready_rows(items, "dog", F::Due, filter_context),
            (std::vector<std::size_t>{3, 4}));
  EXPECT_EQ(filter_ready_rows(items, "dog", F::DuplicatePrompts, filter_context),
            (std::vector<std::size_t>{4, 5}));
}

// Only one of the two equal prompts matches the search text; it still counts as a duplicate.
TEST(ReadyFilterCounts, DuplicatesSpanItemsTheSearchTextHides) {
  const std::vector<StudyItem> items = {
      study_item("river bank", "orilla", "card:1"),
      study_item("river bank", "banco", "card:2"),
      study_item("ocean", "océano", "card:3"),
  };
  // With no schedules and empty key sets each item is new, and a new item counts as due as well.
  ReadyListContext context;
  context.now = kNow;
  // The upper-case search matches the response "orilla" of card:1 alone. The duplicates must be
  // found over the whole list before the search narrows it, or the DuplicatePrompts count would be
  // 0.
  const ReadyFilterCounts counts = count_ready_filter_matches(items, "ORILLA", context);
  ReadyFilterCounts expected{};
  expected[static_cast<std::size_t>(F::All)] = 1;
  expected[static_cast<std::size_t>(F::Due)] = 1;
  expected[static_cast<std::size_t>(F::New)] = 1;
  expected[static_cast<std::size_t>(F::DuplicatePrompts)] = 1;
  EXPECT_EQ(counts, expected);
}

TEST(ReadyFilterCounts, OneMatchingNewItemCountsUnderAllDueAndNewOnly) {
  const std::vector<StudyItem> items = {
      study_item("one", "uno", "card:1"),
      study_item("two", "dos", "card:2"),
      study_item("three", "tres", "card:3"),
  };
  ReadyListContext context;
  context.now = kNow;
  // The suspended and the flagged item are both hidden by the search "Two", so their kinds must
  // stay at 0.
  context.suspended_keys.insert("card:1");
  context.flagged_keys.insert("card:3");
  ReadyFilterCounts expected{};
  expected[static_cast<std::size_t>(F::All)] = 1;
  expected[static_cast<std::size_t>(F::Due)] = 1;
  expected[static_cast<std::size_t>(F::New)] = 1;
  EXPECT_EQ(count_ready_filter_matches(items, "Two", context), expected);
}

// Empty input is valid for each kind: no rows come back, and the counts are all zero even with a
// search text.
TEST(ReadyFilterRows, NoItemsGiveNoRowsAndZeroCounts) {
  const ReadyListContext context;
  const DatumKeySet none;
  const ReadyFilterContext filter_context = ready_filter_context(context, none, none);
  for (const ReadyCardFilter filter : kReadyCardFilters) {
    EXPECT_TRUE(filter_ready_rows({}, "", filter, filter_context).empty());
  }
  EXPECT_EQ(count_ready_filter_matches({}, "x", context), ReadyFilterCounts{});
}

struct DuplicateCase {
  std::string_view name;
  std::string_view first;
  std::string_view second;
  bool duplicates;
};

// The pairs differ only in what their names say. Line ends of all three sorts become equal and
// white space at the ends is dropped, U+3000 included, while inner white space and letter case
// still tell texts apart.
constexpr DuplicateCase kDuplicateCases[] = {
    {"final CR LF", "Dog", "Dog\r\n", true},
    {"CR LF against LF inside", "a\r\nb", "a\nb", true},
    {"lone CR against LF", "a\rb", "a\nb", true},
    {"leading blanks", "   word", "word", true},
    {"other white space around", "\u3000word\t", "word", true},
    {"letter case", "Word", "word", false},
    {"inner white space", "a  b", "a b", false},
    {"different texts", "cat", "dog", false},
};

TEST(DuplicateSideKeys, EqualAfterNormalisingLineEndsAndOuterWhiteSpace) {
  for (const auto& c : kDuplicateCases) {
    // One side carries the case; the other side is unique so it never joins a duplicate set.
    const std::vector<StudyItem> items = {
        study_item(c.first, "r1", "card:1"),
        study_item(c.second, "r2", "card:2"),
        study_item("unrelated", "r3", "card:3"),
    };
    // Both keys of an equal pair belong to the set, not just the second one.
    const DatumKeySet expected = c.duplicates ? DatumKeySet{"card:1", "card:2"} : DatumKeySet{};
    EXPECT_EQ(duplicate_side_keys(items, DatumField::Prompt), expected) << c.name;
    EXPECT_TRUE(duplicate_side_keys(items, DatumField::Response).empty()) << c.name;

    // The pair moves to the response side under different prompts, so both sides must follow the
    // same rule.
    const std::vector<StudyItem> swapped = {
        study_item("p1", c.first, "card:1"),
        study_item("p2", c.second, "card:2"),
    };
    EXPECT_EQ(duplicate_side_keys(swapped, DatumField::Response), expected) << c.name;
  }
}

// Three prompts reduce to "same" and form one group. Its first member must be in the set too,
// although it had no equal when it was first met.
TEST(DuplicateSideKeys, EveryMemberOfAGroupIsListed) {
  const std::vector<StudyItem> items = {
      study_item("same", "a", "card:1"),
      study_item("other", "b", "card:2"),
      study_item("same ", "c", "card:3"),
      study_item("\nsame", "d", "card:4"),
  };
  EXPECT_EQ(duplicate_side_keys(items, DatumField::Prompt),
            (DatumKeySet{"card:1", "card:3", "card:4"}));
}

struct CrlfCase {
  std::string_view text;
  std::string_view expected;
};

// One pass is made and its output is not scanned again: in "\r\r\n" only the second CR pairs with
// the LF, which leaves "\r\n". A CR alone stays, also at the end of the text.
constexpr CrlfCase kCrlfCases[] = {
    {"", ""},           {"a\r\nb", "a\nb"},   {"a\rb", "a\rb"},
    {"\r\r\n", "\r\n"}, {"\r\n\r\n", "\n\n"}, {"end\r", "end\r"},
    {"\n\r", "\n\r"},
};

TEST(ReplaceCrlfWithLf, ReplacesOnlyCarriageReturnLineFeedPairs) {
  for (const auto& c : kCrlfCases) {
    EXPECT_EQ(replace_crlf_with_lf(c.text), c.expected) << '[' << c.text << ']';
  }
}

// Unlike replace_crlf_with_lf, this normalisation also turns a lone CR into LF, and then trims
// both ends. The prompt loses its leading blanks and its final blank and line end but keeps the
// two inner breaks.
TEST(NormalizedCardSideText, NormalisesTheChosenSideOnly) {
  const StudyItem item = study_item("  Line one\r\nLine\rtwo \r\n", " Answer  \r", "card:1");
  EXPECT_EQ(normalized_card_side_text(item, DatumField::Prompt), "Line one\nLine\ntwo");
  EXPECT_EQ(normalized_card_side_text(item, DatumField::Response), "Answer");
}

}  // namespace
}  // namespace velmor
