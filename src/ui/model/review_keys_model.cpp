/*
 * Turns a key press into a review action in two steps: the session's phase becomes a context
 * number, then the typed character or the key code is tried against small rules until one fits.
 * Nothing is stored between calls, so the result depends on the arguments alone.
 */
#include "ui/model/review_keys_model.hpp"

#include <algorithm>
#include <initializer_list>

namespace velmor {
namespace {

struct KeyRule {
  char32_t character;
  // The list does not own its codes: the braces at a matches call keep them alive just for that
  // call, so a rule must not be stored.
  std::initializer_list<int> codes;
};

bool is_scalar_value(char32_t c) {
  return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

// Letters are folded by bit 0x20, which maps only 'A'-'Z' onto 'a'-'z' among the keys asked for.
bool same_character(char32_t typed, char32_t wanted) {
  const bool letter = wanted >= U'a' && wanted <= U'z';
  return letter ? (typed | 0x20U) == wanted : typed == wanted;
}

bool matches(const KeyRule& rule, std::optional<char32_t> typed, std::optional<int> key_code) {
  if (typed && is_scalar_value(*typed) && same_character(*typed, rule.character)) {
    return true;
  }
  // Reached also when a character was typed but did not fit, so either one alone is enough.
  return key_code && std::ranges::find(rule.codes, *key_code) != rule.codes.end();
}

bool response_shown(ReviewKeyContext context) {
  return context <= 4;
}

// "0" ends the pass, "1"-"4" rate 0-3.
std::optional<std::uint8_t> digit_of(std::optional<char32_t> typed, std::optional<int> key_code) {
  for (std::uint8_t digit = 0; digit <= 4; ++digit) {
    const int main_code = '0' + digit;
    // Digit 3, for example, gives the codes 51 and 327.
    const int keypad_code = review_key_code::kNumpad0 + digit;
    if (matches({static_cast<char32_t>(U'0' + digit), {main_code, keypad_code}}, typed, key_code)) {
      return digit;
    }
  }
  return std::nullopt;
}

}  // namespace

ReviewKeyContext review_key_context(const AppState& state) {
  if (!state.session) {
    return kNoPassKeyContext;
  }
  return state.session->phase == kPromptShownPhase ? kAwaitingGuessKeyContext
                                                   : state.session->phase;
}

ReviewKeyAction map_review_key(ReviewKeyContext context, std::optional<char32_t> typed,
                               std::optional<int> key_code, bool control) {
  if (context == kNoPassKeyContext) {
    return {};
  }
  if (control) {
    // 6 is the ASCII control character of F, 70 - 64; D and P follow the same pattern.
    if (matches({U'f', {6, 70}}, typed, key_code)) {
      return {ReviewAction::ToggleFlag, 0};
    }
    if (context == kAwaitingGuessKeyContext && matches({U'd', {4, 68}}, typed, key_code)) {
      return {ReviewAction::DeferCard, 0};
    }
    if (matches({U'p', {16, 80}}, typed, key_code)) {
      return {ReviewAction::ToggleAudio, 0};
    }
  }
  // A Control press that fitted no rule above lands here too, so Control+E edits and Control+1
  // rates.
  if (response_shown(context) && matches({U'e', {69}}, typed, key_code)) {
    return {ReviewAction::EditCard, 0};
  }
  if (context == kAwaitingGuessKeyContext && matches({U' ', {32}}, typed, key_code)) {
    return {ReviewAction::RevealResponse, 0};
  }
  if (const std::optional<std::uint8_t> digit = digit_of(typed, key_code)) {
    if (*digit == 0) {
      return {ReviewAction::EndPass, 0};
    }
    return {ReviewAction::Rate, static_cast<std::uint8_t>(*digit - 1)};
  }
  return {};
}

}  // namespace velmor
