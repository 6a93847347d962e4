/*
 * Runs the add, edit and remove operations on an open deck with its review database and checks the
 * cards in memory, the deck file, the stored rows, the selection and the status message against
 * each other. A typical case opens a deck, plants rows or a fault, calls one operation and
 * compares the outcome; planting comes after opening because it builds on the open deck. Refusals
 * go through expect_refusal together with the expected message. Passes are started with positions
 * of study items, and a reverse side takes a position of its own right after its card.
 */
#include "app/cards/card_edits.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"

namespace velmor {
namespace {

using testing::numbered_card;
using testing::numbered_cards;
using Keys = std::vector<DatumKey>;

// value() throws when card_from_strings gives no card, which fails the test at once. Text with a
// reserved separator line still gets through here; it is refused only when the deck is saved.
DeckCard new_card(std::string prompt, std::string response) {
  return card_from_strings(std::move(prompt), std::move(response)).value();
}

class CardEditsTest : public testing::CardOperationsTest {
 protected:
  // Writes the row straight into the table instead of going through a card operation, so a test
  // can have a reversal without depending on the code that makes one.
  void reverse(std::string_view key) const {
    sql("INSERT INTO card_reversals VALUES ('" + std::string(key) + "', 'manual', NULL, NULL)");
  }
};

// An id counts as taken when a deck card has it or when a stored row names it, even only as a
// reverse key. With deck ids 1, 2, 4 and an event under `card:3`, the new card gets 5; with ids 1,
// 2 and a flag on `card:3:reverse`, it gets 4. Reusing such an id would hand the old card's rows
// to the new one.
TEST_F(CardEditsTest, ANewCardTakesTheSmallestIdNeitherTheDeckNorTheDatabaseUses) {
  const struct {
    const char* what;
    std::vector<std::uint64_t> deck_ids;
    std::string_view plant;
    std::uint64_t new_id;
  } cases[] = {
      {"an empty deck and database", {}, "", 1},
      {"events under id 3",
       {1, 2, 4},
       "INSERT INTO review_events VALUES (1, 'card:3', 5, 0, 3)",
       5},
      {"nothing stored", {1, 2}, "", 3},
      {"only a removed card's reverse side",
       {1, 2},
       "INSERT INTO card_states VALUES ('card:3:reverse', 'flag', NULL)",
       4},
  };
  for (const auto& c : cases) {
    reset_files();
    std::vector<DeckCard> cards;
    for (const std::uint64_t id : c.deck_ids) {
      cards.push_back(numbered_card(id));
    }
    open_deck(cards);
    // The row is planted after the deck was opened, so the add has to take account of what the
    // database holds at the time of the call.
    if (!c.plant.empty()) {
      sql(c.plant);
    }
    const auto added = add_card_to_deck(state(), new_card("new", "fresh"));
    ASSERT_TRUE(added.has_value()) << c.what << ": " << added.error();
    EXPECT_EQ(state().cards.back(), (DeckCard{c.new_id, "new", "fresh", false})) << c.what;
    EXPECT_EQ(deck_cards(), state().cards) << c.what;
    EXPECT_EQ(state().selected_key, format_card_key(c.new_id)) << c.what;
    EXPECT_EQ(state().status_message,
              "Card added. " + std::to_string(c.deck_ids.size() + 1) + " cards.")
        << c.what;
  }
}

// Card 7 leaves the deck, but the event under its reverse key remains. The next card therefore
// gets 8, although 7 is free in the deck.
TEST_F(CardEditsTest, ARemovedCardsIdStaysTakenUntilItsRowsAreGone) {
  open_deck(numbered_cards(7));
  sql("INSERT INTO review_events VALUES (1, 'card:7:reverse', 5, 0, 3)");
  state().selected_key = "card:7";
  ASSERT_TRUE(remove_selected_card_from_deck(state()).has_value());
  ASSERT_TRUE(add_card_to_deck(state(), new_card("new", "fresh")).has_value());
  EXPECT_EQ(state().cards.back().id, 8u);
}

TEST_F(CardEditsTest, AddingIsRefusedWithoutTouchingAnything) {
  // The new card is not reversed itself, yet ` A1\r\n` is refused: after normalising it equals the
  // response of card 1, which is reversed, and that card's reverse side would no longer have a
  // single answer.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string_view response;
    std::string expected;
  } cases[] = {
      {"during a pass", [this] { start_pass({0}); }, "fresh",
       "Card modifications are only allowed before a cycle starts."},
      {"stored ids unreadable", [this] { plant_blob_key("card_states"); }, "fresh",
       "Could not build the review queue: review database error: "},
      {"response of a reversed card", [] {}, " A1\r\n",
       "This card cannot be reversed because another card has the same response."},
      {"backup fails", [this] { block_deck_backups(); }, "fresh", deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, "fresh", deck_write_failure()},
  };
  for (const auto& c : cases) {
    reset_files();
    open_deck(numbered_cards(3));
    reverse("card:1");
    // Runs last, so that the fault or pass it sets up applies to the finished deck and reversal,
    // and nothing before the operation trips over it.
    c.arrange();
    expect_refusal(
        [&](AppState& s) { return add_card_to_deck(s, new_card("new", std::string(c.response))); },
        c.expected, c.what);
  }
}

// The counterpart of the refused ` A1\r\n`: here no card is reversed, so two cards may share a
// response.
TEST_F(CardEditsTest, AResponseSharedOnlyWithUnreversedCardsIsAccepted) {
  open_deck(numbered_cards(2));
  ASSERT_TRUE(add_card_to_deck(state(), new_card("new", "A1")).has_value());
  EXPECT_EQ(deck_cards().size(), 3u);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// The filter matches `Q new` but not `hidden`. The second card is still added, but as it has no
// row to select, the selection moves to the first shown row, `card:1`, and does not stay on
// `card:4`.
TEST_F(CardEditsTest, AddingSelectsTheNewCardUnlessTheListHidesIt) {
  open_deck(numbered_cards(3));
  state().ready_text_filter = "Q";
  ASSERT_TRUE(add_card_to_deck(state(), new_card("Q new", "x")).has_value());
  EXPECT_EQ(state().selected_key, "card:4");
  ASSERT_TRUE(add_card_to_deck(state(), new_card("hidden", "y")).has_value());
  EXPECT_EQ(state().selected_key, "card:1");
  EXPECT_EQ(shown_keys(), (Keys{"card:1", "card:2", "card:3", "card:4"}));
}

// The edit supplies only prompt and response. The id, the position and the non-reversible mark
// come from the card being replaced, and because the id stays the same, the event stored under
// `card:2` still belongs to it.
TEST_F(CardEditsTest, AnEditKeepsTheCardsIdPositionMarkHistoryAndSelection) {
  std::vector<DeckCard> cards = numbered_cards(3);
  cards[1].non_reversible = true;
  open_deck(cards);
  sql("INSERT INTO review_events VALUES (1, 'card:2', 5, 0, 3)");
  state().selected_key = "card:2";
  ASSERT_TRUE(save_selected_card_edit(state(), new_card("new prompt", "new response")));
  const DeckCard edited{2, "new prompt", "new response", true};
  EXPECT_EQ(state().cards.at(1), edited);
  EXPECT_EQ(deck_cards(), state().cards);
  EXPECT_EQ(state().selected_key, "card:2");
  EXPECT_EQ(state().status_message, "Card saved. 3 cards.");
  EXPECT_EQ(rows("SELECT datum_key FROM review_events"), testing::Rows{"card:2"});
}

TEST_F(CardEditsTest, EditingTheSelectedCardIsRefusedWithoutTouchingAnything) {
  // Cases start with card 2 selected and card 1 reversed, unless `arrange` changes that. This
  // makes `card:1:reverse` a real item to refuse and `A1` a response that collides. The `datum 1`
  // in the save error is the zero-based position of card 2.
  const struct {
    const char* what;
    std::function<void()> arrange;
    DeckCard edited;
    std::string expected;
  } cases[] = {
      {"during a pass", [this] { start_pass({0}); }, new_card("p", "r"),
       "Card modifications are only allowed before a cycle starts."},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); }, new_card("p", "r"),
       "review database error: "},
      {"nothing selected", [this] { state().selected_key.reset(); }, new_card("p", "r"),
       "There is no selected card to edit."},
      {"selected card gone", [this] { state().selected_key = "card:99"; }, new_card("p", "r"),
       "There is no selected card to edit."},
      {"a reverse item", [this] { state().selected_key = "card:1:reverse"; }, new_card("p", "r"),
       "Generated reverse cards cannot be edited yet."},
      {"takes a reversed card's response", [] {}, new_card("p", "A1"),
       "This card cannot be reversed because another card has the same response."},
      {"a reserved line", [] {}, new_card("p\n---", "r"),
       "Could not save deck: datum 1 prompt contains reserved separator line `---`"},
      {"backup fails", [this] { block_deck_backups(); }, new_card("p", "r"), deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, new_card("p", "r"), deck_write_failure()},
  };
  for (const auto& c : cases) {
    reset_files();
    open_deck(numbered_cards(3));
    reverse("card:1");
    state().selected_key = "card:2";
    c.arrange();
    expect_refusal([&](AppState& s) { return save_selected_card_edit(s, c.edited); }, c.expected,
                   c.what);
  }
}

// The pass has item 2, card 3, in hand while card 1 is selected, so the edit must follow the pass
// and not the selection. Comparing the session pointer shows that the pass was kept and not
// rebuilt.
TEST_F(CardEditsTest, EditingTheCardInHandKeepsThePassSelectionAndRows) {
  open_deck(numbered_cards(3));
  start_pass({2, 0});
  ReviewPass* const pass = state().session.get();
  state().selected_key = "card:1";
  // Copied before the edit, so that the later comparison is with the old rows and not with the
  // same object.
  const ReadyRows rows_before = *state().visible_rows.read();
  ASSERT_TRUE(save_edited_card(state(), new_card("p3", "r3")));
  EXPECT_EQ(state().session.get(), pass);
  EXPECT_EQ(state().cards.at(2), (DeckCard{3, "p3", "r3", false}));
  EXPECT_EQ(deck_cards(), state().cards);
  EXPECT_EQ(state().selected_key, "card:1");
  EXPECT_EQ(*state().visible_rows.read(), rows_before);
  EXPECT_EQ(state().status_message, "Card saved.");
}

TEST_F(CardEditsTest, EditingTheCardInHandIsRefusedWithoutTouchingAnything) {
  // The order of the checks shows in the case before the guess: its item 1 is also a reverse side,
  // yet the message about the missing guess is expected, so that check comes first.
  const struct {
    const char* what;
    std::function<void()> arrange;
    DeckCard edited;
    std::string expected;
  } cases[] = {
      {"no pass", [this] { state().session.reset(); }, new_card("p", "r"),
       "Prompt guess required before feedback."},
      {"before the guess", [this] { start_pass({1}, false); }, new_card("p", "r"),
       "Prompt guess required before feedback."},
      {"deck shorter than the pass", [this] { start_pass({9}); }, new_card("p", "r"),
       "No datum is available to record."},
      {"a reverse item", [this] { start_pass({1}); }, new_card("p", "r"),
       "Generated reverse cards cannot be edited yet."},
      {"takes a reversed card's response", [] {}, new_card("p", "A1"),
       "This card cannot be reversed because another card has the same response."},
      {"a reserved line", [] {}, new_card("p", "r\n=12="),
       "Could not save deck: datum 1 response contains reserved separator line `=number=`"},
      {"backup fails", [this] { block_deck_backups(); }, new_card("p", "r"), deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, new_card("p", "r"), deck_write_failure()},
  };
  for (const auto& c : cases) {
    reset_files();
    open_deck(numbered_cards(3));
    reverse("card:1");
    // Items: card:1, card:1:reverse, card:2, card:3.
    start_pass({2});
    // May replace the pass just started, as the cases with item 1 or item 9 do. Item 9 lies beyond
    // the four items of this deck.
    c.arrange();
    expect_refusal([&](AppState& s) { return save_edited_card(s, c.edited); }, c.expected, c.what);
  }
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// Texts as a dialog may hand them over, and the card text the deck file gives back for each.
struct TextAsRead {
  const char* what;
  std::string entered;
  std::string read_back;
};

// CRs directly before a line end or at the end of the text are dropped, however many there are,
// while a CR inside a line stays. Blank lines at both ends go, including one that holds only a
// no-break space, but blank lines between text keep their spaces. Blanks on a line that has text
// are kept too, so `  padded\t ` comes back unchanged.
const TextAsRead kTextsAsRead[] = {
    {"CR LF line ends", "line one\r\nline two\r\n", "line one\nline two"},
    {"a lone CR inside a line", "lone\rreturn", "lone\rreturn"},
    {"a CR at the end", "ends in\r", "ends in"},
    {"runs of CR before line ends", "runs\r\r\nof returns\r\r", "runs\nof returns"},
    {"blanks around the text", "  padded\t ", "  padded\t "},
    {"blank lines at both ends", "\n \t\r\n\u00a0\nmiddle\n\n \n", "middle"},
    {"blank lines inside", "first\r\n\r\n  \r\nlast", "first\n\n  \nlast"},
};

TEST_F(CardEditsTest, EveryCardChangeKeepsTheTextsTheDeckFileGivesBack) {
  const struct {
    const char* what;
    std::function<std::expected<void, std::string>(AppState&, const DeckCard&)> change;
    // Zero-based position of the changed card in a deck that starts with two cards: an added card
    // lands at 2, the selected `card:2` is at 1 and the first item of the pass is at 0.
    std::size_t changed_position;
  } operations[] = {
      {"adding", [](AppState& s, const DeckCard& card) { return add_card_to_deck(s, card); }, 2},
      {"editing the selected card",
       [](AppState& s, const DeckCard& card) {
         s.selected_key = "card:2";
         return save_selected_card_edit(s, card);
       },
       1},
      {"editing the card in hand",
       [this](AppState& s, const DeckCard& card) {
         // Saving the card in hand needs a pass whose guess has been made; without one the edit
         // would be refused.
         start_pass({0});
         return save_edited_card(s, card);
       },
       0},
  };
  for (const auto& operation : operations) {
    for (const TextAsRead& text : kTextsAsRead) {
      reset_files();
      open_deck(numbered_cards(2));
      const auto changed = operation.change(state(), new_card(text.entered, text.entered));
      ASSERT_TRUE(changed.has_value())
          << operation.what << ", " << text.what << ": " << changed.error();
      const DeckCard& card = state().cards.at(operation.changed_position);
      EXPECT_EQ(card.prompt, text.read_back) << operation.what << ", " << text.what;
      EXPECT_EQ(card.response, text.read_back) << operation.what << ", " << text.what;
      // Has to be copied before the file's bytes are opened again, because state().cards then
      // holds what was read. The comparison shows that the texts kept in memory after a change are
      // the ones a fresh read gives.
      const std::vector<DeckCard> in_memory = state().cards;
      open_text(deck_bytes());
      EXPECT_EQ(state().cards, in_memory) << operation.what << ", " << text.what;
    }
  }
}

TEST_F(CardEditsTest, ABatchOfCardsKeepsTheTextsTheDeckFileGivesBack) {
  open_deck(numbered_cards(1));
  for (const TextAsRead& text : kTextsAsRead) {
    ASSERT_TRUE(add_card_to_deck(state(), new_card(text.entered, text.entered))) << text.what;
  }
  const std::vector<DeckCard> in_memory = state().cards;
  // Stops the test on a wrong count, as the loop below indexes one past each text's own position;
  // the numbered card sits at 0.
  ASSERT_EQ(in_memory.size(), std::size(kTextsAsRead) + 1);
  for (std::size_t i = 0; i < std::size(kTextsAsRead); ++i) {
    EXPECT_EQ(in_memory[i + 1].prompt, kTextsAsRead[i].read_back) << kTextsAsRead[i].what;
  }
  // Written once more after another change, the file still gives the same texts back.
  state().selected_key = "card:1";
  ASSERT_TRUE(save_selected_card_edit(state(), new_card("p1", "r1")));
  std::vector<DeckCard> expected = in_memory;
  // Only the first card was edited since the copy, so its new value is taken over. The others must
  // come through the second write unchanged.
  expected[0] = state().cards[0];
  open_text(deck_bytes());
  EXPECT_EQ(state().cards, expected);
}

// The row to select comes from the shown order, not from deck order. Under the filter `Q1` only
// cards 1 and 10 are shown: ascending, removing card 1 moves on to card 10; descending, card 1 is
// the last row, so the row before it is taken, again card 10. Removing the hidden card 5 falls
// back to the first shown row. When the only shown row goes, nothing is selected, although nine
// cards remain in the deck.
TEST_F(CardEditsTest, RemovalSelectsTheNextShownRowElseTheNearestBefore) {
  const struct {
    const char* what;
    ReadyCardSortDirection direction;
    std::string_view text_filter;
    std::string_view removed;
    std::optional<DatumKey> selected;
    std::string status;
  } cases[] = {
      {"third of ten", ReadyCardSortDirection::Ascending, "", "card:3", "card:4",
       "Removed card 3. 9 cards."},
      {"last row", ReadyCardSortDirection::Ascending, "", "card:10", "card:9",
       "Removed card 10. 9 cards."},
      {"descending", ReadyCardSortDirection::Descending, "", "card:5", "card:4",
       "Removed card 5. 9 cards."},
      {"descending, last row", ReadyCardSortDirection::Descending, "", "card:1", "card:2",
       "Removed card 1. 9 cards."},
      {"filtered: the next shown row", ReadyCardSortDirection::Ascending, "Q1", "card:1", "card:10",
       "Removed card 1. 9 cards."},
      {"filtered, descending: the row before", ReadyCardSortDirection::Descending, "Q1", "card:1",
       "card:10", "Removed card 1. 9 cards."},
      {"selection not shown: the first shown row", ReadyCardSortDirection::Descending, "Q1",
       "card:5", "card:10", "Removed card 5. 9 cards."},
      {"the only shown row", ReadyCardSortDirection::Ascending, "Q7", "card:7", std::nullopt,
       "Removed card 7. 9 cards."},
  };
  for (const auto& c : cases) {
    reset_files();
    open_deck(numbered_cards(10));
    state().ready_card_sort_direction = c.direction;
    state().ready_text_filter = std::string(c.text_filter);
    state().selected_key = std::string(c.removed);
    ASSERT_TRUE(remove_selected_card_from_deck(state()).has_value()) << c.what;
    EXPECT_EQ(state().selected_key, c.selected) << c.what;
    EXPECT_EQ(state().status_message, c.status) << c.what;
    EXPECT_EQ(deck_cards(), state().cards) << c.what;
    EXPECT_EQ(state().cards.size(), 9u) << c.what;
  }
}

TEST_F(CardEditsTest, RemovingTheOnlyCardEmptiesTheDeckAndTheSelection) {
  open_deck(numbered_cards(1));
  sql("INSERT INTO review_events VALUES (1, 'card:1', 5, 0, 3)");
  ASSERT_TRUE(remove_selected_card_from_deck(state()).has_value());
  EXPECT_EQ(state().status_message, "Removed the last card. The deck is now empty.");
  EXPECT_EQ(state().selected_key, std::nullopt);
  EXPECT_TRUE(deck_cards().empty());
  // Its history stays until a scrub.
  EXPECT_EQ(rows("SELECT datum_key FROM review_events"), testing::Rows{"card:1"});
}

// A reverse side exists only as a row of card_reversals, so removing it deletes that row and must
// leave the deck file the same byte for byte. The selection goes to the parent card and not to the
// next row, as it would after removing a card.
TEST_F(CardEditsTest, RemovingAReverseItemKeepsTheDeckAndSelectsItsParent) {
  open_deck(numbered_cards(3));
  reverse("card:2");
  const std::string deck_before = deck_bytes();
  state().selected_key = "card:2:reverse";
  ASSERT_TRUE(remove_selected_card_from_deck(state()).has_value());
  EXPECT_EQ(deck_bytes(), deck_before);
  EXPECT_TRUE(rows("SELECT * FROM card_reversals").empty());
  EXPECT_EQ(state().selected_key, "card:2");
  EXPECT_EQ(state().status_message, "Reverse card removed. The parent card remains.");
  EXPECT_EQ(shown_keys(), (Keys{"card:1", "card:2", "card:3"}));
}

TEST_F(CardEditsTest, AReverseItemRemovedWhileTheRowsBecomeUnreadableStillSucceeds) {
  open_deck(numbered_cards(3));
  reverse("card:2");
  // The deletion itself plants a key that every later read of the marks fails on.
  sql("CREATE TRIGGER plant_blob AFTER DELETE ON card_reversals BEGIN "
      "INSERT INTO card_states VALUES (X'00', 'flag', NULL); END");
  state().selected_key = "card:2:reverse";
  // By the time the rows turn unreadable the reversal is already deleted. Reporting a failure
  // would be false, so success is expected, with the parent selected even though the list can no
  // longer be read.
  const auto removed = remove_selected_card_from_deck(state());
  ASSERT_TRUE(removed.has_value()) << removed.error();
  EXPECT_TRUE(rows("SELECT * FROM card_reversals").empty());
  EXPECT_EQ(state().selected_key, "card:2");
  EXPECT_EQ(state().status_message, "Reverse card removed. The parent card remains.");
}

TEST_F(CardEditsTest, RemovingIsRefusedWithoutTouchingAnything) {
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string expected;
  } cases[] = {
      {"during a pass", [this] { start_pass({0}); },
       "Card modifications are only allowed before a cycle starts."},
      {"reversals unreadable", [this] { plant_blob_key("card_reversals"); },
       "review database error: "},
      {"nothing selected", [this] { state().selected_key.reset(); },
       "There is no selected card to remove."},
      {"rows unreadable", [this] { plant_blob_key("card_states"); }, "review database error: "},
      {"reversal deletion fails",
       [this] {
         // Selecting the reverse side gives the removal a row of card_reversals to delete, which
         // the trigger then makes fail. Card 2, selected by default, has no such row.
         state().selected_key = "card:1:reverse";
         make_fail("BEFORE DELETE ON card_reversals", "no deletion");
       },
       "review database error: "},
      {"backup fails", [this] { block_deck_backups(); }, deck_write_failure()},
      {"replace fails", [this] { block_deck_replace(); }, deck_write_failure()},
  };
  for (const auto& c : cases) {
    reset_files();
    open_deck(numbered_cards(3));
    reverse("card:1");
    state().selected_key = "card:2";
    c.arrange();
    expect_refusal([](AppState& s) { return remove_selected_card_from_deck(s); }, c.expected,
                   c.what);
  }
}

TEST_F(CardEditsTest, VisibleRowKeysAndTheChosenSelectionFollowTheListGiven) {
  open_deck(numbered_cards(3));
  reverse("card:3");
  state().ready_card_sort_direction = ReadyCardSortDirection::Descending;
  // Leaves out card 3, whose reversal is still stored. Neither of its sides may appear for this
  // list, so the rows follow the cards passed in and not those of the state.
  const std::vector<DeckCard> shorter(state().cards.begin(), state().cards.begin() + 2);
  EXPECT_EQ(visible_row_keys(state(), state().cards).value(),
            (Keys{"card:3:reverse", "card:3", "card:2", "card:1"}));
  EXPECT_EQ(visible_row_keys(state(), shorter).value(), (Keys{"card:2", "card:1"}));
  EXPECT_EQ(choose_selection_key(state(), shorter, Keys{"card:3", "card:1"}).value(), "card:1");
  // An empty list is a success that holds no key, which callers must tell apart from the error
  // returned when the database cannot be read.
  EXPECT_EQ(choose_selection_key(state(), {}, Keys{"card:1"}).value(), std::nullopt);
  plant_blob_key("card_states");
  EXPECT_FALSE(visible_row_keys(state(), state().cards).has_value());
}

}  // namespace
}  // namespace velmor
