/*
 * Checks how deck cards get their keys and how those keys steer which study items are built. A
 * card is keyed by its id, or by a hash of its text when it has none, and a reverse item adds a
 * suffix to its card's key. Sets of such keys then decide which cards get a reverse item and which
 * are still eligible for one. Responses are normalized before they are compared for uniqueness.
 */
#include "engine/study_item.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

DeckCard card(std::optional<std::uint64_t> id, std::string prompt, std::string response,
              bool non_reversible = false) {
  return DeckCard{id, std::move(prompt), std::move(response), non_reversible};
}

// An id wins over the text, up to the largest unsigned 64-bit value. Without one, the key depends
// on both texts and on where they divide: "ab" with "c" and "a" with "bc" get different keys.
TEST(DatumKeys, IdKeysAndContentKeys) {
  struct Case {
    DeckCard card;
    std::string_view key;
  };
  // Content keys worked out by hand from the FNV-1a 64 definition.
  const Case cases[] = {
      {card(42, "q", "a"), "card:42"},
      {card(18446744073709551615ULL, "q", "a"), "card:18446744073709551615"},
      {card(std::nullopt, "France", "Paris"), "fnv1a64:513254fb216fa089"},
      {card(std::nullopt, "ab", "c"), "fnv1a64:fd61c083ef200867"},
      {card(std::nullopt, "a", "bc"), "fnv1a64:ab40f6820d40b523"},
      {card(std::nullopt, "", ""), "fnv1a64:af63bd4c8601b7df"},
      {card(std::nullopt, "q ", "a"), "fnv1a64:96fb4d06d4ab3bc7"},
      {card(std::nullopt, "q", "a\r"), "fnv1a64:aae8250770995046"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(datum_key_of(c.card), c.key);
  }
  // The content key ignores the id: card 9 gets the same key as the France card without one.
  EXPECT_EQ(fnv1a64_key_of(card(9, "France", "Paris")), "fnv1a64:513254fb216fa089");
  EXPECT_EQ(format_card_key(7), "card:7");
  EXPECT_EQ(format_reverse_key("card:7"), "card:7:reverse");
}

TEST(DatumKeys, ParseCardKey) {
  struct Case {
    std::string_view key;
    std::optional<std::uint64_t> id;
  };
  // Parsing is looser than formatting: a plus sign and leading zeros are accepted, so card:0007
  // reads as 7, which formats as card:7. The number must fit in 64 unsigned bits;
  // 18446744073709551616 is one too many. A reverse key is refused while its suffix is still on.
  const Case cases[] = {
      {"card:42", 42},
      {"card:+42", 42},
      {"card:0007", 7},
      {"card:0", 0},
      {"card:18446744073709551615", 18446744073709551615ULL},
      {"card:", std::nullopt},
      {"card:+", std::nullopt},
      {"card:-", std::nullopt},
      {"card:-1", std::nullopt},
      {"card:++1", std::nullopt},
      {"card: 1", std::nullopt},
      {"card:18446744073709551616", std::nullopt},
      {"card:100000000000000000000", std::nullopt},
      {"card:42:reverse", std::nullopt},
      {"fnv1a64:513254fb216fa089", std::nullopt},
      {"Card:1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(parse_card_key(c.key), c.id);
  }
}

TEST(DatumKeys, StripReverseSuffix) {
  // One suffix comes off per call, and the colon belongs to it. An empty result is still a match,
  // unlike nullopt.
  EXPECT_EQ(strip_reverse_suffix("card:42:reverse"), "card:42");
  EXPECT_EQ(strip_reverse_suffix(":reverse"), "");
  EXPECT_EQ(strip_reverse_suffix("card:42"), std::nullopt);
  EXPECT_EQ(strip_reverse_suffix("reverse"), std::nullopt);
  EXPECT_EQ(strip_reverse_suffix("card:1:reverse:reverse"), "card:1:reverse");
}

TEST(DatumKeys, KeySetsAndNonReversibleKeys) {
  const std::vector<DeckCard> cards = {card(1, "a", "b", true), card(std::nullopt, "ab", "c"),
                                       card(3, "x", "y", true)};
  // Starts with a key from outside the deck, since extending must keep what the set already holds.
  DatumKeySet keys = {"card:99"};
  extend_with_datum_keys(keys, cards);
  EXPECT_EQ(keys, (DatumKeySet{"card:99", "card:1", "fnv1a64:fd61c083ef200867", "card:3"}));
  EXPECT_EQ(non_reversible_card_keys(cards), (std::vector<DatumKey>{"card:1", "card:3"}));
}

TEST(StudyItems, ReverseItemFollowsItsCardWhenTheSetHoldsTheKey) {
  const std::vector<DeckCard> cards = {card(1, "q1", "a1", true), card(2, "q2", "a2"),
                                       card(std::nullopt, "q3", "a3")};
  // The set alone decides: card 1 is non-reversible yet listed; card:77 is not in the deck.
  const DatumKeySet reversals = {"card:1", "card:77", datum_key_of(cards[2])};
  const auto items = build_study_items(cards, reversals);
  const std::string content_key = datum_key_of(cards[2]);
  // A reverse item swaps the texts, has no id and is not marked non-reversible, but it keeps the
  // index of its card, so the first two items share index 0. It comes directly after its card.
  const std::vector<StudyItem> expected = {
      {1, "q1", "a1", true, "card:1", 0, false},
      {std::nullopt, "a1", "q1", false, "card:1:reverse", 0, true},
      {2, "q2", "a2", false, "card:2", 1, false},
      {std::nullopt, "q3", "a3", false, content_key, 2, false},
      {std::nullopt, "a3", "q3", false, content_key + ":reverse", 2, true},
  };
  EXPECT_EQ(items, expected);
  EXPECT_EQ(parent_datum_key(items[1]), "card:1");
  EXPECT_EQ(parent_datum_key(items[2]), "card:2");

  EXPECT_EQ(build_study_items(cards, {}).size(), cards.size());
}

TEST(CardText, NormalizeLineEndsAndTrim) {
  struct Case {
    std::string_view text;
    std::string_view normalized;
  };
  // A CR LF pair is one line end and must not become two when lone CRs are replaced as well.
  // Trimming also takes Unicode spaces such as U+00A0 and U+3000, while spaces and tabs inside the
  // text stay.
  const Case cases[] = {
      {"a\r\nb\rc\n", "a\nb\nc"}, {"\r\r\n x \u00a0", "x"}, {"a\n\r\nb", "a\n\nb"},
      {"A  b,\tc", "A  b,\tc"},   {"\u3000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalize_card_text(c.text), c.normalized);
  }
}

TEST(Reversal, SharedNormalisedResponsesAndExcludedKeysAreNotEligible) {
  const std::vector<DeckCard> cards = {
      card(1, "q", "Paris\r\n"),    // same as 2 after normalising
      card(2, "q", "Paris"),        //
      card(3, "q", "line\r\ntwo"),  // same as 4
      card(4, "q", "line\ntwo"),    //
      card(5, "q", "paris"),        // case differs: unique
      card(6, "q", "Rome"),         // excluded by set A
      card(7, "q", "Oslo", true),   // excluded by set B
      card(8, "q", "Bern"),         // eligible
  };
  const DatumKeySet has_reverse = {"card:6"};
  const DatumKeySet non_reversible = {"card:7"};
  // Indices 4 and 7 are cards 5 and 8. Both members of a shared pair drop out, not just the
  // second, and swapping the two sets changes nothing.
  EXPECT_EQ(reversal_eligible_card_indices(cards, has_reverse, non_reversible),
            (std::vector<std::size_t>{4, 7}));
  EXPECT_EQ(reversal_eligible_card_indices(cards, non_reversible, has_reverse),
            (std::vector<std::size_t>{4, 7}));

  // Cards 6 and 7 are unique here although they are not eligible above, because this check looks
  // at responses alone.
  const std::vector<bool> unique = {false, false, false, false, true, true, true, true};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(response_is_unique(cards, i), unique[i]) << i;
  }
  // An index past the end counts as not unique, also for an empty deck.
  EXPECT_FALSE(response_is_unique(cards, cards.size()));
  EXPECT_FALSE(response_is_unique({}, 0));
}

}  // namespace
}  // namespace velmor
