// Adding, editing and removing cards: the selected study item, the card changes that rewrite the
// deck file, the reversal check run on a card list before it is written, and the choice of the
// selection that follows a change. Errors are texts in the state's language, for a message box.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.hpp"

namespace velmor {

// The item whose key is the selection; none when nothing is selected or the item is gone.
[[nodiscard]] std::expected<std::optional<StudyItem>, std::string> selected_study_item(
    const AppState& state);

// Appends the card under the smallest id that neither the deck nor the review database uses,
// and selects it.
[[nodiscard]] std::expected<void, std::string> add_card_to_deck(AppState& state, DeckCard card);
// Puts the edited texts into the selected card; it keeps its position, id and mark.
[[nodiscard]] std::expected<void, std::string> save_selected_card_edit(AppState& state,
                                                                       const DeckCard& edited);
// Puts the edited texts into the card in hand once its response is shown; the pass, the
// selection and the rows stay as they are.
[[nodiscard]] std::expected<void, std::string> save_edited_card(AppState& state,
                                                                const DeckCard& edited);
// Removes the selected card, or only the reversal of a selected reverse item.
[[nodiscard]] std::expected<void, std::string> remove_selected_card_from_deck(AppState& state);

// The refusal when a card of the list that has a reversal shares its normalised response with
// another card; the store's text when the reversals cannot be read.
std::optional<std::string> same_response_conflict(const AppState& state,
                                                  std::span<const DeckCard> cards);
// The keys of the rows the ready list would show for that card list, in display order.
[[nodiscard]] std::expected<std::vector<DatumKey>, std::string> visible_row_keys(
    const AppState& state, std::span<const DeckCard> cards);
// The first preferred key the list would show, else its first row; none when it shows nothing.
[[nodiscard]] std::expected<std::optional<DatumKey>, std::string> choose_selection_key(
    const AppState& state, std::span<const DeckCard> cards, std::span<const DatumKey> preferred);

}  // namespace velmor
