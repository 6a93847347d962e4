// Pruning the deck backups of a folder to the newest copy per deck.
#pragma once

#include <cstdint>
#include <expected>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor {

struct PruneCounts {
  std::size_t removed = 0;
  std::size_t kept = 0;

  bool operator==(const PruneCounts&) const = default;
};

// Keeps the newest listed backup of each deck, renumbered 1, 2, ... in deck path order, and
// rewrites the index. A failure leaves every remaining backup listed under its own name.
[[nodiscard]] std::expected<PruneCounts, IoError> prune_deck_backups(const Path& folder);

}  // namespace velmor
