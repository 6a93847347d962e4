// What the card and deck operations share: their texts in the state's language and the refusal
// of a change while a pass runs.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/state/app_state.hpp"

namespace velmor {

inline constexpr std::string_view kCardChangesNeedNoPass =
    "Card modifications are only allowed before a cycle starts.";
inline constexpr std::string_view kNoSelectedCardToEdit = "There is no selected card to edit.";
inline constexpr std::string_view kReverseCardsNotEditable =
    "Generated reverse cards cannot be edited yet.";
inline constexpr std::string_view kSameResponseConflict =
    "This card cannot be reversed because another card has the same response.";
inline constexpr std::string_view kReverseCardRemoved =
    "Reverse card removed. The parent card remains.";

// The English catalogue text in the state's language.
std::string translated(const AppState& state, std::string_view english);

// Refuses with kCardChangesNeedNoPass while a pass runs.
[[nodiscard]] std::expected<void, std::string> refuse_during_pass(const AppState& state);

// Writes the deck file from the state's own cards, which the caller has changed in place
// (copying a large deck's every card costs more than writing them), and takes them as
// write_deck_file takes its cards. After an error the caller puts its change back.
[[nodiscard]] std::expected<void, std::string> write_deck_file_from_state(
    AppState& state, std::optional<DatumKey> select_key, std::string success_text);

}  // namespace velmor
