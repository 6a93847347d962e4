/*
 * Tests how the application state turns cards and reversals into a list of study items and how it
 * finds items in that list by index or key. The fixture's deck has three cards, the first of them
 * reversed, so indexes of items and of cards differ from the second item on. Dropping the reversal
 * table, removing a card or blocking the backup folder then shows which operations fall back to
 * the cards, which give no item and which leave the state untouched. The last tests run the list
 * helpers on values alone, without a state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/state/app_state.hpp"
#include "engine/review_session.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::AppStateTest;
using testing::read_file;
using testing::write_file;

constexpr std::string_view kDeck =
    "deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\nq3\n---\na3\n=3=\n";

class StateItemsTest : public AppStateTest {
 protected:
  // The deck is written and the reversal stored before a test opens the state, so `opened()` finds
  // four items. EXPECT is used because the ASSERT macros return from the function, which a
  // constructor doesn't allow.
  StateItemsTest() {
    write_deck(kDeck);
    ReviewStore store = this->store();
    EXPECT_TRUE(set_manual_reversal(store, "card:1", true));
  }

  // A pass whose cursor stands on the given study-item index.
  static void start_pass_at(AppState& state, std::size_t item) {
    auto pass = start_review_pass({item}, 4, true, 7, testing::kNow);
    // A failed ASSERT leaves only this helper; the calling test goes on with a state that has no
    // pass.
    ASSERT_TRUE(pass);
    state.session = std::move(*pass);
  }
};

// Items: card 1, its reverse, card 2, card 3.
TEST_F(StateItemsTest, TheCurrentPassItemComesFromTheListThePassIndexes) {
  AppState state = opened();
  EXPECT_FALSE(current_session_item(state));
  EXPECT_FALSE(clone_current_review_item(state));

  start_pass_at(state, 1);
  const auto item = current_session_item(state);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->datum_key, "card:1:reverse");
  // The reverse side comes back as a card of its own with the texts swapped and without an id, so
  // it can't be taken for card 1 itself.
  EXPECT_EQ(clone_current_review_item(state),
            std::optional(DeckCard{std::nullopt, "a1", "q1", false}));

  // Without the reversals the cards alone would put card 2 at index 1: no item rather than that.
  sql("DROP TABLE card_reversals;");
  EXPECT_FALSE(current_session_item(state));
  EXPECT_FALSE(clone_current_review_item(state));
}

TEST_F(StateItemsTest, ACardRemovedUnderThePassGivesNoItem) {
  AppState state = opened();
  // Index 3 is the last of the four items. Once card 3 is gone the items end at index 2, and the
  // pass points past them.
  start_pass_at(state, 3);
  ASSERT_TRUE(current_session_item(state));
  state.cards.pop_back();
  EXPECT_FALSE(current_session_item(state));
}

TEST_F(StateItemsTest, SelectingAnIndexPastTheItemsChangesNothing) {
  AppState state = opened();
  select_item_at(state, 1);
  EXPECT_EQ(state.selected_key, std::optional<DatumKey>("card:1:reverse"));
  // Four items have the indexes 0 to 3, so 4 is the first one out of range, and the earlier
  // selection has to survive it.
  select_item_at(state, 4);
  EXPECT_EQ(state.selected_key, std::optional<DatumKey>("card:1:reverse"));
  sql("DROP TABLE card_reversals;");
  // The fallback list of the cards alone.
  select_item_at(state, 1);
  EXPECT_EQ(state.selected_key, std::optional<DatumKey>("card:2"));
}

TEST_F(StateItemsTest, LoadingTheItemsReportsAnUnreadableReversalTable) {
  const AppState state = opened();
  const auto items = load_study_items(state);
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 4u);
  sql("DROP TABLE card_reversals;");
  // The strict loader passes the database error on, while `load_study_items_or_cards` hides it and
  // returns the three cards without the reverse.
  const auto failed = load_study_items(state);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "review database error: no such table: card_reversals");
  EXPECT_EQ(load_study_items_or_cards(state).size(), 3u);
}

TEST_F(StateItemsTest, WritingTheDeckFileTakesTheNewCardsOrChangesNothing) {
  AppState state = opened();
  // The running pass and the status text are there to be lost: a failed write must keep both, a
  // successful one ends the pass and replaces the text.
  start_pass_at(state, 0);
  state.status_message = "before";
  const std::vector<DeckCard> old_cards = state.cards;
  std::vector<DeckCard> new_cards = old_cards;
  new_cards.push_back(DeckCard{4, "q4", "a4", false});

  struct FailureCase {
    const char* name;
    std::vector<DeckCard> cards;
    std::function<void()> arrange;
    std::string text;
  };
  std::vector<DeckCard> unwritable = old_cards;
  // The prompt holds a line `---`, which the deck format uses between prompt and response. The
  // error counts from 0, so the fourth card is datum 3.
  unwritable.push_back(DeckCard{4, "q4\n---\nx", "a4", false});
  const FailureCase failures[] = {
      {"a card text the format reserves", unwritable, [] {},
       "Could not save deck: datum 3 prompt contains reserved separator line `---`"},
      {"no backup can be made", new_cards, [&] { write_file(backups(), "in the way"); },
       "Could not write " + deck().native() +
           ": File exists (os error 17)\n\nThe requested change was not saved. Check write "
           "permission, available disk space, and whether another program is locking the file."},
  };
  for (const FailureCase& c : failures) {
    SCOPED_TRACE(c.name);
    // Runs before `arrange`, which may put a plain file where the backup folder belongs.
    fs::remove_all(backups());
    c.arrange();
    const auto failed = write_deck_file(state, c.cards, "card:4", "saved");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), c.text);
    EXPECT_EQ(state.cards, old_cards);
    EXPECT_TRUE(state.session);
    EXPECT_EQ(state.selected_key, std::optional<DatumKey>("card:1"));
    EXPECT_EQ(state.status_message, "before");
    EXPECT_EQ(deck_text(), kDeck);
  }

  // The last failure case left a file in the folder's place; with it there the write below would
  // fail too.
  fs::remove_all(backups());
  ASSERT_TRUE(write_deck_file(state, new_cards, "card:4", "saved"));
  EXPECT_EQ(state.cards, new_cards);
  EXPECT_FALSE(state.session);
  EXPECT_EQ(state.selected_key, std::optional<DatumKey>("card:4"));
  EXPECT_EQ(state.status_message, "saved");
  // Four cards and the one reverse make five rows, 0 to 4, so the rows were refilled from the new
  // cards.
  EXPECT_EQ(*state.visible_rows.read(), (ReadyRows{0, 1, 2, 3, 4}));
  EXPECT_EQ(deck_text(), *write_deck_text({}, DeckVersion::V2, new_cards));
  EXPECT_EQ(backup_count(), 1u);
}

TEST_F(StateItemsTest, AnUnprunedBackupFollowsTheSuccessText) {
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::LastOnly;
  AppState state = opened(settings);
  fs::create_directories(backups());
  // The stray file has the name that renumbering wants for the kept backup. The deck is written
  // all the same, and the failed pruning only adds a warning to the status.
  write_file(backups() / "000001-deck.velmor-deck", "stray");
  std::vector<DeckCard> cards = state.cards;
  cards.pop_back();
  ASSERT_TRUE(write_deck_file(state, cards, std::nullopt, "Removed card 3. 2 cards."));
  EXPECT_EQ(state.status_message,
            "Removed card 3. 2 cards. Warning: old deck backups could not be pruned: cannot "
            "renumber backups because " +
                (backups() / "000001-deck.velmor-deck").native() +
                " already exists and is not listed in index.txt");
}

TEST(StatusNotes, TheNoteFollowsAfterOneBlank) {
  EXPECT_EQ(append_status_note("Started.", std::nullopt), "Started.");
  EXPECT_EQ(append_status_note("Started.", std::string("Warning: x")), "Started. Warning: x");
}

TEST(CollectionHelpers, KeepTheOrderOfTheirInput) {
  const std::vector<DeckCard> cards = {{1, "q1", "a1", false}, {2, "Q2", "a2", false}};
  // Gives three items: card 1 at 0, its reverse at 1 and card 2 at 2.
  const std::vector<StudyItem> items = build_study_items(cards, {"card:1"});
  // The two key sets name the items at 0 and 2, which leaves the reverse at 1.
  EXPECT_EQ(collect_item_indices_where(items, {"card:1"}, {"card:2"}), std::vector<std::size_t>{1});
  EXPECT_EQ(find_item_by_key(items, "card:1:reverse")->prompt, "a1");
  EXPECT_FALSE(find_item_by_key(items, "card:3"));
  const std::vector<std::size_t> positions = {1, 0};
  EXPECT_EQ(datum_keys_at(cards, positions), (std::vector<DatumKey>{"card:2", "card:1"}));
  // The range is half open, so 1 to 3 looks at items 1 and 2. Blanks around the text and its case
  // don't count, and " q2 " finds the prompt "Q2".
  EXPECT_EQ(text_filter_indices(items, 1, 3, " q2 "), std::vector<std::size_t>{2});
  // Item 1 matches through its response "q1"; item 0 would match as well but lies before the
  // range.
  EXPECT_EQ(text_filter_indices(items, 1, 3, "Q"), (std::vector<std::size_t>{1, 2}));
  std::vector<DatumKey> keys = {"a"};
  append_keys_except(keys, {"b", "c", "b"}, "b");
  EXPECT_EQ(keys, (std::vector<DatumKey>{"a", "c"}));
}

}  // namespace
}  // namespace velmor
