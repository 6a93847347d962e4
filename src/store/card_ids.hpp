// Inside the store: the allocator of card ids and the ids stored keys keep from new cards.
// The operations on ids are in store/store.hpp.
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
#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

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

}  // namespace velmor
