/*
 * Turns stored rating bytes into enum values, refusing those out of range, and gives memory states
 * their stored names. It also builds the starting schedule of a key; no state is shared.
 */
#include "engine/card_schedule.hpp"

namespace velmor {

std::optional<PromptGuess> prompt_guess_from_byte(std::uint8_t value) {
  if (value > static_cast<std::uint8_t>(PromptGuess::CertainlyKnow)) {
    return std::nullopt;
  }
  return static_cast<PromptGuess>(value);
}

std::optional<RecallFeedback> recall_feedback_from_byte(std::uint8_t value) {
  // Grades start at 1, so a byte of 0 is refused here, while 0 is a valid guess above.
  if (value < static_cast<std::uint8_t>(RecallFeedback::Again) ||
      value > static_cast<std::uint8_t>(RecallFeedback::Easy)) {
    return std::nullopt;
  }
  return static_cast<RecallFeedback>(value);
}

std::string_view memory_state_text(MemoryState state) {
  switch (state) {
    case MemoryState::New:
      return "new";
    case MemoryState::Learning:
      return "learning";
    case MemoryState::Review:
      return "review";
    case MemoryState::Relearning:
      return "relearning";
  }
  return "new";
}

CardSchedule blank_card_schedule(DatumKey datum_key) {
  CardSchedule schedule;
  schedule.datum_key = std::move(datum_key);
  return schedule;
}

}  // namespace velmor
