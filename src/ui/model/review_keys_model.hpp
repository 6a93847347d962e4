// The keyboard of a review pass without the toolkit: the phase a key is judged in, what the key
// does there, and the key codes the window reports for the keys that count.
#pragma once

#include <cstdint>
#include <optional>

#include "app/state/app_state.hpp"

namespace velmor {

// 0-4: the response is shown after that guess (0 = revealed without one); 5: no pass runs;
// 6: the prompt awaits the guess.
using ReviewKeyContext = std::uint8_t;
inline constexpr ReviewKeyContext kNoPassKeyContext = 5;
inline constexpr ReviewKeyContext kAwaitingGuessKeyContext = 6;

enum class ReviewAction : std::uint8_t {
  ToggleFlag = 0,
  DeferCard = 1,
  ToggleAudio = 2,
  EditCard = 3,
  RevealResponse = 4,
  EndPass = 5,
  Rate = 6,  // argument 0-3: rating 1-4
  None = 7,
};

struct ReviewKeyAction {
  ReviewAction action = ReviewAction::None;
  std::uint8_t argument = 0;

  bool operator==(const ReviewKeyAction&) const = default;
};

// Key codes as the toolkit reports them (the wx side checks them against its own names).
namespace review_key_code {
inline constexpr int kControlAlone = 308;
// With NumLock on, keypad 0-9 report these codes and no typed character on key down.
inline constexpr int kNumpad0 = 324;
inline constexpr int kNumpad9 = 333;
inline constexpr int kNumpadDown = 379;
}  // namespace review_key_code

ReviewKeyContext review_key_context(const AppState& state);

// The first rule that matches wins: nothing outside a pass; with Control, F flags, D defers
// before the guess and P plays or stops the audio; E edits once the response is shown; Space
// reveals it; "0" ends the pass and "1"-"4" guess or grade. A key matches by its typed
// character (a letter in either case) or else by its code; keypad 0-4 count as "0"-"4".
ReviewKeyAction map_review_key(ReviewKeyContext context, std::optional<char32_t> typed,
                               std::optional<int> key_code, bool control);

}  // namespace velmor
