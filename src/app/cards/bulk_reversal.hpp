// Reverse sides for every eligible card in one step, recorded as a bulk batch, and the undo of
// the newest batch; with the two counts the menus use to enable them. Errors are texts.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "app/state/app_state.hpp"

namespace velmor {

// The cards without a reversal or a non-reversible mark whose normalised response is unique.
[[nodiscard]] std::expected<std::uint64_t, std::string> count_bulk_reversal_candidates(
    const AppState& state);
// Reverses them all as one new batch, after the review database backup; the number reversed.
[[nodiscard]] std::expected<std::uint64_t, std::string> make_eligible_cards_reversible(
    AppState& state);
// The reversals left in the newest batch (0 when there is none).
[[nodiscard]] std::expected<std::uint64_t, std::string> count_last_bulk_reversal(
    const AppState& state);
// Deletes them, after the review database backup; the number deleted.
[[nodiscard]] std::expected<std::uint64_t, std::string> revert_last_bulk_reversal(AppState& state);

}  // namespace velmor
