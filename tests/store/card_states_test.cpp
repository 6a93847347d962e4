/*
 * Checks the marks a card key can carry in card_states: flag, suspension and deferral. A flag or
 * suspension is on while its end is NULL, and switching it off writes the current second as its
 * end; a deferral instead always has an end and is active while that end lies ahead. Switching,
 * deferring and purging all work on the same rows, which the tests read back as text. The fixture
 * pins the clock, so ends written by the store can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "store/card_states.hpp"
#include "store_fixture.hpp"

namespace velmor {
namespace {

using platform::ScopedClockOverride;
using velmor::ClockReading;

constexpr std::int64_t kNow = 1'700'000'000;

class CardStatesTest : public testing::ReviewStoreTest {
 protected:
  // An open end is shown as the word NULL, because joining a real NULL with || would turn the
  // whole row text into NULL.
  std::vector<std::string> state_rows() {
    return texts(
        "SELECT datum_key || ' ' || state_type || ' ' || IFNULL(ended_at_unix_seconds, 'NULL') "
        "FROM card_states ORDER BY datum_key, state_type");
  }

  // The reading is 0.9 seconds past kNow, so an expected end of 1700000000 also shows that the
  // fraction is cut off and not rounded up.
  ScopedClockOverride clock_{ClockReading{kNow, 900'000'000}};
};

TEST_F(CardStatesTest, FlagSwitchedOnTwiceKeepsOneOpenRowAndOffEndsItAtTheClockSecond) {
  ASSERT_TRUE(set_card_flag(store_, "card:1", true));
  ASSERT_TRUE(set_card_flag(store_, "card:1", true));
  EXPECT_EQ(state_rows(), std::vector<std::string>{"card:1 flag NULL"});
  EXPECT_EQ(*flagged_keys(store_), DatumKeySet{"card:1"});

  ASSERT_TRUE(set_card_flag(store_, "card:1", false));
  EXPECT_EQ(state_rows(), std::vector<std::string>{"card:1 flag 1700000000"});
  EXPECT_TRUE(flagged_keys(store_)->empty());
}

// Switching off must not move an end that was already written, here 500, and must not create a row
// for card:3, which has none.
TEST_F(CardStatesTest, SwitchingOffAMarkThatIsNotOnKeepsItsEarlierEnd) {
  plant("INSERT INTO card_states VALUES ('card:2', 'suspended', 500);");
  ASSERT_TRUE(set_card_suspended(store_, "card:2", false));
  ASSERT_TRUE(set_card_suspended(store_, "card:3", false));
  EXPECT_EQ(state_rows(), std::vector<std::string>{"card:2 suspended 500"});
}

// The row is reused by setting its end back to NULL, so the earlier end of 500 is gone afterwards.
TEST_F(CardStatesTest, SuspensionSwitchedOnAgainReopensTheSameRow) {
  plant("INSERT INTO card_states VALUES ('card:2', 'suspended', 500);");
  ASSERT_TRUE(set_card_suspended(store_, "card:2", true));
  EXPECT_EQ(state_rows(), std::vector<std::string>{"card:2 suspended NULL"});
  EXPECT_EQ(*suspended_keys(store_), DatumKeySet{"card:2"});
}

// Both the key and the mark type separate rows: ending the flag of card:1 leaves its deferral and
// the suspension of its reverse side alone.
TEST_F(CardStatesTest, MarksOfOneKeyAndOfItsReverseSideAreIndependent) {
  ASSERT_TRUE(set_card_flag(store_, "card:1", true));
  ASSERT_TRUE(set_card_suspended(store_, "card:1:reverse", true));
  ASSERT_TRUE(defer_card_until(store_, "card:1", kNow + 86'400));
  EXPECT_EQ(*flagged_keys(store_), DatumKeySet{"card:1"});
  EXPECT_EQ(*suspended_keys(store_), DatumKeySet{"card:1:reverse"});
  EXPECT_EQ(*active_deferred_keys(store_, kNow), DatumKeySet{"card:1"});
  ASSERT_TRUE(set_card_flag(store_, "card:1", false));
  EXPECT_EQ(*suspended_keys(store_), DatumKeySet{"card:1:reverse"});
  EXPECT_EQ(*active_deferred_keys(store_, kNow), DatumKeySet{"card:1"});
}

// The last call wins, not the later end: ten days shrink to sixty seconds.
TEST_F(CardStatesTest, DeferringAgainReplacesTheEndEvenWithAnEarlierOne) {
  ASSERT_TRUE(defer_card_until(store_, "card:4", kNow + 10 * 86'400));
  ASSERT_TRUE(defer_card_until(store_, "card:4", kNow + 60));
  EXPECT_EQ(state_rows(), std::vector<std::string>{"card:4 deferred 1700000060"});
}

// The end itself is exclusive. With the end at kNow the deferral is over at kNow but still active
// one second before.
TEST_F(CardStatesTest, ADeferralIsActiveOnlyWhileItsEndLiesAfterNow) {
  ASSERT_TRUE(defer_card_until(store_, "card:4", kNow));
  EXPECT_TRUE(active_deferred_keys(store_, kNow)->empty());
  EXPECT_EQ(*active_deferred_keys(store_, kNow - 1), DatumKeySet{"card:4"});
}

TEST_F(CardStatesTest, EndingADeferralCutsOnlyOneThatStillRuns) {
  plant(
      "INSERT INTO card_states VALUES ('card:5', 'deferred', 1800000000);"
      "INSERT INTO card_states VALUES ('card:6', 'deferred', 1600000000);");
  // card:5 would run on and is cut to the clock second, card:6 ended earlier and keeps its end,
  // and card:7 has no row and gets none.
  ASSERT_TRUE(end_deferral_now(store_, "card:5"));
  ASSERT_TRUE(end_deferral_now(store_, "card:6"));
  ASSERT_TRUE(end_deferral_now(store_, "card:7"));
  EXPECT_EQ(state_rows(),
            (std::vector<std::string>{"card:5 deferred 1700000000", "card:6 deferred 1600000000"}));
  // The deferral just cut ends exactly at kNow and already counts as ended, so both rows go.
  EXPECT_EQ(*purge_ended_card_states(store_, kNow), 2u);
  EXPECT_TRUE(state_rows().empty());
}

// The text in planted is a complete SQL tuple; the test inserts it as it stands and later uses it
// as the expected row.
struct PurgeCase {
  std::string_view planted;  // key, type, end
  bool stays;
};

// For flags and suspensions having an end is enough to be purged, even one in the future such as
// 1800000000. A deferral is compared with now: 1700000000 goes, 1700000001 stays.
constexpr PurgeCase kPurgeCases[] = {
    {"('on-flag', 'flag', NULL)", true},
    {"('old-flag', 'flag', 0)", false},
    {"('recent-flag', 'flag', 1699999999)", false},
    {"('future-flag-end', 'flag', 1800000000)", false},
    {"('on-suspension', 'suspended', NULL)", true},
    {"('ended-suspension', 'suspended', 5)", false},
    {"('deferral-ends-now', 'deferred', 1700000000)", false},
    {"('deferral-ended', 'deferred', 1000)", false},
    {"('deferral-runs', 'deferred', 1700000001)", true},
};

TEST_F(CardStatesTest, PurgeRemovesEndedMarksAndDeferralsEndedAtOrBeforeNow) {
  std::string planted;
  std::vector<std::string> expected;
  for (const PurgeCase& c : kPurgeCases) {
    planted += "INSERT INTO card_states VALUES " + std::string(c.planted) + ";";
    if (c.stays)
      expected.push_back(std::string(c.planted));
  }
  plant(planted);
  const auto purged = purge_ended_card_states(store_, kNow);
  ASSERT_TRUE(purged) << display_text(purged.error());
  EXPECT_EQ(*purged, std::size(kPurgeCases) - expected.size());
  // The query rebuilds each remaining row in the spelling of kPurgeCases. Ordering by rowid gives
  // insertion order, which is the order of the table, so the quoting and spacing there must match
  // this query.
  EXPECT_EQ(texts("SELECT '(''' || datum_key || ''', ''' || state_type || ''', ' || "
                  "IFNULL(ended_at_unix_seconds, 'NULL') || ')' FROM card_states ORDER BY rowid"),
            expected);
}

TEST_F(CardStatesTest, AnEmptyTableGivesEmptySetsAndPurgesNothing) {
  EXPECT_TRUE(flagged_keys(store_)->empty());
  EXPECT_TRUE(suspended_keys(store_)->empty());
  EXPECT_TRUE(active_deferred_keys(store_, kNow)->empty());
  EXPECT_EQ(*purge_ended_card_states(store_, kNow), 0u);
}

// The end is not checked against now before it is stored; the table's own constraint stops the
// negative value, and no row remains.
TEST_F(CardStatesTest, ANegativeDeferralEndIsRefusedByTheSchema) {
  const auto deferred = defer_card_until(store_, "card:1", -1);
  ASSERT_FALSE(deferred);
  ASSERT_TRUE(std::holds_alternative<store_error::Sqlite>(deferred.error()));
  EXPECT_EQ(display_text(deferred.error()),
            "review database error: CHECK constraint failed: ended_at_unix_seconds IS NULL OR "
            "ended_at_unix_seconds >= 0");
  EXPECT_TRUE(state_rows().empty());
}

TEST_F(CardStatesTest, AClockBeforeNineteenSeventyEndsNothing) {
  ASSERT_TRUE(set_card_flag(store_, "card:1", true));
  ASSERT_TRUE(defer_card_until(store_, "card:2", kNow + 60));
  // The reading is -2 seconds plus half a second, which is 1.5 seconds before the epoch; hence the
  // span of 1 second and 500000000 nanoseconds below. The marks above are set before this override
  // because they need a working clock.
  const ScopedClockOverride before_epoch{ClockReading{-2, 500'000'000}};
  for (const auto& result : {set_card_flag(store_, "card:1", false),
                             set_card_state(store_, "card:1", CardStateType::Flag, false),
                             end_deferral_now(store_, "card:2")}) {
    ASSERT_FALSE(result);
    const auto* before = std::get_if<store_error::TimeBeforeEpoch>(&result.error());
    ASSERT_NE(before, nullptr) << display_text(result.error());
    EXPECT_EQ(before->span.seconds, 1u);
    EXPECT_EQ(before->span.nanoseconds, 500'000'000u);
  }
  EXPECT_EQ(state_rows(),
            (std::vector<std::string>{"card:1 flag NULL", "card:2 deferred 1700000060"}));
}

TEST_F(CardStatesTest, AKeyThatIsNotTextFailsTheWholeKeySet) {
  // The second key is a blob literal, which SQLite keeps as a blob even in a text column. The
  // readable card:1 is not returned on its own, so a caller never gets a partial set.
  plant("INSERT INTO card_states VALUES ('card:1', 'flag', NULL), (x'6b6579', 'flag', NULL);");
  const auto keys = flagged_keys(store_);
  ASSERT_FALSE(keys);
  EXPECT_TRUE(std::holds_alternative<store_error::Sqlite>(keys.error()));
}

}  // namespace
}  // namespace velmor
