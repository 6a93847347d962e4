/*
 * Checks the rules behind card changes as functions of plain decks, key lists and metadata, with
 * no deck opened. The tables label each case, so a failure names its row. Two tests deal with
 * responses: whether a reversed card shares its answer, and which cards could be reversed. Two
 * more pick the row to select from an ordered list of visible keys, and the last one refuses
 * metadata. Results about a deck are zero-based positions, while reversals are given as keys, so a
 * conflict on `card:2` is reported as 1.
 */
#include "app/cards/card_change_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmor {
namespace {

using Keys = std::vector<DatumKey>;

DeckCard card(std::uint64_t id, std::string response) {
  return DeckCard{id, "prompt " + std::to_string(id), std::move(response), false};
}

TEST(ReversalConflict, OnlyAReversedCardWithASharedNormalisedResponseConflicts) {
  // Responses are compared after normalising: ` x\r\ny ` matches `x\ny`, and so does `x\ry`, while
  // `A` and `a` stay different. In the last case cards 3 and 4 both conflict; position 2 is
  // expected because deck order decides, not the order of the keys.
  const struct {
    const char* what;
    std::vector<DeckCard> cards;
    DatumKeySet reversals;
    std::optional<std::size_t> conflict;
  } cases[] = {
      {"no reversals", {card(1, "a"), card(2, "a")}, {}, std::nullopt},
      {"shared, neither reversed", {card(1, "a"), card(2, "a")}, {"card:3"}, std::nullopt},
      {"reversed and unique", {card(1, "a"), card(2, "b")}, {"card:1"}, std::nullopt},
      {"reversed, shared exactly", {card(1, "a"), card(2, "a")}, {"card:2"}, 1},
      {"line ends and blanks", {card(1, " x\r\ny "), card(2, "x\ny")}, {"card:1"}, 0},
      {"a lone carriage return", {card(1, "x\ry"), card(2, "x\ny")}, {"card:2"}, 1},
      {"case counts", {card(1, "A"), card(2, "a")}, {"card:1", "card:2"}, std::nullopt},
      {"first of two conflicts",
       {card(1, "u"), card(2, "v"), card(3, "v"), card(4, "u")},
       {"card:4", "card:3"},
       2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_reversal_conflict(c.cards, c.reversals), c.conflict) << c.what;
  }
}

// The same positions as the engine's own rule, on decks where normalising changes, trims or
// leaves the responses alone.
TEST(ReversalEligibility, MatchesTheEnginesRule) {
  std::vector<DeckCard> cards;
  for (std::uint64_t id = 1; id <= 12; ++id) {
    cards.push_back(card(id, "r" + std::to_string(id % 5)));
  }
  // Replacing these responses also frees generated ones: cards 3 and 4 no longer hold `r3` and
  // `r4`, so cards 8 and 9 become unique.
  cards[0].response = "x\r\ny";
  cards[1].response = " x\ny\t";
  cards[2].response = "x\ry";
  cards[3].response = "lone\r";
  cards[4].non_reversible = true;
  cards[5].response = "unique six";
  cards[6].response = "unique seven";
  const DatumKeySet none;
  const DatumKeySet reversed{"card:7", "card:9"};
  const DatumKeySet marked{"card:5"};
  for (const DatumKeySet* keys : {&none, &reversed}) {
    EXPECT_EQ(eligible_for_reversal(cards, *keys, marked),
              reversal_eligible_card_indices(cards, *keys, marked));
  }
  // Positions 0 to 2 share one normalised response, 4 is the marked card, 6 and 8 are reversed
  // already, and 9 shares `r0` with card 5.
  EXPECT_EQ(eligible_for_reversal(cards, reversed, marked),
            (std::vector<std::size_t>{3, 5, 7, 10, 11}));
  const NormalizedResponses responses(cards);
  // Goes one step past the end, so both functions must also agree on an index that names no card.
  for (std::size_t i = 0; i <= cards.size(); ++i) {
    EXPECT_EQ(responses.is_unique(i), response_is_unique(cards, i)) << i;
  }
}

TEST(RemovalSelection, AfterTheRowThenBeforeItNearestFirst) {
  const Keys visible{"a", "b", "c", "d", "e"};
  // A removed key that is not in the list has no neighbours, so the whole list is expected in its
  // own order.
  const struct {
    const char* removed;
    Keys candidates;
  } cases[] = {
      {"c", {"d", "e", "b", "a"}},
      {"a", {"b", "c", "d", "e"}},
      {"e", {"d", "c", "b", "a"}},
      {"hidden", {"a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(removal_selection_candidates(visible, c.removed), c.candidates) << c.removed;
  }
  EXPECT_EQ(removal_selection_candidates(Keys{"only"}, "only"), Keys{});
  EXPECT_EQ(removal_selection_candidates(Keys{}, "x"), Keys{});
}

TEST(SelectionChoice, FirstVisiblePreferredKeyElseTheFirstRow) {
  // The order of `preferred` wins over the order of the rows: with a, b, c visible and c, b
  // preferred, c is chosen.
  const struct {
    const char* what;
    Keys visible;
    Keys preferred;
    std::optional<DatumKey> chosen;
  } cases[] = {
      {"nothing visible", {}, {"a"}, std::nullopt},
      {"first preferred visible", {"a", "b", "c"}, {"c", "b"}, "c"},
      {"skips hidden preferred", {"a", "b", "c"}, {"x", "b"}, "b"},
      {"none preferred visible", {"a", "b"}, {"x", "y"}, "a"},
      {"no preference", {"b", "a"}, {}, "b"},
      {"many hidden before a visible one",
       {"a", "b", "c"},
       {"u", "v", "w", "x", "y", "c", "b"},
       "c"},
      {"many preferred, none visible", {"a", "b"}, {"u", "v", "w", "x", "y", "z"}, "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pick_selection_key(c.visible, c.preferred), c.chosen) << c.what;
  }
}

TEST(DeckMetadataCheck, RefusesWhatTheDeckReaderWouldNotReadBack) {
  // Values may be empty or hold `=`, but no CR or LF; keys are limited to a small character set,
  // and `deck_version` is refused although its characters are allowed.
  const struct {
    DeckMetadata metadata;
    std::optional<std::string> problem;
  } cases[] = {
      {{}, std::nullopt},
      {{{"title", ""}, {"author", "A = B"}, {"url", "http://x/?a=1"}, {"x_2", "v"}}, std::nullopt},
      {{{"", "v"}}, "metadata key is empty"},
      {{{"Title", "v"}}, "metadata key `Title` may hold only 0-9, a-z and `_`"},
      {{{"my key", "v"}}, "metadata key `my key` may hold only 0-9, a-z and `_`"},
      {{{"a=b", "v"}}, "metadata key `a=b` may hold only 0-9, a-z and `_`"},
      {{{"deck_version", "3"}}, "metadata key `deck_version` is reserved for the deck version"},
      {{{"title", "one\ntwo"}}, "metadata value of `title` contains a line break"},
      {{{"description", "one\rtwo"}}, "metadata value of `description` contains a line break"},
      {{{"author", "ok"}, {"title", "x\r\n:::\n\nQ\n---\nA\n===\n"}},
       "metadata value of `title` contains a line break"},
  };
  for (const auto& c : cases) {
    // An empty map has no first element to read, so its label is fixed.
    const std::string first_key = c.metadata.empty() ? "(none)" : c.metadata.begin()->first;
    EXPECT_EQ(deck_metadata_problem(c.metadata), c.problem) << first_key;
  }
}

}  // namespace
}  // namespace velmor
