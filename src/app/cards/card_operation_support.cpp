/*
 * Supplies the card operations with translated texts, the refusal that guards changes during a
 * pass, and the shared path that replaces the deck file and then installs the state's cards. A
 * failed replacement returns before the install.
 */
#include "app/cards/card_operation_support.hpp"

#include <utility>
#include <vector>

#include "app/cards/deck_file_write.hpp"
#include "platform/expected.hpp"

namespace velmor {

std::string translated(const AppState& state, std::string_view english) {
  return std::string(translate(language_code(state.language), english));
}

std::expected<void, std::string> refuse_during_pass(const AppState& state) {
  if (state.session) {
    return std::unexpected(translated(state, kCardChangesNeedNoPass));
  }
  return {};
}

std::expected<void, std::string> write_deck_file_from_state(AppState& state,
                                                            std::optional<DatumKey> select_key,
                                                            std::string success_text) {
  VELMOR_ASSIGN_OR_RETURN(
      const std::optional<std::string> note,
      replace_deck_file(state, state.metadata, state.deck_version, state.cards));
  // From here until install_deck_cards returns, state.cards has been moved from and must not be
  // read.
  std::vector<DeckCard> cards = std::move(state.cards);
  install_deck_cards(state, std::move(cards), std::move(select_key),
                     append_status_note(std::move(success_text), note));
  return {};
}

}  // namespace velmor
