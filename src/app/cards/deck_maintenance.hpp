// Deck-wide operations: saving the deck's header, scrubbing the review database of rows no card
// of the deck uses, and reclaiming its free space. Errors are texts in the state's language.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "app/state/app_state.hpp"

namespace velmor {

// Writes the deck with its version header and these entries, then takes them; cards,
// selection and rows stay as they are.
[[nodiscard]] std::expected<void, std::string> save_deck_metadata(AppState& state,
                                                                  DeckMetadata metadata);
// Purges ended marks and deletes the review data of keys no card has; the number of rows
// removed. Steps done before a later failure stay done.
[[nodiscard]] std::expected<std::uint64_t, std::string> scrub_dormant_review_data(AppState& state);
// Purges ended marks and vacuums the database; no backup is taken.
[[nodiscard]] std::expected<void, std::string> reclaim_database_space(AppState& state);

}  // namespace velmor
