/*
 * Checks the upkeep of a review database: scrubbing rows that no card of the deck uses, vacuuming,
 * and copying the database to a backup file. Most tests plant one shared history that mixes live,
 * removed and changed cards, run an operation and compare the rows of the review tables as text.
 * The deck, its parent keys and its active keys describe the same cards and have to be changed
 * together with that history. Failure tests compare rows or file bytes before and after, to show
 * that nothing was half done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/study_item.hpp"
#include "store/store.hpp"
#include "store/verify.hpp"
#include "store_fixture.hpp"

namespace velmor {
namespace {

// Every row of every review table, one text per row, in a fixed order.
constexpr std::string_view kAllRowsSql =
    "SELECT 'event ' || id || ' ' || datum_key FROM review_events UNION ALL "
    "SELECT 'schedule ' || datum_key FROM card_schedules UNION ALL "
    "SELECT 'state ' || datum_key || ' ' || state_type || ' ' || "
    "IFNULL(ended_at_unix_seconds, 'NULL') FROM card_states UNION ALL "
    "SELECT 'reversal ' || datum_key || ' ' || created_by || ' ' || "
    "IFNULL(bulk_batch_id, 'NULL') FROM card_reversals UNION ALL "
    "SELECT 'batch ' || id FROM card_reversal_batches UNION ALL "
    "SELECT 'pass ' || id FROM review_passes UNION ALL "
    "SELECT 'item ' || pass_id || ' ' || review_event_id FROM review_pass_items "
    "ORDER BY 1";

// The constants here build on one another: the live key is computed from this card, and the deck
// and key sets use both. Within one source file such objects are initialized in order of
// definition, so the order must be kept.
const DeckCard kCardWithoutId{std::nullopt, "sin id", "without id", false};
const std::string kLiveContentKey = datum_key_of(kCardWithoutId);
const std::string kDeadContentKey = "fnv1a64:00000000deadbeef";

// A deck of cards 1, 2 and 4 and one card without id. Card 1 and card 4 have reverse sides;
// card 2 lost its reverse side, card 3 was removed, and a card without id changed its text.
// Pass 1 answered only kept sides, pass 2 mixed card 1 with the removed card 3, pass 3 has no
// items, and pass 4 answered the lost reverse side of card 2.
std::string realistic_history() {
  // An event's id is its position plus one, and the pass items below refer to these ids: event 6
  // is the removed card:3 and event 7 the lost card:2:reverse. Inserting a key in the middle
  // shifts the ids after it.
  const std::string events[] = {
      "card:1", "card:1:reverse", "card:4",        "card:1",        "card:1",
      "card:3", "card:2:reverse", kLiveContentKey, kDeadContentKey, "card:3"};
  std::string sql = "INSERT INTO review_events VALUES ";
  for (std::size_t i = 0; i < std::size(events); ++i) {
    sql += (i ? ", (" : "(") + std::to_string(i + 1) + ", '" + events[i] + "', " +
           std::to_string(100 + i) + ", 2, 3)";
  }
  sql += ";";
  // Eight schedules, of which card:2:reverse, card:3 and the dead content key belong to no active
  // side.
  for (const std::string& key :
       {std::string("card:1"), std::string("card:1:reverse"), std::string("card:2"),
        std::string("card:2:reverse"), std::string("card:3"), std::string("card:4"),
        kLiveContentKey, kDeadContentKey}) {
    sql += "INSERT INTO card_schedules VALUES ('" + key +
           "', 'review', 900, 3.5, 5, 1, 3, 259200, 2, 0, 200, 4);";
  }
  // The states cover different reasons to go or stay: an ended flag and an ended deferral on live
  // cards, an open flag on the removed card:3, and three marks that still hold. Batch 1 is used by
  // two reversals, batch 2 by none.
  return sql +
         "INSERT INTO card_states VALUES ('card:1', 'flag', 5), ('card:1', 'deferred', "
         "4000000000), ('card:4', 'deferred', 100), ('card:2', 'suspended', NULL), "
         "('card:3', 'flag', NULL), ('card:1:reverse', 'flag', NULL);"
         "INSERT INTO card_reversal_batches VALUES (1, 50), (2, 60);"
         "INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL), "
         "('card:3', 'bulk', 1, 50), ('card:4', 'bulk', 1, 50);"
         "INSERT INTO review_passes VALUES (1, 10, 20, 1, 0, 3, 3, 3), (2, 30, 40, 1, 0, 3, 3, 2), "
         "(3, 50, 60, 0, 1, 0, 0, 0), (4, 70, 80, 1, 0, 1, 1, 1);"
         "INSERT INTO review_pass_items VALUES (1, 1, 1, 0), (1, 2, 2, 0), (1, 3, 3, 0), "
         "(2, 4, 1, 0), (2, 5, 2, 1), (2, 6, 3, 0), (4, 7, 1, 0);"
         "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);"
         "INSERT INTO legacy_card_reversal_exclusions VALUES ('card:2'), ('card:3');";
}

const std::vector<DeckCard> kDeck = {{1, "uno", "one", false},
                                     {2, "dos", "two", false},
                                     kCardWithoutId,
                                     {4, "cuatro", "four", false}};
// Parent keys name cards, active keys name sides. card:2 is in both sets but its reverse side in
// neither, which is what makes the rows of card:2:reverse removable while card:2 keeps its own.
const DatumKeySet kParentKeys = {"card:1", "card:2", "card:4", kLiveContentKey};
const DatumKeySet kActiveKeys = {"card:1", "card:1:reverse", "card:2",
                                 "card:4", "card:4:reverse", kLiveContentKey};

class MaintenanceTest : public testing::ReviewStoreTest {
 protected:
  // The legacy exclusions are not part of this list, as their table exists in some tests only;
  // those that care query it separately.
  std::vector<std::string> all_rows() { return texts(kAllRowsSql); }
};

TEST_F(MaintenanceTest, ScrubRemovesExactlyTheRowsNoCardOfTheDeckUses) {
  plant(realistic_history());
  const auto summary = scrub_review_database(store_, kActiveKeys, kParentKeys);
  ASSERT_TRUE(summary) << display_text(summary.error());

  // Pass 2 goes as a whole because one of its three items answered card:3, pass 3 because it is
  // empty, and pass 4 for card:2:reverse; that makes three passes and 3 + 1 items. The events
  // removed are 6, 7, 9 and 10. Events 4 and 5 stay although their pass is gone, since card:1 is
  // still in the deck.
  EXPECT_EQ(*summary, (ScrubSummary{.passes = 3,
                                    .pass_items = 4,
                                    .review_events = 4,
                                    .card_schedules = 3,
                                    .card_states = 3,
                                    .card_reversals = 1,
                                    .legacy_exclusions = 1,
                                    .reversal_batches = 1}));
  EXPECT_EQ(total_rows(*summary), 20u);
  // Batch 1 survives the loss of its reversal of card:3 because card:4 still refers to it.
  EXPECT_EQ(all_rows(), (std::vector<std::string>{"batch 1",
                                                  "event 1 card:1",
                                                  "event 2 card:1:reverse",
                                                  "event 3 card:4",
                                                  "event 4 card:1",
                                                  "event 5 card:1",
                                                  "event 8 " + kLiveContentKey,
                                                  "item 1 1",
                                                  "item 1 2",
                                                  "item 1 3",
                                                  "pass 1",
                                                  "reversal card:1 manual NULL",
                                                  "reversal card:4 bulk 1",
                                                  "schedule card:1",
                                                  "schedule card:1:reverse",
                                                  "schedule card:2",
                                                  "schedule card:4",
                                                  "schedule " + kLiveContentKey,
                                                  "state card:1 deferred 4000000000",
                                                  "state card:1:reverse flag NULL",
                                                  "state card:2 suspended NULL"}));
  EXPECT_EQ(texts("SELECT datum_key FROM legacy_card_reversal_exclusions"),
            std::vector<std::string>{"card:2"});
  // The scrub also gives freed pages back and leaves no temporary tables on the connection.
  EXPECT_EQ(text("PRAGMA freelist_count"), "0");
  EXPECT_EQ(text("SELECT COUNT(*) FROM sqlite_temp_master"), "0");
  EXPECT_TRUE(verify_review_database(store_, kDeck));
}

// One run has to reach the end state. Rows that become unused through other deletions, such as a
// batch without reversals, must not be left for a second run, so every count is zero here.
TEST_F(MaintenanceTest, ASecondScrubRemovesNothing) {
  plant(realistic_history());
  ASSERT_TRUE(scrub_review_database(store_, kActiveKeys, kParentKeys));
  const auto again = scrub_review_database(store_, kActiveKeys, kParentKeys);
  ASSERT_TRUE(again) << display_text(again.error());
  EXPECT_EQ(*again, ScrubSummary{});
}

TEST_F(MaintenanceTest, AFailingDeleteLeavesEveryRowAndAScrubCanRunAgain) {
  plant(realistic_history());
  // card:2:reverse goes first; the next schedule to go, card:3, is refused.
  plant(
      "CREATE TRIGGER refuse_second_schedule BEFORE DELETE ON card_schedules "
      "WHEN OLD.datum_key = 'card:3' BEGIN SELECT RAISE(ABORT, 'schedule refused'); END;");
  // The snapshot covers passes, events and the other tables too, so it shows that deletions made
  // before the refused one are rolled back with it.
  const std::vector<std::string> before = all_rows();
  const auto failed = scrub_review_database(store_, kActiveKeys, kParentKeys);
  ASSERT_FALSE(failed);
  EXPECT_EQ(display_text(failed.error()), "review database error: schedule refused");
  EXPECT_EQ(all_rows(), before);
  EXPECT_EQ(texts("SELECT datum_key FROM legacy_card_reversal_exclusions ORDER BY 1"),
            (std::vector<std::string>{"card:2", "card:3"}));

  plant("DROP TRIGGER refuse_second_schedule;");
  const auto retried = scrub_review_database(store_, kActiveKeys, kParentKeys);
  ASSERT_TRUE(retried) << display_text(retried.error());
  // The same 20 rows as in an undisturbed scrub, so the failed attempt neither removed anything
  // for good nor left something behind that blocks the next one.
  EXPECT_EQ(total_rows(*retried), 20u);
}

// Empty sets mean that no key is in use, not that the filter is off, so everything planted goes.
// Dropping the legacy table first shows that a database without it can be scrubbed and reports 0
// exclusions.
TEST_F(MaintenanceTest, EmptyKeySetsRemoveAllReviewDataAndAllReversals) {
  plant(realistic_history() + "DROP TABLE legacy_card_reversal_exclusions;");
  const auto summary = scrub_review_database(store_, {}, {});
  ASSERT_TRUE(summary) << display_text(summary.error());
  EXPECT_EQ(*summary, (ScrubSummary{.passes = 4,
                                    .pass_items = 7,
                                    .review_events = 10,
                                    .card_schedules = 8,
                                    .card_states = 6,
                                    .card_reversals = 3,
                                    .legacy_exclusions = 0,
                                    .reversal_batches = 2}));
  EXPECT_TRUE(all_rows().empty());
}

TEST_F(MaintenanceTest, VacuumLeavesNoFreePages) {
  // Inserting 5000 events and deleting them again leaves pages on SQLite's free list. The check
  // for a non-zero count proves this, as otherwise a zero after the vacuum would say nothing.
  plant(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
      "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
      "recall_feedback) SELECT 'card:' || i, i, 2, 3 FROM n; DELETE FROM review_events;");
  ASSERT_NE(text("PRAGMA freelist_count"), "0");
  ASSERT_TRUE(vacuum_review_database(store_));
  EXPECT_EQ(text("PRAGMA freelist_count"), "0");
}

// The vacuum changes a setting of the store's own connection while it runs: it is put back, a
// temporary table of the connection outlives the vacuum, and a vacuum that cannot run reports
// SQLite's own reason.
TEST_F(MaintenanceTest, AVacuumLeavesTheConnectionAsItFoundIt) {
  // Reads the setting through the store's own connection, because it belongs to the connection and
  // not to the file. The fallback -1 is no valid value, so a missing row cannot pass for the
  // default 0.
  const auto temp_store = [&] {
    return first_row(store_, "PRAGMA temp_store", {},
                     [](const sqlite::Statement& row) { return lift(row.read_int64(0)); })
        .value()
        .value_or(-1);
  };
  plant(realistic_history());
  ASSERT_TRUE(vacuum_review_database(store_));
  EXPECT_EQ(temp_store(), 0);
  // SQLite drops a connection's temporary tables when temp_store is changed, so this table would
  // be lost if the next vacuum switched the setting carelessly. The insert and count further down
  // prove that it is still there.
  ASSERT_TRUE(execute(store_, "CREATE TEMP TABLE kept (x)"));
  ASSERT_TRUE(vacuum_review_database(store_));
  // Leaves a transaction open on purpose, since SQLite refuses VACUUM inside one.
  ASSERT_TRUE(execute_batch(store_, "BEGIN; INSERT INTO kept VALUES (1)"));
  const auto refused = vacuum_review_database(store_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(display_text(refused.error()),
            "review database error: cannot VACUUM from within a transaction");
  // The setting has to be right after a failed vacuum too, not just after a successful one. The
  // commit then shows that the caller's transaction was left open, and the count of 1 that its
  // insert was kept.
  EXPECT_EQ(temp_store(), 0);
  EXPECT_TRUE(store_.connection().commit());
  EXPECT_EQ(first_row(store_, "SELECT COUNT(*) FROM kept", {},
                      [](const sqlite::Statement& row) { return lift(row.read_int64(0)); })
                .value(),
            1);
}

TEST_F(MaintenanceTest, ABackupCopyOpensAsAReviewDatabaseWithTheSameRows) {
  plant(realistic_history());
  const std::filesystem::path fresh = dir_ / "backups" / "fresh.sqlite3";
  const std::filesystem::path empty = dir_ / "backups" / "empty.sqlite3";
  std::filesystem::create_directory(dir_ / "backups");
  testing::write_file(empty, "");
  // A target may be missing or exist with zero length; both count as free. The directory is
  // created beforehand by the test.
  for (const std::filesystem::path& target : {fresh, empty}) {
    const auto copied = backup_review_database_to(store_, target);
    ASSERT_TRUE(copied) << target << ": " << display_text(copied.error());
    // Opening the copy as a store and verifying it against the deck tests more than equal rows:
    // the copy must be usable in place of the original.
    auto copy = open_review_store(target);
    ASSERT_TRUE(copy) << display_text(copy.error());
    EXPECT_TRUE(verify_review_database(*copy, kDeck));
    EXPECT_EQ(texts_in(target, kAllRowsSql), all_rows()) << target;
  }
}

TEST_F(MaintenanceTest, ABackupOntoAFileWithContentFailsWithoutTouchingIt) {
  const std::filesystem::path earlier_copy = dir_ / "earlier.sqlite3";
  ASSERT_TRUE(backup_review_database_to(store_, earlier_copy));
  const std::filesystem::path other_file = dir_ / "notes.txt";
  testing::write_file(other_file, "not a database");
  // A target with content is refused whether or not it is a database, and the two cases differ in
  // their error text. The earlier copy is a valid backup, so even replacing one backup with
  // another is not allowed.
  const std::pair<std::filesystem::path, std::string_view> cases[] = {
      {earlier_copy, "review database error: output file already exists"},
      {other_file, "review database error: file is not a database"},
  };
  for (const auto& [target, failure] : cases) {
    // Read anew for each target, as the bytes have to be the same after the refusal.
    const std::string before = testing::read_file(target);
    const auto copied = backup_review_database_to(store_, target);
    ASSERT_FALSE(copied) << target;
    EXPECT_EQ(display_text(copied.error()), failure);
    EXPECT_EQ(testing::read_file(target), before) << target;
  }
}

// The text in failure is the start of the message; what follows it in the UTF-8 case is not
// compared.
struct RefusedTargetCase {
  std::string_view name;
  std::string file_name;
  std::string_view failure;
};

// The explicit length 14 keeps the NUL inside the name: 4 letters, the NUL, x and the 8 characters
// of .sqlite3. Without it the string would end at "copy" and name an ordinary file.
const RefusedTargetCase kRefusedTargets[] = {
    {"invalid UTF-8", "copy-\xff\xfe.sqlite3",
     "review database error: backup path is not valid UTF-8: "},
    {"NUL character", std::string("copy\0x.sqlite3", 14),
     "review database error: backup path holds a NUL character"},
};

TEST_F(MaintenanceTest, ABackupTargetThatIsNotUtf8TextIsRefusedBeforeAnythingIsWritten) {
  for (const RefusedTargetCase& c : kRefusedTargets) {
    const auto copied = backup_review_database_to(store_, dir_ / c.file_name);
    ASSERT_FALSE(copied) << c.name;
    EXPECT_TRUE(display_text(copied.error()).starts_with(c.failure))
        << c.name << ": " << display_text(copied.error());
  }
  // An empty target path must fail as well.
  EXPECT_FALSE(backup_review_database_to(store_, ""));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    files.push_back(entry.path().filename().native());
  }
  // The store's own file is the sole entry, so no refused target left a file behind, not even one
  // under a name cut off at the NUL.
  EXPECT_EQ(files, std::vector<std::string>{"deck.reviews.sqlite3"});
}

}  // namespace
}  // namespace velmor
