/*
 * Runs the deck properties save, the scrub of dormant review data and the reclaiming of database
 * space against a real deck file and a real SQLite database. A test opens a deck through the
 * fixture, puts rows straight into the database with `sql`, calls one operation and then compares
 * file bytes, table rows, the count returned and the status message. Faults are arranged after the
 * deck is open, so that they meet the operation under test and not the open. The counts of a scrub
 * add up rows from several tables, so a new kind of dormant row changes the numbers expected here.
 */
#include "app/cards/deck_maintenance.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"

namespace velmor {
namespace {

using testing::kTestNow;
using testing::numbered_cards;
using testing::RefusalCase;
using testing::Rows;

// Deck properties, scrub and reclaim refuse with this same text while a pass runs.
constexpr std::string_view kPassRunning =
    "Card modifications are only allowed before a cycle starts.";

class DeckMaintenanceTest : public testing::CardOperationsTest {};

TEST_F(DeckMaintenanceTest, DeckPropertiesAreWrittenUnderTheVersionHeader) {
  // The file has no version header, but its card carries the id 1 in its closing line `=1=`; the
  // save below has to add the header and keep that id.
  open_text("Q1\n---\nA1\n=1=\n");
  state().selected_key = "card:1";
  const ReadyRows rows_before = *state().visible_rows.read();
  // Empty values are still fields: the four keys must be written and read back with empty text,
  // not dropped.
  const DeckMetadata empty_fields{{"author", ""}, {"description", ""}, {"title", ""}, {"url", ""}};
  ASSERT_TRUE(save_deck_metadata(state(), empty_fields).has_value());
  EXPECT_TRUE(deck_bytes().starts_with("deck_version=2\n")) << deck_bytes();
  const Deck read_back = parse_deck_text(deck_bytes()).value();
  EXPECT_EQ(read_back.metadata, empty_fields);
  EXPECT_EQ(read_back.cards, state().cards);
  EXPECT_EQ(state().metadata, empty_fields);
  EXPECT_EQ(state().deck_version, DeckVersion::V2);
  EXPECT_EQ(state().status_message, "Deck properties saved.");
  EXPECT_EQ(state().selected_key, "card:1");
  EXPECT_EQ(*state().visible_rows.read(), rows_before);

  // A save replaces the whole set of fields, so the author and description of the first save are
  // gone. Both values hold `=` themselves, which must stay part of the value when the line is read
  // back.
  const DeckMetadata titled{{"title", "Capitals = cities"}, {"url", "https://x.example/?a=b"}};
  ASSERT_TRUE(save_deck_metadata(state(), titled).has_value());
  EXPECT_EQ(parse_deck_text(deck_bytes()).value().metadata, titled);
}

// The writer puts keys and values in the file as they stand, so anything the reader would take
// apart or refuse is stopped before the file is touched.
TEST_F(DeckMaintenanceTest, MetadataTheDeckFileCannotHoldIsRefusedBeforeWriting) {
  // The first value would, written as it stands, go on after its line break with the text of a
  // whole card.
  const struct {
    DeckMetadata metadata;
    std::string source;
  } refused[] = {
      {{{"title", "A\n:::\n\nQ\n---\nA\n==="}}, "metadata value of `title` contains a line break"},
      {{{"author", "a\rb"}}, "metadata value of `author` contains a line break"},
      {{{"", "x"}}, "metadata key is empty"},
      {{{"Title", "x"}}, "metadata key `Title` may hold only 0-9, a-z and `_`"},
      {{{"deck_version", "2"}}, "metadata key `deck_version` is reserved for the deck version"},
  };
  // Each case gets fresh files and a fresh state, so a refusal can't be the result of the case
  // before it.
  for (const auto& c : refused) {
    reset_files();
    open_deck(numbered_cards(2));
    expect_refusal([&](AppState& s) { return save_deck_metadata(s, c.metadata); },
                   "Could not save deck: " + c.source, c.source);
  }
  // These hold good metadata and fail for outside reasons. A failed backup gives the same message
  // as a failed replacement of the deck, as both belong to the write.
  const RefusalCase cases[] = {
      {"during a pass", [this] { start_pass({0}); }, std::string(kPassRunning)},
      {"backup fails", [this] { block_deck_backups(); }, deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, deck_write_failure()},
  };
  for (const RefusalCase& c : cases) {
    reset_files();
    open_deck(numbered_cards(2));
    c.arrange();
    expect_refusal(
        [](AppState& s) {
          return save_deck_metadata(s, {{"title", "T"}});
        },
        c.expected, c.what);
  }
}

TEST_F(DeckMaintenanceTest, AScrubWithNothingDormantRemovesOnlyEndedMarksAndEmptyBatches) {
  open_deck(numbered_cards(2));
  // The count is zero on a fresh deck, and the message uses the plural for it.
  EXPECT_EQ(scrub_dormant_review_data(state()).value(), 0u);
  EXPECT_EQ(state().status_message, "Scrubbed review database and removed 0 dormant rows.");
  const std::string tomorrow = std::to_string(kTestNow + 86'400);
  // The third column is the time a mark ends, with NULL for no end. The flag and the deferral of
  // card 1 ended at 100 and batch 7 has no reversals, which makes the three rows removed; card 2
  // keeps a suspension without end and a deferral until tomorrow.
  sql("INSERT INTO card_states VALUES ('card:1', 'flag', 100), ('card:2', 'suspended', NULL), "
      "('card:2', 'deferred', " +
      tomorrow + "), ('card:1', 'deferred', 100); INSERT INTO card_reversal_batches VALUES (7, 5)");
  EXPECT_EQ(scrub_dormant_review_data(state()).value(), 3u);
  EXPECT_EQ(state().status_message, "Scrubbed review database and removed 3 dormant rows.");
  EXPECT_EQ(rows("SELECT datum_key, state_type FROM card_states ORDER BY 1, 2"),
            (Rows{"card:2|deferred", "card:2|suspended"}));
  EXPECT_TRUE(rows("SELECT * FROM card_reversal_batches").empty());
  // One ended mark alone, to get the singular "row" in the message.
  sql("INSERT INTO card_states VALUES ('card:1', 'flag', 100)");
  EXPECT_EQ(scrub_dormant_review_data(state()).value(), 1u);
  EXPECT_EQ(state().status_message, "Scrubbed review database and removed 1 dormant row.");
}

TEST_F(DeckMaintenanceTest, AScrubAfterARemovalDeletesBothSidesHistoryAndFreesTheId) {
  open_deck(numbered_cards(3));
  // Pass 1 mixes an answer of card 3 (event 1) with one of card 1 (event 3), while pass 2 holds
  // just event 4 of card 2. Removing card 3 must therefore take pass 1 whole and leave pass 2
  // alone.
  sql("INSERT INTO card_reversals VALUES ('card:3', 'manual', NULL, NULL);"
      "INSERT INTO review_events VALUES (1, 'card:3', 10, 0, 3), (2, 'card:3:reverse', 11, 0, 3),"
      " (3, 'card:1', 12, 0, 3), (4, 'card:2', 13, 0, 3);"
      "INSERT INTO card_schedules VALUES ('card:3:reverse', 'new', 0, 0, 0, 0, 0, 0, 0, 0, NULL, "
      "NULL);"
      "INSERT INTO card_states VALUES ('card:3', 'flag', NULL);"
      "INSERT INTO review_passes VALUES (1, 10, 20, 0, 0, 2, 2, 2), (2, 12, 20, 0, 0, 1, 1, 1);"
      "INSERT INTO review_pass_items VALUES (1, 1, 1, 0), (1, 3, 2, 0), (2, 4, 1, 0)");
  state().selected_key = "card:3";
  ASSERT_TRUE(remove_selected_card_from_deck(state()).has_value());
  // Dormant, not deleted: the id stays taken.
  EXPECT_EQ(rows("SELECT count(*) FROM review_events"), Rows{"4"});
  const auto removed = scrub_dormant_review_data(state());
  ASSERT_TRUE(removed.has_value()) << removed.error();
  // Two events, a schedule, a state, a reversal, one pass and its two items.
  EXPECT_EQ(*removed, 8u);
  // The active card's answer in the deleted pass stays.
  EXPECT_EQ(rows("SELECT id FROM review_events ORDER BY 1"), (Rows{"3", "4"}));
  EXPECT_TRUE(rows("SELECT * FROM card_schedules").empty());
  EXPECT_TRUE(rows("SELECT * FROM card_states").empty());
  EXPECT_TRUE(rows("SELECT * FROM card_reversals").empty());
  EXPECT_EQ(rows("SELECT id FROM review_passes"), Rows{"2"});
  // The new card asks for no id of its own. With the history of card 3 gone, 3 is free again and
  // is the next one after the remaining 1 and 2.
  ASSERT_TRUE(add_card_to_deck(state(), DeckCard{std::nullopt, "new", "fresh", false}));
  EXPECT_EQ(state().cards.back().id, 3u);
}

TEST_F(DeckMaintenanceTest, AScrubAfterAnUndoneBulkReversalDeletesTheReverseSidesHistory) {
  open_deck(numbered_cards(2));
  ASSERT_TRUE(make_eligible_cards_reversible(state()).has_value());
  // After the undo card 1 has no reverse side, so event 1 is dormant while event 2, on the card's
  // own side, is not.
  sql("INSERT INTO review_events VALUES (1, 'card:1:reverse', 10, 0, 3), "
      "(2, 'card:1', 11, 0, 3)");
  ASSERT_TRUE(revert_last_bulk_reversal(state()).has_value());
  // One event of the reverse side and the batch that the undo left empty.
  EXPECT_EQ(scrub_dormant_review_data(state()).value(), 2u);
  EXPECT_EQ(rows("SELECT datum_key FROM review_events"), Rows{"card:1"});
  EXPECT_TRUE(rows("SELECT * FROM card_reversal_batches").empty());
}

TEST_F(DeckMaintenanceTest, ADeferralEndingTomorrowOutlivesScrubAndReclaim) {
  open_deck(numbered_cards(2));
  const std::string tomorrow = std::to_string(kTestNow + 86'400);
  // Two marks ended at 5, long before the test's clock, and one deferral that still has a day to
  // run.
  sql("INSERT INTO card_states VALUES ('card:1', 'deferred', " + tomorrow +
      "), ('card:1', 'flag', 5), ('card:2', 'suspended', 5)");
  // Reclaiming space also purges the ended marks first, though it reports no count.
  ASSERT_TRUE(reclaim_database_space(state()).has_value());
  EXPECT_EQ(state().status_message, "Reclaimed review database space.");
  EXPECT_EQ(rows("SELECT datum_key, state_type FROM card_states"), Rows{"card:1|deferred"});
  sql("INSERT INTO card_states VALUES ('card:2', 'suspended', 5)");
  ASSERT_TRUE(scrub_dormant_review_data(state()).has_value());
  EXPECT_EQ(rows("SELECT datum_key, state_type FROM card_states"), Rows{"card:1|deferred"});
  // Neither operation made a backup under the settings used here; the end of the next test turns
  // the backup policy on.
  EXPECT_FALSE(std::filesystem::exists(backups_dir()));
}

TEST_F(DeckMaintenanceTest, ScrubAndReclaimRefusalsChangeNothing) {
  const RefusalCase cases[] = {
      {"during a pass", [this] { start_pass({0}); }, std::string(kPassRunning)},
      {"clock before 1970", [this] { set_clock_before_1970(); },
       "second time provided was later than self"},
      {"purge fails", [this] { make_fail("BEFORE DELETE ON card_states", "no purge"); },
       "review database error: no purge"},
  };
  for (const RefusalCase& c : cases) {
    for (const bool scrub : {true, false}) {
      reset_files();
      open_deck(numbered_cards(2));
      // The ended mark gives the purge a row to delete: a delete trigger in SQLite fires per row,
      // so without it the "purge fails" case would succeed.
      sql("INSERT INTO card_states VALUES ('card:1', 'flag', 5)");
      c.arrange();
      if (scrub) {
        expect_refusal(scrub_dormant_review_data, c.expected, c.what);
      } else {
        expect_refusal(reclaim_database_space, c.expected, c.what);
      }
    }
  }
  reset_files();
  open_deck(numbered_cards(2));
  // The policy is changed after the open, so the scrub is what tries the backup. A plain file
  // standing where the backups folder belongs makes that backup fail.
  state().settings.review_db_backup_policy = ReviewDbBackupPolicy::OnSessionStart;
  std::filesystem::create_directories(dir_ / "exe");
  testing::write_file(backups_dir(), "");
  sql("INSERT INTO card_states VALUES ('card:1', 'flag', 5)");
  expect_refusal(scrub_dormant_review_data,
                 "Could not back up review database " + db_.string() + " to ", "backup fails");
}

TEST_F(DeckMaintenanceTest, StepsDoneBeforeALaterScrubFailureStayDone) {
  open_deck(numbered_cards(2));
  // The deck has cards 1 and 2, so the event of card 9 is dormant. The ended flag is purged in an
  // earlier step than the one that fails.
  sql("INSERT INTO card_states VALUES ('card:1', 'flag', 5);"
      "INSERT INTO review_events VALUES (1, 'card:9', 10, 0, 3);");
  make_fail("BEFORE DELETE ON review_events", "no scrub");
  const std::string status = state().status_message;
  // The purge isn't undone by the later failure: the steps don't share one transaction. The status
  // message stays as it was, since the error goes to the caller.
  EXPECT_EQ(scrub_dormant_review_data(state()).error(), "review database error: no scrub");
  EXPECT_TRUE(rows("SELECT * FROM card_states").empty());
  EXPECT_EQ(rows("SELECT count(*) FROM review_events"), Rows{"1"});
  EXPECT_EQ(state().status_message, status);

  // A check that fails after the scrub: the deletions stay.
  sql("DROP TRIGGER velmor_test_fail;"
      "INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL)");
  // Changed in memory alone: card 1 is now reversible and has the same response as card 2, which
  // the check after the scrub refuses. The call then returns an error although the event of card 9
  // is already deleted.
  state().cards[1].response = state().cards[0].response;
  const auto checked = scrub_dormant_review_data(state());
  ASSERT_FALSE(checked.has_value());
  EXPECT_TRUE(rows("SELECT * FROM review_events").empty());
  EXPECT_EQ(state().status_message, status);
}

}  // namespace
}  // namespace velmor
