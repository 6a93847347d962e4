/*
 * Checks the rules for database names and card ids on plain values, with no database open. Tables
 * of inputs and expected results cover how a deck path becomes its review database's path and
 * which stored keys reserve an id. The allocator tests load stored ids, add deck ids through
 * mark_used and read take(); the last test holds smallest_free_card_id to the same answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/card_ids.hpp"

namespace velmor {
namespace {

struct DeckPathCase {
  std::string_view deck_path;
  std::string_view database_path;
};

// The last extension alone goes, so archive.tar.gz keeps archive.tar, and a leading dot starts no
// extension. A file name that is missing or not UTF-8 gives the stem deck.
constexpr DeckPathCase kDeckPaths[] = {
    {"decks/deck.velmor-deck", "decks/deck.reviews.sqlite3"},
    {"Spanish verbs.txt", "Spanish verbs.reviews.sqlite3"},
    {"deck", "deck.reviews.sqlite3"},
    {".velmor-deck", ".velmor-deck.reviews.sqlite3"},
    {"archive.tar.gz", "archive.tar.reviews.sqlite3"},
    {"\xff\xfe.txt", "deck.reviews.sqlite3"},
    {"decks/bad\xc3(.txt", "decks/deck.reviews.sqlite3"},
    {"/home/ana/Sprachen/Wörter.txt", "/home/ana/Sprachen/Wörter.reviews.sqlite3"},
    {"/deck.txt", "/deck.reviews.sqlite3"},
    {"", "./deck.reviews.sqlite3"},
    {"/", "./deck.reviews.sqlite3"},
    {"decks/..", "decks/deck.reviews.sqlite3"},
    {"a\\b.txt", "a\\b.reviews.sqlite3"},
    {"decks//deck.txt", "decks/deck.reviews.sqlite3"},
};

TEST(ReviewDatabasePathForDeck, NamesTheDatabaseAfterTheDeckStemBesideTheDeck) {
  for (const DeckPathCase& c : kDeckPaths) {
    EXPECT_EQ(review_database_path_for_deck(std::string(c.deck_path)).native(), c.database_path)
        << "deck path: " << c.deck_path;
  }
}

struct StoredKeyCase {
  std::string_view key;
  std::optional<std::uint64_t> id;
};

// A plus sign and leading zeros still name an id, and one :reverse suffix is dropped.
// 18446744073709551615 is the largest 64-bit value, so the number after it overflows and names
// none, while card:0 does yield 0.
constexpr StoredKeyCase kStoredKeys[] = {
    {"card:7", 7},
    {"card:7:reverse", 7},
    {"card:+7", 7},
    {"card:007", 7},
    {"card:0", 0},
    {"card:18446744073709551615:reverse", UINT64_MAX},
    {"card:+", std::nullopt},
    {"card:x7", std::nullopt},
    {"card:-7", std::nullopt},
    {"card:", std::nullopt},
    {"card:18446744073709551616", std::nullopt},
    {"card:7:reverse:reverse", std::nullopt},
    {"card:7:rev", std::nullopt},
    {"fnv1a64:00000000000000ff", std::nullopt},
    {"fnv1a64:00000000000000ff:reverse", std::nullopt},
};

TEST(StoredIdOfKey, ReservesTheIdsOfCardKeysAndOfTheirReverseSides) {
  for (const StoredKeyCase& c : kStoredKeys) {
    EXPECT_EQ(stored_id_of_key(c.key), c.id) << "key: " << c.key;
  }
}

TEST(CardIdAllocator, HandsOutTheSmallestFreeIdsInTurn) {
  const std::vector<std::uint64_t> stored = {2, 5};
  CardIdAllocator allocator(stored);
  allocator.mark_used(1);
  allocator.mark_used(3);
  // Ids 1, 2, 3 and 5 are taken, so 4 comes first, then 5 is passed over.
  EXPECT_EQ(allocator.take(), 4u);
  EXPECT_EQ(allocator.take(), 6u);
  EXPECT_EQ(allocator.take(), 7u);
}

TEST(CardIdAllocator, StartsAtOneAndSkipsIdsMarkedAfterTheCursorMoved) {
  const std::vector<std::uint64_t> stored = {0};
  CardIdAllocator allocator(stored);
  EXPECT_EQ(allocator.take(), 1u);
  // These marks arrive after 1 was handed out; both lie ahead, so the next id is 4.
  allocator.mark_used(2);
  allocator.mark_used(3);
  EXPECT_EQ(allocator.take(), 4u);
}

// The one-card shortcut against the allocator it stands in for, on lists with gaps, repeats,
// zero, ids far past the count and ids in no order.
TEST(SmallestFreeCardId, IsTheFirstIdTheAllocatorHandsOut) {
  struct Case {
    std::vector<std::uint64_t> stored;
    std::vector<std::uint64_t> deck;
  };
  const Case cases[] = {
      {{}, {}},
      {{0}, {}},
      {{1, 2, 3}, {}},
      {{}, {3, 2, 1}},
      {{2, 5}, {1, 3}},
      {{1, 1, 2, 2}, {2, 3, 3}},
      {{1000, 1'000'000, 18'446'744'073'709'551'615u}, {1, 2}},
      {{4, 3, 2}, {1, 6, 5}},
  };
  for (const Case& c : cases) {
    // Every case needs a fresh allocator, because take() uses up the id it returns.
    CardIdAllocator allocator(c.stored);
    for (const std::uint64_t id : c.deck) {
      allocator.mark_used(id);
    }
    EXPECT_EQ(smallest_free_card_id(c.stored, c.deck), allocator.take())
        << ::testing::PrintToString(c.stored) << " " << ::testing::PrintToString(c.deck);
  }
}

}  // namespace
}  // namespace velmor
