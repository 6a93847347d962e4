/*
 * Checks the rows that mark cards as reversed, set by hand or in bulk batches that can be undone.
 * Tests call the store's functions under a fixed clock and then read the reversal and batch tables
 * as text. Triggers that refuse a chosen row make an operation fail halfway, to show that its
 * earlier changes are taken back. The last test covers an older table of exclusions that may or
 * may not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "store/store.hpp"
#include "store_fixture.hpp"

namespace velmor {
namespace {

using platform::ScopedClockOverride;
using velmor::ClockReading;

// The second that the fixture's clock shows; it reappears as 1700000000 in the expected batch
// rows.
constexpr std::int64_t kNow = 1'700'000'000;

// Refuses the second reversal row inserted, wherever in an operation it comes.
constexpr std::string_view kFailOnSecondReversal =
    "CREATE TRIGGER refuse_second_reversal BEFORE INSERT ON card_reversals "
    "WHEN (SELECT COUNT(*) FROM card_reversals) >= 1 "
    "BEGIN SELECT RAISE(ABORT, 'second reversal refused'); END;";

class ReversalsTest : public testing::ReviewStoreTest {
 protected:
  // Joining a NULL with || makes the whole text NULL in SQLite, hence the IFNULL around the two
  // columns that manual reversals leave empty.
  std::vector<std::string> reversal_rows() {
    return texts(
        "SELECT datum_key || ' ' || created_by || ' ' || IFNULL(bulk_batch_id, 'NULL') || ' ' || "
        "IFNULL(created_at_unix_seconds, 'NULL') FROM card_reversals ORDER BY datum_key");
  }
  std::vector<std::string> batch_rows() {
    return texts(
        "SELECT id || ' ' || created_at_unix_seconds FROM card_reversal_batches ORDER BY id");
  }

  // Holds for the whole test body. A test can lay another override over it for its own scope.
  ScopedClockOverride clock_{ClockReading{kNow, 0}};
};

TEST_F(ReversalsTest, ManualReversalIsMadeOnceAndLeavesABulkRowAsItWas) {
  plant(
      "INSERT INTO card_reversal_batches VALUES (3, 100);"
      "INSERT INTO card_reversals VALUES ('card:2', 'bulk', 3, 100);");
  ASSERT_TRUE(set_manual_reversal(store_, "card:1", true));
  ASSERT_TRUE(set_manual_reversal(store_, "card:1", true));
  // The card is already reversed by batch 3. The call succeeds but must not turn the row into a
  // manual one, or undoing the batch would no longer find it.
  ASSERT_TRUE(set_manual_reversal(store_, "card:2", true));
  EXPECT_EQ(reversal_rows(),
            (std::vector<std::string>{"card:1 manual NULL NULL", "card:2 bulk 3 100"}));
  EXPECT_EQ(*reversal_keys(store_), (DatumKeySet{"card:1", "card:2"}));
}

TEST_F(ReversalsTest, SwitchingOffRemovesARowOfEitherOriginAndToleratesNone) {
  plant(
      "INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL);"
      "INSERT INTO card_reversals VALUES ('card:2', 'bulk', 3, 100);");
  ASSERT_TRUE(set_manual_reversal(store_, "card:1", false));
  ASSERT_TRUE(set_manual_reversal(store_, "card:2", false));
  // No row exists for this key. Switching off asks for an end state, so finding nothing to remove
  // is a success.
  ASSERT_TRUE(set_manual_reversal(store_, "card:9", false));
  EXPECT_TRUE(reversal_rows().empty());
}

TEST_F(ReversalsTest, SeveralKeysChangeTogetherOrNotAtAll) {
  const std::vector<std::string> keys = {"card:1", "card:2", "card:3"};
  ASSERT_TRUE(set_manual_reversals(store_, keys, true));
  EXPECT_EQ(reversal_keys(store_)->size(), 3u);
  // Only the first two keys are passed, so card:3 stays reversed.
  ASSERT_TRUE(set_manual_reversals(store_, std::span(keys).first(2), false));
  EXPECT_EQ(*reversal_keys(store_), DatumKeySet{"card:3"});

  // The trigger counts the rows already present. With card:3 left in the table it would refuse the
  // very first insert and nothing would need taking back; from an empty table card:1 goes in,
  // card:2 is refused, and card:1 must disappear again.
  plant("DELETE FROM card_reversals;");
  plant(kFailOnSecondReversal);
  const auto failed = set_manual_reversals(store_, keys, true);
  ASSERT_FALSE(failed);
  EXPECT_EQ(display_text(failed.error()), "review database error: second reversal refused");
  EXPECT_TRUE(reversal_rows().empty());
}

TEST_F(ReversalsTest, ABulkBatchIsStampedWithTheClockAndSkipsKeysAlreadyReversed) {
  ASSERT_TRUE(set_manual_reversal(store_, "card:2", true));
  const std::vector<std::string> keys = {"card:1", "card:2", "card:3"};
  const auto batch = insert_bulk_reversal_batch(store_, keys);
  ASSERT_TRUE(batch) << display_text(batch.error());
  EXPECT_EQ(batch_rows(), std::vector<std::string>{std::to_string(*batch) + " 1700000000"});
  EXPECT_EQ(reversal_rows(),
            (std::vector<std::string>{"card:1 bulk " + std::to_string(*batch) + " 1700000000",
                                      "card:2 manual NULL NULL",
                                      "card:3 bulk " + std::to_string(*batch) + " 1700000000"}));
  // Counts the rows that the batch added, not the three keys it was given: card:2 was reversed by
  // hand before and keeps its manual row.
  EXPECT_EQ(*last_bulk_batch_size(store_), 2);
}

TEST_F(ReversalsTest, ABatchThatAddsNothingStillGetsARowAndTheNewestNonEmptyBatchCounts) {
  const std::vector<std::string> first = {"card:1", "card:2"};
  const auto first_batch = insert_bulk_reversal_batch(store_, first);
  // The same keys again: both are reversed already, so this batch gets an id but no reversals. The
  // next one is given no keys at all. The size asked for below is therefore that of the first
  // batch, 2, and not the 0 of the newest.
  const auto second_batch = insert_bulk_reversal_batch(store_, first);
  const auto empty_batch = insert_bulk_reversal_batch(store_, {});
  ASSERT_TRUE(first_batch && second_batch && empty_batch);
  EXPECT_LT(*first_batch, *second_batch);
  EXPECT_LT(*second_batch, *empty_batch);
  EXPECT_EQ(batch_rows().size(), 3u);
  EXPECT_EQ(*last_bulk_batch_size(store_), 2);
}

TEST_F(ReversalsTest, UndoRemovesTheNewestBatchThenTheOneBeforeThenFails) {
  EXPECT_EQ(*last_bulk_batch_size(store_), 0);
  const std::vector<std::string> first = {"card:1", "card:2", "card:3"};
  const std::vector<std::string> second = {"card:4", "card:5"};
  ASSERT_TRUE(insert_bulk_reversal_batch(store_, first));
  ASSERT_TRUE(insert_bulk_reversal_batch(store_, second));
  ASSERT_TRUE(set_manual_reversal(store_, "card:9", true));
  // Takes one card out of the older batch, so undoing that batch later removes 2 rows and not the
  // 3 it began with.
  ASSERT_TRUE(set_manual_reversal(store_, "card:3", false));

  EXPECT_EQ(*last_bulk_batch_size(store_), 2);
  EXPECT_EQ(*undo_last_bulk_reversal(store_), 2u);
  EXPECT_EQ(*last_bulk_batch_size(store_), 2);
  EXPECT_EQ(*undo_last_bulk_reversal(store_), 2u);
  EXPECT_EQ(*last_bulk_batch_size(store_), 0);

  // Both batches are now without reversals. Their rows are still in the batch table, so what makes
  // this undo fail is that no batch has anything left to remove.
  const auto third = undo_last_bulk_reversal(store_);
  ASSERT_FALSE(third);
  EXPECT_EQ(display_text(third.error()),
            "review database consistency check failed: no bulk reversal batch is available to "
            "undo");
  EXPECT_EQ(reversal_rows(), std::vector<std::string>{"card:9 manual NULL NULL"});
  EXPECT_EQ(batch_rows().size(), 2u);
}

TEST_F(ReversalsTest, AFailedBatchLeavesNeitherTheBatchRowNorAnyReversal) {
  // The batch row and the reversal of card:1 are accepted before card:2 is refused, so both have
  // to be rolled back.
  plant(kFailOnSecondReversal);
  const std::vector<std::string> keys = {"card:1", "card:2"};
  const auto batch = insert_bulk_reversal_batch(store_, keys);
  ASSERT_FALSE(batch);
  EXPECT_EQ(display_text(batch.error()), "review database error: second reversal refused");
  EXPECT_TRUE(batch_rows().empty());
  EXPECT_TRUE(reversal_rows().empty());
}

TEST_F(ReversalsTest, AFailedUndoLeavesTheWholeBatch) {
  const std::vector<std::string> keys = {"card:1", "card:2"};
  ASSERT_TRUE(insert_bulk_reversal_batch(store_, keys));
  // Refuses only the removal of card:2. The row of card:1 must be there afterwards too, even if it
  // had already been deleted when the refusal came.
  plant(
      "CREATE TRIGGER refuse_second_removal BEFORE DELETE ON card_reversals "
      "WHEN OLD.datum_key = 'card:2' BEGIN SELECT RAISE(ABORT, 'removal refused'); END;");
  const auto undone = undo_last_bulk_reversal(store_);
  ASSERT_FALSE(undone);
  EXPECT_EQ(display_text(undone.error()), "review database error: removal refused");
  EXPECT_EQ(*reversal_keys(store_), (DatumKeySet{"card:1", "card:2"}));
}

TEST_F(ReversalsTest, ABatchUnderAClockBeforeNineteenSeventyWritesNothing) {
  // One second before the epoch, laid over the fixture's clock. The batch needs a time stamp, so
  // the error must come back with neither table changed.
  const ScopedClockOverride before_epoch{ClockReading{-1, 0}};
  const std::vector<std::string> keys = {"card:1"};
  const auto batch = insert_bulk_reversal_batch(store_, keys);
  ASSERT_FALSE(batch);
  EXPECT_TRUE(std::holds_alternative<store_error::TimeBeforeEpoch>(batch.error()));
  EXPECT_TRUE(batch_rows().empty());
  EXPECT_TRUE(reversal_rows().empty());
}

TEST_F(ReversalsTest, LegacyExclusionsAreReadAndDroppedWhenPresentAndIgnoredWhenNot) {
  // The table does not exist yet: reading gives an empty set and dropping succeeds, so callers
  // need not ask first whether it is there.
  EXPECT_TRUE(legacy_exclusion_keys(store_)->empty());
  EXPECT_TRUE(drop_legacy_exclusions(store_));

  plant(
      "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);"
      "INSERT INTO legacy_card_reversal_exclusions VALUES ('card:1'), "
      "('fnv1a64:00000000000000ff');");
  EXPECT_EQ(*legacy_exclusion_keys(store_), (DatumKeySet{"card:1", "fnv1a64:00000000000000ff"}));
  ASSERT_TRUE(drop_legacy_exclusions(store_));
  // Looks in the schema itself, because an empty result from the read would not tell a dropped
  // table from an emptied one.
  EXPECT_EQ(text("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                 "'legacy_card_reversal_exclusions'"),
            "0");
  EXPECT_TRUE(legacy_exclusion_keys(store_)->empty());
}

}  // namespace
}  // namespace velmor
