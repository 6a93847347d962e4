// The two halves of a deck file rewrite after a card or deck change: replacing the file (render,
// backup, atomic replace) without touching the state, and taking the new cards into the state.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/state/app_state.hpp"

namespace velmor {

// Renders the deck text from the header and cards, backs the file up as the deck backup policy
// says and replaces it atomically. The state is left as it is, but for its record of the deck
// file. The result is a note for the success status (old backups that could not be pruned), or
// the error text; after an error the file is untouched. A file that another program changed
// since the state last read or wrote it is refused before anything is done.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> replace_deck_file(
    AppState& state, const DeckMetadata& metadata, DeckVersion version,
    std::span<const DeckCard> cards);

// The refusal of a rewrite when another program has changed the deck file since the state last
// read or wrote it.
[[nodiscard]] std::expected<void, std::string> refuse_deck_changed_elsewhere(AppState& state);

// For the minute timer: when another program has changed the deck file, the status line says so,
// before the user's next change is refused. Whether it has.
bool note_deck_changed_elsewhere(AppState& state);

// Takes the cards of a file just written: drops the pass, selects the key, rebuilds the rows and
// sets the status.
void install_deck_cards(AppState& state, std::vector<DeckCard> cards,
                        std::optional<DatumKey> select_key, std::string status);

}  // namespace velmor
