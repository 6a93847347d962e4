/*
 * Runs the card id functions against a real review store. Tests plant rows in the store's tables
 * under chosen datum keys, call stored_card_ids, rename_datum_key, assign_missing_card_ids or
 * probe_free_card_id, and read the keys back as sorted text. Together they pin down how a card
 * without an id gets the smallest free one, how history under its content key follows it to the
 * new card key, and that a failure on the way leaves the tables as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/study_item.hpp"
#include "store/card_ids.hpp"
#include "store_fixture.hpp"

namespace velmor {
namespace {

DeckCard card(std::string prompt, std::string response, std::optional<std::uint64_t> id = {}) {
  return DeckCard{id, std::move(prompt), std::move(response), false};
}

std::vector<std::optional<std::uint64_t>> ids_of(const std::vector<DeckCard>& cards) {
  std::vector<std::optional<std::uint64_t>> ids;
  for (const DeckCard& c : cards)
    ids.push_back(c.id);
  return ids;
}

// The store and the plant, text and texts helpers come from the base fixture; this class adds the
// history rows and the key listing that the renaming and assignment tests share.
class CardIdsTest : public testing::ReviewStoreTest {
 protected:
  // Every stored key, table by table, in one list.
  std::vector<std::string> keys_everywhere() {
    // The table name in front keeps equal keys from different tables apart, and UNION ALL keeps
    // repeats, so a lost or doubled row changes the list. Sorting by the whole text gives a fixed
    // order to compare. The legacy exclusions are not listed here; tests that plant them query
    // that table themselves.
    return texts(
        "SELECT 'events ' || datum_key FROM review_events UNION ALL "
        "SELECT 'schedules ' || datum_key FROM card_schedules UNION ALL "
        "SELECT 'states ' || datum_key || ' ' || state_type FROM card_states UNION ALL "
        "SELECT 'reversals ' || datum_key FROM card_reversals ORDER BY 1");
  }

  // Gives a key two events, one schedule and one flag state, but no reversal, which tests add
  // where they need it. The key goes into the SQL unescaped, so it must not contain a single
  // quote.
  void plant_history(std::string_view key) {
    const std::string k(key);
    plant(
        "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
        "recall_feedback) VALUES ('" +
        k + "', 100, 2, 3), ('" + k +
        "', 200, 3, 4);"
        "INSERT INTO card_schedules VALUES ('" +
        k +
        "', 'review', 900, 3.5, 5.0, 1, 3, 259200, 2, 0, 200, 4);"
        "INSERT INTO card_states VALUES ('" +
        k + "', 'flag', NULL);");
  }

  // A test that needs this table has to create it first, so tests that leave it out also cover a
  // store without it.
  const std::string legacy_table_ =
      "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);";
};

TEST_F(CardIdsTest, StoredIdsComeFromEveryTableIncludingReverseKeysAscendingAndOnce) {
  plant(legacy_table_ +
        "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
        "recall_feedback) VALUES ('card:9', 1, 0, 1), ('card:7:reverse', 1, 0, 1), "
        "('card:x7', 1, 0, 1), ('card:+', 1, 0, 1);"
        "INSERT INTO card_schedules VALUES ('card:+3', 'new', 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL);"
        "INSERT INTO card_states VALUES ('card:007', 'flag', NULL), ('card:9', 'suspended', NULL);"
        "INSERT INTO card_reversals VALUES ('card:12', 'manual', NULL, NULL);"
        "INSERT INTO legacy_card_reversal_exclusions VALUES ('card:0'), "
        "('fnv1a64:00000000000000ff');");
  const auto ids = stored_card_ids(store_);
  ASSERT_TRUE(ids) << display_text(ids.error());
  // Zero comes from the legacy table, 3 from card:+3, 7 from both card:7:reverse and card:007, 9
  // from an event and a state, and 12 from the reversals. The malformed card keys and the content
  // key add nothing.
  EXPECT_EQ(*ids, (std::vector<std::uint64_t>{0, 3, 7, 9, 12}));
}

TEST_F(CardIdsTest, RenamingMovesTheKeyAndItsReverseSideInEveryTable) {
  plant(legacy_table_ + "INSERT INTO legacy_card_reversal_exclusions VALUES ('fnv1a64:a');");
  plant_history("fnv1a64:a");
  plant_history("fnv1a64:a:reverse");
  // This key has to stay where it is: it differs from the renamed one in its last letter, so a
  // match on the shared prefix would show up here.
  plant_history("fnv1a64:b");
  plant("INSERT INTO card_reversals VALUES ('fnv1a64:a', 'manual', NULL, NULL);");

  const auto moved = rename_datum_key(store_, "fnv1a64:a", "card:4");
  ASSERT_TRUE(moved) << display_text(moved.error());
  // Both sides together hold four events besides their other rows, so the returned 2 is not a
  // total of the rows moved.
  EXPECT_EQ(*moved, 2u);
  EXPECT_EQ(keys_everywhere(),
            (std::vector<std::string>{
                "events card:4", "events card:4", "events card:4:reverse", "events card:4:reverse",
                "events fnv1a64:b", "events fnv1a64:b", "reversals card:4", "schedules card:4",
                "schedules card:4:reverse", "schedules fnv1a64:b", "states card:4 flag",
                "states card:4:reverse flag", "states fnv1a64:b flag"}));
  EXPECT_EQ(texts("SELECT datum_key FROM legacy_card_reversal_exclusions"),
            std::vector<std::string>{"card:4"});
}

TEST_F(CardIdsTest, RenamingAKeyToItselfChangesNothing) {
  plant_history("card:4");
  // Even an update that writes the same key again would hit this trigger and abort, so success
  // shows that no event row was updated at all.
  plant(
      "CREATE TRIGGER refuse_any_update BEFORE UPDATE ON review_events "
      "BEGIN SELECT RAISE(ABORT, 'no update expected'); END;");
  const auto moved = rename_datum_key(store_, "card:4", "card:4");
  ASSERT_TRUE(moved) << display_text(moved.error());
  EXPECT_EQ(*moved, 0u);
}

TEST_F(CardIdsTest, ARenamingThatFailsHalfwayLeavesEveryTableAsItWas) {
  plant_history("fnv1a64:a");
  plant_history("fnv1a64:a:reverse");
  // The key's own rows all move; its reverse side's schedule then collides with a stored one.
  plant(
      "INSERT INTO card_schedules VALUES ('card:4:reverse', 'new', 0, 0, 0, 0, 0, 0, 0, 0, "
      "NULL, NULL);");
  // Taken after the colliding schedule is planted, so the list holds that row too and the
  // comparison at the end covers it.
  const std::vector<std::string> before = keys_everywhere();
  const auto moved = rename_datum_key(store_, "fnv1a64:a", "card:4");
  ASSERT_FALSE(moved);
  EXPECT_EQ(display_text(moved.error()),
            "review database error: UNIQUE constraint failed: card_schedules.datum_key");
  // The moves made before the collision must be undone as well; otherwise some keys would read
  // card:4 here.
  EXPECT_EQ(keys_everywhere(), before);
}

TEST_F(CardIdsTest, CardsWithIdsAreReturnedUnchanged) {
  plant_history("fnv1a64:a");
  // The ids are out of order and leave 1 free, yet nothing is renumbered. The planted fnv1a64:a is
  // not the content key of either card, so its rows stay as well.
  std::vector<DeckCard> cards = {card("a", "b", 5), card("c", "d", 2)};
  const auto assigned = assign_missing_card_ids(cards, store_);
  ASSERT_TRUE(assigned) << display_text(assigned.error());
  EXPECT_FALSE(assigned->changed);
  EXPECT_EQ(assigned->cards, cards);
  EXPECT_EQ(texts("SELECT DISTINCT datum_key FROM review_events"),
            std::vector<std::string>{"fnv1a64:a"});
}

// One round of id assignment: deck_ids has one entry per card, empty for a card without an id, and
// expected_ids lists the results in the same deck order.
struct AssignmentCase {
  std::string_view name;
  std::vector<std::optional<std::uint64_t>> deck_ids;
  std::vector<std::string_view> stored_keys;
  std::vector<std::optional<std::uint64_t>> expected_ids;
};

// In the interleaved case the deck holds 1 and 3 and the store 2 and 5, so the three cards without
// ids get 4, 6 and 7. In the reverse key case 1 and 3 are reserved, which leaves 2 and 4.
const AssignmentCase kAssignments[] = {
    {"empty database", {std::nullopt, std::nullopt, std::nullopt}, {}, {1, 2, 3}},
    {"deck and stored ids interleave",
     {1, std::nullopt, 3, std::nullopt, std::nullopt},
     {"card:2", "card:5"},
     {1, 4, 3, 6, 7}},
    {"a reverse key keeps its id from new cards",
     {std::nullopt, std::nullopt},
     {"card:1:reverse", "card:3"},
     {2, 4}},
    {"malformed and zero keys take no id",
     {std::nullopt, std::nullopt},
     {"card:+", "card:x1", "card:0", "card:1:reverse:reverse"},
     {1, 2}},
    {"leading plus and zeros count", {std::nullopt}, {"card:+1", "card:002"}, {3}},
};

TEST_F(CardIdsTest, MissingIdsAreTheSmallestFreeInDeckOrder) {
  for (const AssignmentCase& c : kAssignments) {
    // All cases share one store, so the keys of the case before must go first or they would
    // reserve ids in this one. The cases plant in card_states alone, so clearing that table is
    // enough.
    plant("DELETE FROM card_states;");
    std::string planted;
    for (const std::string_view key : c.stored_keys) {
      planted += "INSERT INTO card_states VALUES ('" + std::string(key) + "', 'flag', NULL);";
    }
    plant(planted);
    std::vector<DeckCard> cards;
    for (std::size_t i = 0; i < c.deck_ids.size(); ++i) {
      // The index makes each prompt different, which gives the cards distinct texts and lets the
      // last loop notice a change in their order.
      cards.push_back(card("prompt " + std::to_string(i), "response", c.deck_ids[i]));
    }
    const auto assigned = assign_missing_card_ids(cards, store_);
    ASSERT_TRUE(assigned) << c.name << ": " << display_text(assigned.error());
    EXPECT_EQ(ids_of(assigned->cards), c.expected_ids) << c.name;
    // Holds for every row of the table because each deck has at least one card without an id.
    EXPECT_TRUE(assigned->changed) << c.name;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(assigned->cards[i].prompt, cards[i].prompt) << c.name;
    }
  }
}

TEST_F(CardIdsTest, AnAssignedIdTakesTheHistoryOfBothSidesAndTheReversal) {
  const DeckCard new_card = card("gato", "cat");
  // History of a card without an id is stored under a key computed from the card itself, so the
  // test derives that key instead of spelling it out.
  const DatumKey content_key = fnv1a64_key_of(new_card);
  plant_history(content_key);
  plant_history(format_reverse_key(content_key));
  plant("INSERT INTO card_reversals VALUES ('" + content_key + "', 'manual', NULL, NULL);");

  const auto assigned = assign_missing_card_ids({card("perro", "dog", 1), new_card}, store_);
  ASSERT_TRUE(assigned) << display_text(assigned.error());
  // The first card already owns 1, so the new card gets 2, and the rows of both sides are expected
  // under card:2 below.
  ASSERT_EQ(assigned->cards[1].id, std::optional<std::uint64_t>(2));
  EXPECT_EQ(keys_everywhere(),
            (std::vector<std::string>{"events card:2", "events card:2", "events card:2:reverse",
                                      "events card:2:reverse", "reversals card:2",
                                      "schedules card:2", "schedules card:2:reverse",
                                      "states card:2 flag", "states card:2:reverse flag"}));
}

TEST_F(CardIdsTest, TwoEqualCardsWithoutIdLeaveTheWholeHistoryToTheFirst) {
  // Equal text gives both cards the same content key. The first card's move empties that key, so
  // the second gets id 2 with no rows to take over.
  const DeckCard twin = card("same", "text");
  plant_history(fnv1a64_key_of(twin));
  const auto assigned = assign_missing_card_ids({twin, twin}, store_);
  ASSERT_TRUE(assigned) << display_text(assigned.error());
  EXPECT_EQ(ids_of(assigned->cards), (std::vector<std::optional<std::uint64_t>>{1, 2}));
  EXPECT_EQ(texts("SELECT DISTINCT datum_key FROM review_events"),
            std::vector<std::string>{"card:1"});
}

TEST_F(CardIdsTest, ARenamingErrorMovesNoHistoryAndTheRetryGivesTheSameIds) {
  const DeckCard first = card("one", "1");
  const DeckCard second = card("two", "2");
  plant_history(fnv1a64_key_of(first));
  plant_history(fnv1a64_key_of(second));
  // The first card's move to card:1 can succeed before this trigger stops the second card's move
  // to card:2. The comparison below then shows that the first move was undone along with the
  // second.
  plant(
      "CREATE TRIGGER refuse_card_two BEFORE UPDATE ON card_states "
      "WHEN NEW.datum_key = 'card:2' BEGIN SELECT RAISE(ABORT, 'card 2 refused'); END;");
  const std::vector<std::string> before = keys_everywhere();
  const auto failed = assign_missing_card_ids({first, second}, store_);
  ASSERT_FALSE(failed);
  EXPECT_EQ(display_text(failed.error()), "review database error: card 2 refused");
  EXPECT_EQ(keys_everywhere(), before);

  // With the trigger gone the same call goes through. A row left under card:1 by the failed call
  // would have reserved that id and changed the result.
  plant("DROP TRIGGER refuse_card_two;");
  const auto assigned = assign_missing_card_ids({first, second}, store_);
  ASSERT_TRUE(assigned) << display_text(assigned.error());
  EXPECT_EQ(ids_of(assigned->cards), (std::vector<std::optional<std::uint64_t>>{1, 2}));
  EXPECT_EQ(texts("SELECT DISTINCT datum_key FROM review_events ORDER BY 1"),
            (std::vector<std::string>{"card:1", "card:2"}));
}

// A deck whose ids reached the file while the moves of its history were lost (a repair killed
// between the file's replace and the commit): the next assignment moves what is left under a
// card's content key, unless the card's id key already holds rows of its own.
struct LeftoverCase {
  std::string_view name;
  std::vector<DeckCard> cards;
  // SQL that fills the emptied tables before the case runs.
  std::string plant;
  std::vector<std::string> expected_keys;
  // Tells whether the call gave out an id. Moving history to an id that a card already has does
  // not count as a change, so this is true just for the cases with a twin that lacks an id.
  bool changed = false;
};

TEST_F(CardIdsTest, HistoryLeftUnderTheContentKeyOfACardWithAnIdMovesToTheIdWhenItHasNone) {
  const DeckCard cat = card("gato", "cat", 2);
  const DatumKey cat_key = fnv1a64_key_of(cat);
  // A smaller history than plant_history writes, one event and one state, which keeps the expected
  // lists short. Like that method it needs a key without single quotes.
  const auto history = [&](const DatumKey& key) {
    return "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
           "recall_feedback) VALUES ('" +
           key + "', 100, 2, 3); INSERT INTO card_states VALUES ('" + key + "', 'flag', NULL);";
  };
  const std::string cat_history = history(cat_key) + history(format_reverse_key(cat_key)) +
                                  "INSERT INTO card_reversals VALUES ('" + cat_key +
                                  "', 'manual', NULL, NULL);";
  // Deck order decides between twins. When the card with id 2 comes first, it takes the rows and
  // its twin starts empty; when the twin without an id comes first, it gets id 1, the smallest
  // free one, and the rows go to card:1, leaving nothing for card 2.
  const LeftoverCase cases[] = {
      {"the id key is free: both sides and the reversal move",
       {card("perro", "dog", 1), cat},
       history("card:1") + cat_history,
       {"events card:1", "events card:2", "events card:2:reverse", "reversals card:2",
        "states card:1 flag", "states card:2 flag", "states card:2:reverse flag"}},
      {"the id key holds a row: nothing moves",
       {cat},
       history("card:2") + cat_history,
       {"events card:2", "events " + cat_key, "events " + cat_key + ":reverse",
        "reversals " + cat_key, "states card:2 flag", "states " + cat_key + " flag",
        "states " + cat_key + ":reverse flag"}},
      {"the id's reverse side holds a row: nothing moves",
       {cat},
       "INSERT INTO card_states VALUES ('card:2:reverse', 'suspended', NULL);" + history(cat_key),
       {"events " + cat_key, "states card:2:reverse suspended", "states " + cat_key + " flag"}},
      {"a twin after the card with an id starts without history",
       {cat, card("gato", "cat")},
       cat_history,
       {"events card:2", "events card:2:reverse", "reversals card:2", "states card:2 flag",
        "states card:2:reverse flag"},
       true},
      {"a twin without id before the card with an id takes the history",
       {card("gato", "cat"), cat},
       cat_history,
       {"events card:1", "events card:1:reverse", "reversals card:1", "states card:1 flag",
        "states card:1:reverse flag"},
       true},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No case here plants a schedule or a legacy exclusion, so those tables need no clearing.
    plant("DELETE FROM review_events; DELETE FROM card_states; DELETE FROM card_reversals;" +
          c.plant);
    const auto assigned = assign_missing_card_ids(c.cards, store_);
    ASSERT_TRUE(assigned) << display_text(assigned.error());
    EXPECT_EQ(assigned->changed, c.changed);
    EXPECT_EQ(keys_everywhere(), c.expected_keys);
  }
}

TEST_F(CardIdsTest, TheLegacyExclusionOfALeftoverContentKeyMovesToo) {
  const DeckCard cat = card("gato", "cat", 2);
  // The exclusion is the sole row under the content key, so the leftover has to be noticed from
  // the legacy table alone, with no event, schedule or state to point to it.
  plant(legacy_table_ + "INSERT INTO legacy_card_reversal_exclusions VALUES ('" +
        fnv1a64_key_of(cat) + "');");
  const auto assigned = assign_missing_card_ids({cat}, store_);
  ASSERT_TRUE(assigned) << display_text(assigned.error());
  EXPECT_EQ(texts("SELECT datum_key FROM legacy_card_reversal_exclusions"),
            std::vector<std::string>{"card:2"});
}

// The events' key index is kept up for a move of a few events and built again for a move of
// most; either way the rows end under the same keys and the index is there as it was.
TEST_F(CardIdsTest, AMoveOfFewOrOfMostEventsEndsTheSameWithTheIndexInPlace) {
  // The index's stored definition is compared as text before and after, so an index built again
  // with other columns or options would fail the test.
  const std::string index_sql =
      "SELECT sql FROM sqlite_master WHERE name = 'review_events_datum_time'";
  const std::string index_before = text(index_sql);
  // With no other events the two moved rows are the whole table; with 50 others they are 2 of 52.
  // That covers a move of most events and a move of a few.
  for (const int other_events : {0, 50}) {
    SCOPED_TRACE(other_events);
    plant("DELETE FROM review_events; DELETE FROM card_schedules; DELETE FROM card_states;");
    std::string others;
    for (int i = 0; i < other_events; ++i) {
      others +=
          "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
          "recall_feedback) VALUES ('card:1', " +
          std::to_string(i) + ", 0, 1);";
    }
    plant(others);
    const DeckCard new_card = card("gato", "cat");
    plant_history(fnv1a64_key_of(new_card));
    const auto assigned = assign_missing_card_ids({card("perro", "dog", 1), new_card}, store_);
    ASSERT_TRUE(assigned) << display_text(assigned.error());
    // INDEXED BY makes SQLite refuse the statement when the named index is missing or cannot be
    // used, so the query itself proves the index is there. The condition holds for every text key
    // and gives the index a range to search.
    EXPECT_EQ(texts("SELECT datum_key || ' ' || count(*) FROM review_events INDEXED BY "
                    "review_events_datum_time WHERE datum_key >= '' GROUP BY datum_key"),
              (other_events == 0 ? std::vector<std::string>{"card:2 2"}
                                 : std::vector<std::string>{
                                       "card:1 " + std::to_string(other_events), "card:2 2"}));
    EXPECT_EQ(text(index_sql), index_before);
  }
}

// The lookup of the deck's free ids against the reading of every stored id it stands in for,
// for keys of every form in every table; a padded number or too many stored ids gives none.
TEST_F(CardIdsTest, ProbedFreeIdIsTheSmallestThatNoKeyNames) {
  constexpr const char* kEvent =
      "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
      "recall_feedback) VALUES ";
  struct Case {
    const char* name;
    std::string rows;
    std::vector<std::uint64_t> deck;
    // The limit handed to the probe; reaching it without finding a free id gives no answer.
    std::size_t most_probes;
    // Empty when the probe cannot tell, which is a valid outcome and not an error.
    std::optional<std::uint64_t> expected;
  };
  // The last two cases differ in the limit alone. The deck holds 1 and the store 2 to 5, so a
  // limit of 4 ends without an answer, while a limit of 5 reaches 6.
  const Case cases[] = {
      {"nothing stored", "", {}, 4, 1},
      {"the deck's own ids stored",
       std::string(kEvent) + "('card:1', 1, 0, 1), ('card:2', 1, 0, 1);",
       {1, 2},
       4,
       3},
      {"a plus sign in the schedules",
       "INSERT INTO card_schedules VALUES ('card:+3', 'new', 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL);",
       {1, 2},
       4,
       4},
      {"reverse sides in the states and the reversals",
       "INSERT INTO card_states VALUES ('card:3:reverse', 'flag', NULL), "
       "('card:+4:reverse', 'suspended', 1);"
       "INSERT INTO card_reversals VALUES ('card:6', 'manual', NULL, NULL);",
       {1, 2, 5},
       4,
       7},
      {"the legacy table",
       legacy_table_ + "INSERT INTO legacy_card_reversal_exclusions VALUES ('card:2');",
       {1},
       4,
       3},
      {"keys that name no id",
       std::string(kEvent) +
           "('card:x1', 1, 0, 1), ('card:+', 1, 0, 1), ('card:0', 1, 0, 1), "
           "('fnv1a64:00000000000000ff', 1, 0, 1), ('card:1:reverse:reverse', 1, 0, 1);",
       {},
       4,
       1},
      {"ids far past the deck", std::string(kEvent) + "('card:10', 1, 0, 1);", {1, 2, 3}, 4, 4},
      {"a padded number",
       std::string(kEvent) + "('card:04', 1, 0, 1);",
       {1, 2, 3},
       4,
       std::nullopt},
      {"a padded number after a plus sign",
       "INSERT INTO card_reversals VALUES ('card:+007', 'manual', NULL, NULL);",
       {},
       4,
       std::nullopt},
      {"a key that is no text",
       "INSERT INTO card_states VALUES (x'01', 'flag', NULL);",
       {},
       4,
       std::nullopt},
      {"a key that is null",
       "INSERT INTO card_reversals VALUES (NULL, 'manual', NULL, NULL);",
       {},
       4,
       std::nullopt},
      {"more stored ids than are looked up",
       std::string(kEvent) +
           "('card:2', 1, 0, 1), ('card:3', 1, 0, 1), ('card:4', 1, 0, 1), ('card:5', 1, 0, 1);",
       {1},
       4,
       std::nullopt},
      {"as many as are looked up, and one more free",
       std::string(kEvent) +
           "('card:2', 1, 0, 1), ('card:3', 1, 0, 1), ('card:4', 1, 0, 1), ('card:5', 1, 0, 1);",
       {1},
       5,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The legacy table is dropped, not emptied, because the case that uses it runs a plain CREATE
    // TABLE, which would fail if the table were still there.
    plant(
        "DELETE FROM review_events; DELETE FROM card_schedules; DELETE FROM card_states; "
        "DELETE FROM card_reversals; DROP TABLE IF EXISTS legacy_card_reversal_exclusions;" +
        c.rows);
    const auto probed = probe_free_card_id(store_, c.deck, c.most_probes);
    ASSERT_TRUE(probed) << display_text(probed.error());
    EXPECT_EQ(*probed, c.expected);
    // The outer result carries database errors and the inner optional the answer, so the
    // comparison with the full reading runs just when the probe named an id.
    if (const auto stored = stored_card_ids(store_); *probed) {
      ASSERT_TRUE(stored) << display_text(stored.error());
      EXPECT_EQ(**probed, smallest_free_card_id(*stored, c.deck));
    }
  }
}

}  // namespace
}  // namespace velmor
