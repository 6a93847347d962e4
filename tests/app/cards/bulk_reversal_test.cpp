/*
 * Exercises marking all eligible cards reversible as one batch and undoing such batches, against a
 * real deck file and database. The tests run an operation on the open state, then compare the
 * reversal rows, the status message, the counts or the shown keys. Refusals come from tables of
 * cases, each run on a freshly opened deck and checked to leave deck, database and state
 * unchanged.
 */
#include "app/cards/bulk_reversal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"

namespace velmor {
namespace {

using testing::numbered_cards;
using testing::RefusalCase;
using testing::Rows;
using Keys = std::vector<DatumKey>;

class BulkReversalTest : public testing::CardOperationsTest {
 protected:
  // Gives each row as key, origin and batch, with "-" where the batch is NULL, as in
  // "card:6|manual|-".
  Rows reversals() const {
    return rows(
        "SELECT datum_key, created_by, coalesce(bulk_batch_id, '-') FROM card_reversals "
        "ORDER BY 1");
  }
};

// Of the seven cards only card 7 qualifies: 1 and 2 share a response once trailing whitespace is
// dropped, 3 and 4 once their line ends are alike, 5 is marked non-reversible and 6 already has a
// reversal.
TEST_F(BulkReversalTest, OnlyUnmarkedUnreversedCardsWithAUniqueNormalisedResponseQualify) {
  std::vector<DeckCard> cards = numbered_cards(7);
  cards[0].response = "same";
  cards[1].response = "same \t";  // shares card 1's normalised response
  cards[2].response = "two\r\nlines";
  cards[3].response = "two\nlines";  // shares card 3's
  cards[4].non_reversible = true;    // unique, but marked
  open_deck(cards);
  sql("INSERT INTO card_reversals VALUES ('card:6', 'manual', NULL, NULL)");
  EXPECT_EQ(count_bulk_reversal_candidates(state()).value(), 1u);
  ASSERT_EQ(make_eligible_cards_reversible(state()).value(), 1u);
  EXPECT_EQ(reversals(), (Rows{"card:6|manual|-", "card:7|bulk|1"}));
  EXPECT_EQ(state().status_message, "Marked 1 card reversible.");
  EXPECT_EQ(count_bulk_reversal_candidates(state()).value(), 0u);
  ASSERT_EQ(revert_last_bulk_reversal(state()).value(), 1u);
  // The undo removes the rows of the batch alone, so the manual reversal of card 6 stays.
  EXPECT_EQ(reversals(), Rows{"card:6|manual|-"});
  EXPECT_EQ(state().status_message, "Removed 1 reverse card from the last bulk reversal.");
}

TEST_F(BulkReversalTest, UndosWalkTheBatchesBackNewestFirst) {
  open_deck(numbered_cards(2));
  ASSERT_EQ(make_eligible_cards_reversible(state()).value(), 2u);
  EXPECT_EQ(state().status_message, "Marked 2 cards reversible.");
  EXPECT_EQ(shown_keys(), (Keys{"card:1", "card:1:reverse", "card:2", "card:2:reverse"}));
  // The card is given no id and becomes card 3, as the keys shown after the undos confirm.
  ASSERT_TRUE(add_card_to_deck(state(), DeckCard{std::nullopt, "Q3", "A3", false}));
  // Cards 1 and 2 are reversed already, so the second batch holds card 3 alone.
  ASSERT_EQ(make_eligible_cards_reversible(state()).value(), 1u);
  EXPECT_EQ(count_last_bulk_reversal(state()).value(), 1u);

  ASSERT_EQ(revert_last_bulk_reversal(state()).value(), 1u);
  EXPECT_EQ(reversals(), (Rows{"card:1|bulk|1", "card:2|bulk|1"}));
  EXPECT_EQ(count_last_bulk_reversal(state()).value(), 2u);
  ASSERT_EQ(revert_last_bulk_reversal(state()).value(), 2u);
  EXPECT_EQ(state().status_message, "Removed 2 reverse cards from the last bulk reversal.");
  EXPECT_TRUE(reversals().empty());
  EXPECT_EQ(shown_keys(), (Keys{"card:1", "card:2", "card:3"}));
  // Both batch rows still exist here, so the count follows the reversals left in a batch and not
  // the batches themselves.
  EXPECT_EQ(count_last_bulk_reversal(state()).value(), 0u);
  expect_refusal(revert_last_bulk_reversal, "There is no bulk reversal to undo.", "third undo");
  // The batch rows stay until a scrub.
  EXPECT_EQ(rows("SELECT count(*) FROM card_reversal_batches"), Rows{"2"});
}

TEST_F(BulkReversalTest, ReverseSidesRemovedOneByOneLeaveTheBatch) {
  open_deck(numbered_cards(5));
  ASSERT_EQ(make_eligible_cards_reversible(state()).value(), 5u);
  for (const char* key : {"card:2:reverse", "card:4:reverse"}) {
    // With the reverse side selected, the flip removes that card's reversal; two of the five go
    // this way, which leaves 3 for the undo.
    state().selected_key = key;
    ASSERT_TRUE(flip_selected_card_reversal(state()).has_value()) << key;
  }
  EXPECT_EQ(count_last_bulk_reversal(state()).value(), 3u);
  EXPECT_EQ(revert_last_bulk_reversal(state()).value(), 3u);
  EXPECT_EQ(state().status_message, "Removed 3 reverse cards from the last bulk reversal.");
}

TEST_F(BulkReversalTest, TheDatabaseIsCopiedFirstUnlessItsBackupsAreOff) {
  for (const auto policy : {ReviewDbBackupPolicy::Off, ReviewDbBackupPolicy::OnSessionStart}) {
    // Empties the folder, so that a copy made in one turn can't be found in the next.
    reset_files();
    open_deck(numbered_cards(2));
    // open_deck() starts with database backups off, so the policy under test is set on the open
    // state.
    state().settings.review_db_backup_policy = policy;
    ASSERT_TRUE(make_eligible_cards_reversible(state()).has_value());
    ASSERT_TRUE(revert_last_bulk_reversal(state()).has_value());
    // The index file is taken as the sign of a copy; with the policy Off neither operation may
    // leave one.
    const bool copied = std::filesystem::exists(backups_dir() / "review-db-index.txt");
    EXPECT_EQ(copied, policy == ReviewDbBackupPolicy::OnSessionStart);
  }
}

TEST_F(BulkReversalTest, RefusalsChangeNothing) {
  const std::string backup_failed = "Could not back up review database " + db_.string() + " to ";
  // Turns database backups on and puts a plain file where their folder would be, so that the copy
  // fails. Both tables use it.
  const auto block_database_backups = [this] {
    state().settings.review_db_backup_policy = ReviewDbBackupPolicy::OnSessionStart;
    std::filesystem::create_directories(dir_ / "exe");
    testing::write_file(backups_dir(), "");
  };
  // The lambdas look up state() only when they are run, so each acts on the state opened in its
  // own turn and not on one that reset_files() has closed.
  const RefusalCase make_cases[] = {
      {"during a pass", [this] { start_pass({0}); },
       "Card modifications are only allowed before a cycle starts."},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       "review database error: "},
      {"backup fails", block_database_backups, backup_failed},
      {"insertion fails", [this] { make_fail("BEFORE INSERT ON card_reversals", "no batch"); },
       "review database error: no batch"},
  };
  for (const RefusalCase& c : make_cases) {
    reset_files();
    open_deck(numbered_cards(3));
    c.arrange();
    // The snapshot is taken after arrange(), so planted rows count as the starting point. It
    // covers card_reversal_batches too, so a batch row left by a failed insertion would show.
    expect_refusal(make_eligible_cards_reversible, c.expected, c.what);
  }
  const RefusalCase undo_cases[] = {
      {"during a pass", [this] { start_pass({0}); },
       "Card modifications are only allowed before a cycle starts."},
      {"backup fails", block_database_backups, backup_failed},
      {"deletion fails", [this] { make_fail("BEFORE DELETE ON card_reversals", "kept"); },
       "review database error: kept"},
  };
  for (const RefusalCase& c : undo_cases) {
    reset_files();
    open_deck(numbered_cards(3));
    // The batch must exist before arrange(): the undo needs something to remove, and a started
    // pass or a blocked backup would make this step fail as well.
    ASSERT_TRUE(make_eligible_cards_reversible(state()).has_value());
    c.arrange();
    expect_refusal(revert_last_bulk_reversal, c.expected, c.what);
  }
}

}  // namespace
}  // namespace velmor
