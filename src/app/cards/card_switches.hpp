// The switches of the selected study item: its flag, suspension and deferral (card states of
// the item's own key), its generated reverse side and its card's non-reversible mark (both of the
// parent card). Each reads the stored state to decide the direction. Errors are texts in the
// state's language; after one the status is unchanged.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "app/state/app_state.hpp"

namespace velmor {

inline constexpr std::int64_t kDeferralSeconds = 86'400;

// The only switch allowed in a pass, where it acts on the card in hand and leaves the rows.
[[nodiscard]] std::expected<void, std::string> flip_selected_card_flag(AppState& state);
[[nodiscard]] std::expected<void, std::string> flip_selected_card_suspension(AppState& state);
// On: deferred until 24 hours from now. Off: the deferral ends now.
[[nodiscard]] std::expected<void, std::string> flip_selected_card_deferral(AppState& state);
// Gives the card a reverse side or removes it; on a reverse item, removes it and selects the
// parent.
[[nodiscard]] std::expected<void, std::string> flip_selected_card_reversal(AppState& state);
// Marking rewrites the deck and then deletes the card's reversal; a failed deletion puts the old
// deck file back, so the deck, the database and the state stay as they were.
[[nodiscard]] std::expected<void, std::string> flip_selected_card_non_reversible(AppState& state);

}  // namespace velmor
