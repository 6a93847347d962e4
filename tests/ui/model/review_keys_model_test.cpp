#include "ui/model/review_keys_model.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace velmor {
namespace {

using A = ReviewAction;

struct KeyCase {
  ReviewKeyContext context;
  std::optional<char32_t> typed;
  std::optional<int> code;
  bool control;
  ReviewKeyAction expected;
};

constexpr ReviewKeyContext kGuess = kAwaitingGuessKeyContext;
constexpr ReviewKeyContext kNoPass = kNoPassKeyContext;
constexpr ReviewKeyAction kNone{A::None, 0};
constexpr ReviewKeyAction kFlag{A::ToggleFlag, 0};
constexpr ReviewKeyAction kDefer{A::DeferCard, 0};
constexpr ReviewKeyAction kAudio{A::ToggleAudio, 0};
constexpr ReviewKeyAction kEdit{A::EditCard, 0};
constexpr ReviewKeyAction kReveal{A::RevealResponse, 0};
constexpr ReviewKeyAction kEnd{A::EndPass, 0};
constexpr ReviewKeyAction rate(std::uint8_t argument) {
  return {A::Rate, argument};
}

TEST(MapReviewKey, EveryRuleInEveryContext) {
  const KeyCase cases[] = {
      // Outside a pass nothing is taken, Ctrl+F and digits included.
      {kNoPass, U'f', 70, true, kNone},
      {kNoPass, U'2', 50, false, kNone},
      {kNoPass, U' ', 32, false, kNone},
      // Ctrl+F in every pass context: typed either case, the letter's code, the control code.
      {kGuess, U'f', std::nullopt, true, kFlag},
      {kGuess, U'F', 70, true, kFlag},
      {0, std::nullopt, 70, true, kFlag},
      {3, U'\x06', 6, true, kFlag},
      {4, std::nullopt, 6, true, kFlag},
      // F without Control is nothing.
      {kGuess, U'f', 70, false, kNone},
      // Ctrl+D only before the guess.
      {kGuess, U'd', 68, true, kDefer},
      {kGuess, U'D', std::nullopt, true, kDefer},
      {kGuess, std::nullopt, 4, true, kDefer},
      {2, U'd', 68, true, kNone},
      // Ctrl+P in every pass context.
      {kGuess, U'P', 80, true, kAudio},
      {1, std::nullopt, 16, true, kAudio},
      {0, U'p', std::nullopt, true, kAudio},
      // E once the response is shown, with or without Control; before the guess passed on.
      {0, U'e', 69, false, kEdit},
      {4, U'E', 69, false, kEdit},
      {2, std::nullopt, 69, true, kEdit},
      {kGuess, U'e', 69, false, kNone},
      // Space reveals before the guess only.
      {kGuess, U' ', 32, false, kReveal},
      {kGuess, std::nullopt, 32, false, kReveal},
      {3, U' ', 32, false, kNone},
      // Digits: "0" ends, "1"-"4" rate, in any pass context; Control does not stop them.
      {kGuess, U'0', 48, false, kEnd},
      {2, U'0', 48, false, kEnd},
      {kGuess, U'1', 49, false, rate(0)},
      {kGuess, U'2', 50, true, rate(1)},
      {1, U'4', 52, false, rate(3)},
      {kGuess, std::nullopt, 50, false, rate(1)},
      {kGuess, U'5', 53, false, kNone},
      {kGuess, U'9', 57, false, kNone},
      // The typed character wins over the code, and a code alone is the fallback.
      {kGuess, U'3', 70, false, rate(2)},
      // A surrogate or a value past Unicode is no typed character; the code still counts.
      {kGuess, char32_t{0xD800}, std::nullopt, true, kNone},
      {kGuess, char32_t{0xDC66}, 51, false, rate(2)},
      {kGuess, char32_t{0x110066}, std::nullopt, true, kNone},
      // Only ASCII letters fold: U+0146 has bit 0x20 set but is no "f".
      {kGuess, char32_t{0x146}, std::nullopt, true, kNone},
      // Control alone.
      {kGuess, std::nullopt, review_key_code::kControlAlone, true, kNone},
      // The keypad with NumLock on: 0-4 act as the digits, 5-9 pass on.
      {kGuess, U'\0', 324, false, kEnd},
      {kGuess, std::nullopt, 325, false, rate(0)},
      {2, std::nullopt, 326, false, rate(1)},
      {kGuess, std::nullopt, 327, false, rate(2)},
      {kGuess, std::nullopt, 328, false, rate(3)},
      {kGuess, std::nullopt, 329, false, kNone},
      {kGuess, std::nullopt, 333, false, kNone},
      // NumLock off: keypad 2 is a navigation key.
      {kGuess, std::nullopt, review_key_code::kNumpadDown, false, kNone},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(map_review_key(c.context, c.typed, c.code, c.control), c.expected)
        << "context " << int{c.context} << ", typed " << (c.typed ? std::uint32_t(*c.typed) : 0U)
        << ", code " << c.code.value_or(0) << ", control " << c.control;
  }
}

}  // namespace
}  // namespace velmor
