// The texts of the learning dashboard and of the selected card's details, gathered from the deck
// and the review database. Both only read, and both work during a pass.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/state/app_state.hpp"

namespace velmor {

// The dashboard in the state's language; the error is the store's text.
[[nodiscard]] std::expected<std::string, std::string> compose_learning_dashboard(
    const AppState& state);
// The details of the selected item; none when nothing is selected.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> compose_card_details(
    const AppState& state);

}  // namespace velmor
