// The two halves of a deck file rewrite after a card or deck change: replacing the file (render,
// backup, atomic replace) without touching the state, and taking the new cards into the state.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app_state.hpp"

namespace velmor {

// Renders the deck text from the header and cards, backs the file up as the deck backup policy
// says and replaces it atomically. The state is left as it is. The result is a note for the
// success status (old backups that could not be pruned), or the error text; after an error the
// file is untouched.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> replace_deck_file(
    const AppState& state, const DeckMetadata& metadata, DeckVersion version,
    std::span<const DeckCard> cards);

// Takes the cards of a file just written: drops the pass, selects the key, rebuilds the rows and
// sets the status.
void install_deck_cards(AppState& state, std::vector<DeckCard> cards,
                        std::optional<DatumKey> select_key, std::string status);

}  // namespace velmor
