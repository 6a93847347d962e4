/*
 * Checks that the list functions that read one fact record per item give the same rows and counts
 * as those that look keys up in sets. The fixture fills the key-based context first, derives the
 * fact records from it, then adds lower-case texts and their ranks. The tests run both forms over
 * many filters, sorts and searches, and pin down by hand the end of a deferral, the ranks and the
 * text column.
 */
#include "cardlist/ready_list_item_facts.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_fixture.hpp"
#include "cardlist/ready_list_sort.hpp"

namespace velmor {
namespace {

using testing::schedule_due_at;
using testing::study_item;

constexpr std::int64_t kNow = 1'000'000;

// Items and facts built two ways from one description: as key sets for the key-based functions
// and as per-item records, which must give the same rows and counts.
class ItemFactsTest : public ::testing::Test {
 public:
  // The order of the steps matters: the context must be complete before the facts are read from
  // it, and the lower-case columns before the ranks. Prompts and responses mix case, accents and
  // line breaks so that sorting and searching have something to get wrong.
  ItemFactsTest() {
    items_ = {
        study_item("Zebra", "stripes", "card:1"),
        study_item("stripes", "Zebra", "card:1:reverse", true),
        study_item("Ápple", "red", "card:2"),
        study_item("apple", "RED\r\n", "card:3"),
        study_item("moon\nlong", "night", "card:4"),
        study_item("sun", "day", "card:5"),
        study_item("ÉCLAIR", "cake", "card:6"),
    };
    CardSchedule learned = schedule_due_at("card:1", kNow - 10);
    learned.stability_days = 4;
    learned.last_reviewed_at_unix_seconds = kNow - 86'400;
    context_.schedules.emplace("card:1", learned);
    context_.schedules.emplace("card:1:reverse", schedule_due_at("card:1:reverse", kNow + 50));
    context_.schedules.emplace("card:3", schedule_due_at("card:3", kNow, MemoryState::New));
    CardSchedule later = schedule_due_at("card:4", kNow + 500, MemoryState::Learning);
    later.stability_days = 1;
    later.last_reviewed_at_unix_seconds = kNow - 3600;
    context_.schedules.emplace("card:4", later);
    // card:9 belongs to no item, so a key without a row must change neither the rows nor the
    // counts.
    context_.suspended_keys = {"card:2", "card:9"};
    context_.flagged_keys = {"card:1:reverse", "card:5"};
    context_.non_reversible_keys = {"card:6"};
    context_.now = kNow;
    // card:5's deferral runs past now, card:6's ended at now.
    deferrals_ = {{"card:5", kNow + 1}, {"card:6", kNow}};
    for (const auto& [key, until] : deferrals_) {
      // A deferral holds while now is before its end. That puts card:5 into the set and leaves
      // card:6 out, since its end equals now.
      if (kNow < until) {
        context_.deferred_keys.insert(key);
      }
    }
    const DatumKeySet duplicate_prompts = duplicate_side_keys(items_, DatumField::Prompt);
    const DatumKeySet duplicate_responses = duplicate_side_keys(items_, DatumField::Response);
    for (const StudyItem& item : items_) {
      ItemFacts facts;
      const auto schedule = context_.schedules.find(item.datum_key);
      // Points into the map of context_, so the schedules must stay in place for as long as facts_
      // is used; nullptr stands for no schedule.
      facts.schedule = schedule == context_.schedules.end() ? nullptr : &schedule->second;
      facts.suspended = context_.suspended_keys.contains(item.datum_key);
      facts.flagged = context_.flagged_keys.contains(item.datum_key);
      facts.non_reversible = context_.non_reversible_keys.contains(item.datum_key);
      facts.duplicate_prompt = duplicate_prompts.contains(item.datum_key);
      facts.duplicate_response = duplicate_responses.contains(item.datum_key);
      for (const auto& [key, until] : deferrals_) {
        if (key == item.datum_key) {
          // The end time is stored even when it has passed, because the table functions are given
          // now and decide for themselves. The key-based context holds only the answer for kNow.
          facts.deferred_until = until;
        }
      }
      facts_.push_back(facts);
    }
    lower_prompts_ = lower_case_sides(items_, DatumField::Prompt);
    lower_responses_ = lower_case_sides(items_, DatumField::Response);
    prompt_ranks_ = text_ranks(lower_prompts_);
    response_ranks_ = text_ranks(lower_responses_);
  }

  // Leaves the ranks out, while ranked_table passes them. Both must sort alike, so the ranks may
  // change how texts are compared but not the outcome.
  ReadyItemTable table() const { return {items_, facts_, lower_prompts_, lower_responses_}; }
  ReadyItemTable ranked_table() const {
    return {items_, facts_, lower_prompts_, lower_responses_, prompt_ranks_, response_ranks_};
  }

  std::vector<StudyItem> items_;
  ReadyListContext context_;
  std::vector<std::pair<DatumKey, std::int64_t>> deferrals_;
  std::vector<ItemFacts> facts_;
  TextColumn lower_prompts_;
  TextColumn lower_responses_;
  std::vector<std::uint32_t> prompt_ranks_;
  std::vector<std::uint32_t> response_ranks_;
};

TEST_F(ItemFactsTest, RowsEqualThoseOfTheKeyBasedList) {
  for (const ReadyCardFilter filter : kReadyCardFilters) {
    for (const ReadyCardSort sort : kReadyCardSorts) {
      for (const auto direction :
           {ReadyCardSortDirection::Ascending, ReadyCardSortDirection::Descending}) {
        // The searches cover no restriction, blanks and capitals to be normalised, a common
        // letter, no match at all and a non-ASCII letter.
        for (const char* text : {"", "  APP ", "e", "zzz", "é"}) {
          // The key-based list is the reference, so a fault shared by both forms would not show up
          // here; the other tests use results written out by hand.
          const ReadyRows expected =
              build_sorted_ready_rows(items_, filter, text, sort, direction, context_);
          EXPECT_EQ(build_sorted_ready_rows(ranked_table(), filter, text, sort, direction, kNow),
                    expected);
          EXPECT_EQ(build_sorted_ready_rows(table(), filter, text, sort, direction, kNow), expected)
              << ready_card_filter_name(filter) << " " << ready_card_sort_name(sort) << " "
              << static_cast<int>(direction) << " '" << text << "'";
        }
      }
    }
  }
}

// The table form takes the time as an argument, while the key-based form reads it from the
// context; both are kNow here.
TEST_F(ItemFactsTest, CountsEqualThoseOfTheKeyBasedList) {
  for (const char* text : {"", "a", "Zebra", "none"}) {
    EXPECT_EQ(count_ready_filter_matches(table(), text, kNow),
              count_ready_filter_matches(items_, text, context_))
        << text;
  }
}

TEST_F(ItemFactsTest, ADeferralCountsUntilItsEnd) {
  struct DeferralCase {
    std::int64_t now;
    ReadyRows deferred;
  };
  // The same table is asked at three moments without being rebuilt. card:5 (row 5) ends at kNow +
  // 1 and card:6 (row 6) at kNow, so one second before kNow both are deferred, at kNow only row 5,
  // and a second later neither.
  const DeferralCase cases[] = {{kNow - 1, {5, 6}}, {kNow, {5}}, {kNow + 1, {}}};
  for (const DeferralCase& c : cases) {
    EXPECT_EQ(filter_ready_rows(table(), "", ReadyCardFilter::Deferred, c.now), c.deferred)
        << c.now;
  }
}

TEST_F(ItemFactsTest, EqualTextsShareARank) {
  // Lower-case prompts: zebra, stripes, ápple, apple, moon\nlong, sun, éclair; in byte order
  // the accented letters come after every ASCII one.
  EXPECT_EQ(prompt_ranks_, (std::vector<std::uint32_t>{4, 2, 5, 0, 1, 3, 6}));
  // Responses: stripes, zebra, red, red\r\n (not equal), night, day, cake.
  EXPECT_EQ(response_ranks_, (std::vector<std::uint32_t>{5, 6, 3, 4, 2, 1, 0}));
  TextColumn repeated;
  for (const char* text : {"b", "a", "b", "c", "a"}) {
    repeated.push_back(text);
  }
  // A rank is the number of texts that sort before it, so equal texts leave a gap: the two "a" get
  // 0, the two "b" get 2 and "c" gets 4, not 2.
  EXPECT_EQ(text_ranks(repeated), (std::vector<std::uint32_t>{2, 0, 2, 4, 0}));
}

// The empty text in the middle must keep a place of its own, or the texts after it would move to
// the wrong index.
TEST(TextColumn, HoldsEachTextApart) {
  TextColumn column;
  column.push_back("ab");
  column.push_back("");
  column.push_back("c");
  ASSERT_EQ(column.size(), 3u);
  EXPECT_EQ(column[0], "ab");
  EXPECT_EQ(column[1], "");
  EXPECT_EQ(column[2], "c");
}

}  // namespace
}  // namespace velmor
