/*
 * Drives the switches that act on the selected card (flag, suspension, deferral, reversal and the
 * non-reversible mark) against a deck and a review database made afresh by the fixture. A
 * successful flip is judged by what it leaves behind: the stored rows, the status message, the
 * selected key and the visible rows. Failures are listed as tables of refusal cases, each of which
 * opens a deck, breaks one thing and then expects a given error text. The pass rules differ by
 * switch: the flag works while a pass runs, whereas the other switches are refused.
 */
#include "app/cards/card_switches.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "app/state/ready_rows.hpp"

namespace velmor {
namespace {

using testing::kTestNow;
using testing::numbered_cards;
using testing::RefusalCase;
using testing::Rows;
using Keys = std::vector<DatumKey>;

constexpr std::string_view kPassRunning =
    "Card modifications are only allowed before a cycle starts.";
// The shared beginning of store failures. Cases that expect only this do not spell out the detail
// that follows it, while the foreign lock and reversal deletion tests do.
constexpr std::string_view kStoreError = "review database error: ";

class CardSwitchesTest : public testing::CardOperationsTest {
 protected:
  // Reads the whole table, so a comparison with one expected row also proves that no other card or
  // side got a state. A row reads like "card:1|flag|NULL", where NULL means no end time is set.
  // The ordering keeps comparisons independent of insertion order.
  Rows states() const {
    return rows("SELECT datum_key, state_type, ended_at_unix_seconds FROM card_states ORDER BY 1");
  }

  // Runs one switch through a table of failures. Files are reset for each case because an
  // arrangement such as a failing trigger would otherwise carry over into the next one.
  template <typename Operation>
  void expect_refusals(Operation operation, std::span<const RefusalCase> cases) {
    for (const RefusalCase& c : cases) {
      reset_files();
      open_three();
      // Runs after the deck is open, so it breaks a store that is already in use. An arrangement
      // may also reset the files and open a deck of its own, which then replaces the three cards.
      c.arrange();
      expect_refusal(operation, c.expected, c.what);
    }
  }
};

// Switching off keeps the row and sets its end to the current time. A flag or suspension goes on
// with a NULL end, but a deferral already has one: it goes on ending at kTestNow + 86,400 seconds,
// one day ahead, and going off pulls that end back to kTestNow.
TEST_F(CardSwitchesTest, EachCardStateSwitchGoesOnThenOffUnderTheItemsOwnKey) {
  const struct {
    const char* what;
    std::expected<void, std::string> (*flip)(AppState&);
    std::string on_row;
    std::string on_status;
    std::string off_row;
    std::string off_status;
  } cases[] = {
      {"flag", flip_selected_card_flag, "flag|NULL", "Card flagged.",
       "flag|" + std::to_string(kTestNow), "Card unflagged."},
      {"suspension", flip_selected_card_suspension, "suspended|NULL",
       "Card suspended. It will not appear in review.", "suspended|" + std::to_string(kTestNow),
       "Card unsuspended. It can appear in review again."},
      {"deferral", flip_selected_card_deferral, "deferred|" + std::to_string(kTestNow + 86'400),
       "Card deferred until tomorrow.", "deferred|" + std::to_string(kTestNow),
       "Card deferral cleared."},
  };
  for (const auto& c : cases) {
    // The reverse side has a key of its own, so its state must be stored under "card:1:reverse"
    // and leave the parent "card:1" without a row, and the other way round.
    for (const std::string key : {"card:1:reverse", "card:1"}) {
      reset_files();
      open_three();
      state().selected_key = key;
      ASSERT_TRUE(c.flip(state()).has_value()) << c.what;
      EXPECT_EQ(states(), Rows{key + "|" + c.on_row}) << c.what << " " << key;
      EXPECT_EQ(state().status_message, c.on_status) << c.what;
      EXPECT_EQ(state().selected_key, key) << c.what;
      ASSERT_TRUE(c.flip(state()).has_value()) << c.what;
      EXPECT_EQ(states(), Rows{key + "|" + c.off_row}) << c.what << " " << key;
      EXPECT_EQ(state().status_message, c.off_status) << c.what;
    }
  }
}

// The filter is assigned directly and the rows are looked at only after a flip, so it is the flip
// that has to bring them in line with the new filter. In the last step the suspension ends while
// the Suspended filter is set, which must leave the list empty.
TEST_F(CardSwitchesTest, TheSwitchesRebuildTheRows) {
  open_three();
  state().ready_card_filter = ReadyCardFilter::Flagged;
  ASSERT_TRUE(flip_selected_card_flag(state()).has_value());
  EXPECT_EQ(shown_keys(), Keys{"card:2"});
  state().ready_card_filter = ReadyCardFilter::All;
  ASSERT_TRUE(flip_selected_card_suspension(state()).has_value());
  state().ready_card_filter = ReadyCardFilter::Suspended;
  ASSERT_TRUE(flip_selected_card_suspension(state()).has_value());
  EXPECT_TRUE(shown_keys().empty());
}

// The state keeps what it read of the database between operations: after each switch, under
// every filter, its rows equal those read afresh.
TEST_F(CardSwitchesTest, AfterEverySwitchTheRowsEqualAFreshRead) {
  using Flip = std::expected<void, std::string> (*)(AppState&);
  const Flip flips[] = {flip_selected_card_flag, flip_selected_card_suspension,
                        flip_selected_card_deferral, flip_selected_card_reversal,
                        flip_selected_card_non_reversible};
  open_three();
  // The second round meets the states left by the first, so card:2, flagged in round one, is
  // unflagged in round two. Both directions are thus compared with a fresh read.
  for (int round = 0; round < 2; ++round) {
    for (const Flip flip : flips) {
      for (const char* key : {"card:2", "card:1:reverse", "card:3"}) {
        // The filter loop below ends on the last filter, which could hide the next key, so the
        // full list is chosen again before a card is selected.
        state().ready_card_filter = ReadyCardFilter::All;
        state().selected_key = key;
        if (!flip(state())) {
          continue;  // a refused switch, such as the reversal of a marked card
        }
        for (std::uint8_t kind = 0; kind < kReadyCardFilterCount; ++kind) {
          state().ready_card_filter = static_cast<ReadyCardFilter>(kind);
          const std::vector<StudyItem> items = load_study_items(state()).value();
          EXPECT_EQ(compute_visible_rows(state()),
                    compute_visible_rows_from_store(state(), items, true))
              << "filter " << int(kind) << " after a switch on " << key;
        }
      }
    }
  }
}

// During a pass the flag goes to the card in hand, not to the selected one: item 3, counted from
// zero, is card:3, while the selection stays on card:2. The Flagged filter gives the row check its
// force, since a rebuild under it would list the newly flagged card.
TEST_F(CardSwitchesTest, InAPassTheFlagMarksTheCardInHandAndLeavesTheRows) {
  open_three();
  state().ready_card_filter = ReadyCardFilter::Flagged;
  // Items: card:1, card:1:reverse, card:2, card:3.
  start_pass({3}, false);
  const ReadyRows rows_before = *state().visible_rows.read();
  ASSERT_TRUE(flip_selected_card_flag(state()).has_value());
  EXPECT_EQ(states(), Rows{"card:3|flag|NULL"});
  EXPECT_EQ(*state().visible_rows.read(), rows_before);
  EXPECT_EQ(state().selected_key, "card:2");
  EXPECT_NE(state().session, nullptr);
}

TEST_F(CardSwitchesTest, FlagRefusals) {
  // There is no case for a running pass, because the flag is allowed then. Index 9 lies beyond the
  // four items, 0 to 3, so that pass has no card in hand.
  const RefusalCase cases[] = {
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       std::string(kStoreError)},
      {"nothing selected", [this] { state().selected_key.reset(); },
       "There is no selected card to edit."},
      {"no card in hand", [this] { start_pass({9}); }, "There is no selected card to edit."},
      {"flags unreadable", [this] { plant_blob_key("card_states"); }, std::string(kStoreError)},
      {"write fails", [this] { make_fail("BEFORE INSERT ON card_states", "no flags"); },
       std::string(kStoreError)},
  };
  expect_refusals(flip_selected_card_flag, cases);
}

TEST_F(CardSwitchesTest, SuspensionAndDeferralRefusals) {
  const RefusalCase common[] = {
      {"during a pass", [this] { start_pass({0}); }, std::string(kPassRunning)},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       std::string(kStoreError)},
      {"nothing selected", [this] { state().selected_key.reset(); },
       "There is no selected card to edit."},
      {"states unreadable", [this] { plant_blob_key("card_states"); }, std::string(kStoreError)},
      {"write fails", [this] { make_fail("BEFORE INSERT ON card_states", "no states"); },
       std::string(kStoreError)},
  };
  expect_refusals(flip_selected_card_suspension, common);
  expect_refusals(flip_selected_card_deferral, common);
  // Only the deferral is tried with this clock. From a fresh deck a suspension goes on with a NULL
  // end, while a deferral has to work out its end from the current time.
  const RefusalCase clock[] = {
      {"clock before 1970", [this] { set_clock_before_1970(); },
       "second time provided was later than self"},
  };
  expect_refusals(flip_selected_card_deferral, clock);
}

// The deck opens with card:1 already reversed and card:2 selected, so the first flip adds a
// reversal and the second removes it again without touching card:1.
TEST_F(CardSwitchesTest, TheReversalSwitch) {
  open_three();
  ASSERT_TRUE(flip_selected_card_reversal(state()).has_value());
  // The extra parentheses around the expected rows are needed: the preprocessor does not treat
  // braces as grouping, so the comma inside them would split the macro's arguments.
  EXPECT_EQ(rows("SELECT datum_key, created_by FROM card_reversals ORDER BY 1"),
            (Rows{"card:1|manual", "card:2|manual"}));
  EXPECT_EQ(state().status_message, "Card marked reversible.");
  EXPECT_EQ(shown_keys(), (Keys{"card:1", "card:1:reverse", "card:2", "card:2:reverse", "card:3"}));

  ASSERT_TRUE(flip_selected_card_reversal(state()).has_value());
  EXPECT_EQ(rows("SELECT datum_key FROM card_reversals"), Rows{"card:1"});
  EXPECT_EQ(state().status_message, "Reverse card removed. The parent card remains.");
  EXPECT_EQ(state().selected_key, "card:2");

  // Flipping from the reverse side removes the parent's reversal. The selected item then ceases to
  // exist, so the selection has to move to the parent.
  state().selected_key = "card:1:reverse";
  ASSERT_TRUE(flip_selected_card_reversal(state()).has_value());
  EXPECT_TRUE(rows("SELECT datum_key FROM card_reversals").empty());
  EXPECT_EQ(state().selected_key, "card:1");
  EXPECT_EQ(state().status_message, "Reverse card removed. The parent card remains.");
}

TEST_F(CardSwitchesTest, ReversalRefusals) {
  const RefusalCase cases[] = {
      {"during a pass", [this] { start_pass({0}); }, std::string(kPassRunning)},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       std::string(kStoreError)},
      {"nothing selected", [this] { state().selected_key.reset(); },
       "There is no selected card to edit."},
      {"marked non-reversible",
       [this] {
         std::vector<DeckCard> cards = numbered_cards(3);
         // Indexes count from zero and keys from one, so cards[1] is card:2.
         cards[1].non_reversible = true;
         reset_files();
         open_deck(cards);
         state().selected_key = "card:2";
       },
       "This card is marked non-reversible."},
      {"shared response",
       [this] {
         std::vector<DeckCard> cards = numbered_cards(3);
         // Gives card:3 the response of card:2 plus a line ending. The refusal shows that a
         // trailing line break does not make two responses different.
         cards[2].response = "A2\r\n";
         reset_files();
         open_deck(cards);
         state().selected_key = "card:2";
       },
       "This card cannot be reversed because another card has the same response."},
      {"write fails", [this] { make_fail("BEFORE INSERT ON card_reversals", "no reversals"); },
       std::string(kStoreError)},
  };
  expect_refusals(flip_selected_card_reversal, cases);
}

// Another program commits and then holds the database locked: the state's facts are stale and
// cannot be read again. Each switch then fails after one busy timeout, not after two.
TEST_F(CardSwitchesTest, UnderAForeignLockEachSwitchWaitsOnceAndSaysTheDatabaseIsLocked) {
  // Long enough to tell one wait from two: a single timeout takes at least 500 ms and must stay
  // under 750 ms, while two in a row would need 1,000 ms.
  constexpr std::chrono::milliseconds kBusyTimeout{500};
  const struct {
    const char* what;
    std::expected<void, std::string> (*flip)(AppState&);
  } cases[] = {
      {"flag", flip_selected_card_flag},
      {"suspension", flip_selected_card_suspension},
      {"deferral", flip_selected_card_deferral},
      {"reversal", flip_selected_card_reversal},
  };
  for (const auto& c : cases) {
    reset_files();
    open_three();
    // Set again for each case, since the files and the store are opened anew.
    ASSERT_TRUE(state().review_store.connection().set_busy_timeout(kBusyTimeout));
    sqlite::Connection other = testing::raw_connection(db_);
    // This commits by itself before the exclusive transaction starts, which is what makes the kept
    // facts stale. The key card:9 belongs to no card of the deck.
    ASSERT_TRUE(other.execute_batch("INSERT INTO card_states VALUES ('card:9', 'flag', NULL)"));
    ASSERT_TRUE(other.execute_batch("BEGIN EXCLUSIVE"));
    const auto started = std::chrono::steady_clock::now();
    const auto flipped = c.flip(state());
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(other.execute_batch("ROLLBACK"));
    ASSERT_FALSE(flipped.has_value()) << c.what;
    EXPECT_EQ(flipped.error(), "review database error: database is locked") << c.what;
    EXPECT_GE(waited, kBusyTimeout) << c.what;
    EXPECT_LT(waited, kBusyTimeout * 3 / 2) << c.what;
  }
}

TEST_F(CardSwitchesTest, MarkingAReversedCardRemovesItsReverseSideAndClearingCreatesNone) {
  // Either side may be selected: the mark lands on the parent card in the deck, and the selection
  // ends on card:1, which the second flip then clears.
  for (const std::string selected : {"card:1", "card:1:reverse"}) {
    reset_files();
    open_three();
    state().selected_key = selected;
    ASSERT_TRUE(flip_selected_card_non_reversible(state()).has_value()) << selected;
    EXPECT_TRUE(rows("SELECT * FROM card_reversals").empty()) << selected;
    EXPECT_TRUE(deck_cards().at(0).non_reversible) << selected;
    EXPECT_EQ(deck_cards(), state().cards) << selected;
    EXPECT_EQ(state().selected_key, "card:1") << selected;
    EXPECT_EQ(state().status_message, "Card marked non-reversible.") << selected;

    ASSERT_TRUE(flip_selected_card_non_reversible(state()).has_value()) << selected;
    EXPECT_FALSE(deck_cards().at(0).non_reversible) << selected;
    EXPECT_TRUE(rows("SELECT * FROM card_reversals").empty()) << selected;
    EXPECT_EQ(state().status_message, "Card can be made reversible again.") << selected;
  }
}

// The deck file is written before the reversal goes, so no failure loses the reverse side.
TEST_F(CardSwitchesTest, MarkRefusalsLeaveTheDeckTheReversalAndTheStateAsTheyWere) {
  // The deletion case gets furthest, because the deck has already been written when the trigger
  // refuses to let the reversal go.
  const RefusalCase cases[] = {
      {"during a pass", [this] { start_pass({0}); }, std::string(kPassRunning)},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       std::string(kStoreError)},
      {"nothing selected", [this] { state().selected_key.reset(); },
       "There is no selected card to edit."},
      {"backup fails", [this] { block_deck_backups(); }, deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, deck_write_failure()},
      {"reversal deletion fails",
       [this] { make_fail("BEFORE DELETE ON card_reversals", "kept reversal"); },
       "review database error: kept reversal"},
  };
  for (const RefusalCase& c : cases) {
    reset_files();
    open_three();
    // Selects the card that has a reversal to lose. It must come before the arrangement, or it
    // would undo the case that clears the selection.
    state().selected_key = "card:1";
    c.arrange();
    expect_refusal(flip_selected_card_non_reversible, c.expected, c.what);
  }
}

TEST_F(CardSwitchesTest, ClearingTheMarkFailsWithTheDeckWritesTexts) {
  const RefusalCase cases[] = {
      {"backup fails", [this] { block_deck_backups(); }, deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, deck_write_failure()},
  };
  for (const RefusalCase& c : cases) {
    reset_files();
    std::vector<DeckCard> cards = numbered_cards(2);
    // The mark is already present when the deck opens, so a single flip takes the clearing path.
    cards[0].non_reversible = true;
    open_deck(cards);
    c.arrange();
    expect_refusal(flip_selected_card_non_reversible, c.expected, c.what);
  }
}

}  // namespace
}  // namespace velmor
