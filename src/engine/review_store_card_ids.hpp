// Card ids for cards that have none, the ids already taken by stored keys, the renaming of a
// card's history to its new key, and the name of the review database beside a deck file.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/deck_format.hpp"
#include "engine/review_store.hpp"
#include "engine/store_error.hpp"

namespace velmor {

// Hands out the smallest ids of 1 or more that are used neither by the given ids nor by an id
// handed out before. Ids are only ever added, so the smallest free id never moves down and one
// upward cursor finds each in turn.
class CardIdAllocator {
 public:
  explicit CardIdAllocator(std::span<const std::uint64_t> used_ids);

  // Marks an id as used (a deck card's own id).
  void mark_used(std::uint64_t id);
  // The smallest free id, which is then used.
  std::uint64_t take();

 private:
  std::unordered_set<std::uint64_t> used_;
  std::uint64_t next_candidate_ = 1;
};

// The id a stored key keeps from new cards: "card:N" and also "card:N:reverse", so that a new
// card never inherits the schedule, history or marks of an old card's reverse side.
std::optional<std::uint64_t> stored_id_of_key(std::string_view datum_key);

// Distinct ids, ascending, of every stored key that keeps its id from new cards, across
// review_events, card_schedules, card_states, card_reversals and the legacy exclusion table.
std::expected<std::vector<std::uint64_t>, StoreError> stored_card_ids(ReviewStore& store);

// Moves every row of `old_key`, and of its reverse side `old_key:reverse`, to `new_key` (and
// `new_key:reverse`) in one transaction. Returns the number of review events moved to `new_key`.
// The same key on both sides is a no-op returning 0.
std::expected<std::uint64_t, StoreError> rename_datum_key(ReviewStore& store,
                                                          std::string_view old_key,
                                                          std::string_view new_key);

struct AssignedCardIds {
  std::vector<DeckCard> cards;
  bool changed = false;  // at least one card was given an id
};

// Gives every card without an id the smallest free id in deck order, moving the history of its
// content key (and of its reverse side) to its id key. All renamings are one transaction: on an
// error nothing has moved, so the next open hands out the same ids again.
std::expected<AssignedCardIds, StoreError> assign_missing_card_ids(std::vector<DeckCard> cards,
                                                                   ReviewStore& store);

// The review database beside a deck file: its folder joined with the deck file's stem and
// ".reviews.sqlite3" ("deck" stands in for a missing, empty or non-UTF-8 stem).
std::filesystem::path review_database_path_for_deck(const std::filesystem::path& deck_path);

}  // namespace velmor
