/*
 * Turns a raw schedule row into a typed schedule, or into an error that carries the offending
 * stored value, and words such errors in English; the rating text is nested behind a prefix that
 * says which column was bad.
 */
#include "engine/stored_rows.hpp"

namespace velmor {

std::string display_text(const RatingError& error) {
  // std::to_string widens the bytes to int, so they print as numbers: a stored grade of 5 gives
  // "rating value must be between 1 and 4, got 5".
  return "rating value must be between " + std::to_string(error.lower) + " and " +
         std::to_string(error.upper) + ", got " + std::to_string(error.value);
}

std::string display_text(const stored_row_error::InvalidPromptGuess& error) {
  return "invalid stored prompt guess: " + display_text(error.error);
}

std::string display_text(const stored_row_error::InvalidRecallFeedback& error) {
  return "invalid stored recall feedback: " + display_text(error.error);
}

std::string display_text(const stored_row_error::InvalidMemoryState& error) {
  return "invalid stored memory state: " + error.stored;
}

std::string display_text(const StoredRowError& error) {
  // Each alternative needs its own exact overload: without one, the member would convert back to
  // the variant and this function would call itself endlessly.
  return std::visit([](const auto& member) { return display_text(member); }, error);
}

std::expected<CardSchedule, StoredRowError> parse_memory_state(const CardScheduleRow& row) {
  std::optional<MemoryState> state;
  for (const MemoryState candidate :
       {MemoryState::New, MemoryState::Learning, MemoryState::Review, MemoryState::Relearning}) {
    if (row.memory_state == memory_state_text(candidate)) {
      state = candidate;
    }
  }
  // The state is checked before the grade, so a row with both wrong reports the state.
  if (!state) {
    return std::unexpected(stored_row_error::InvalidMemoryState{row.memory_state});
  }
  std::optional<RecallFeedback> last_feedback;
  if (row.last_recall_feedback) {
    last_feedback = recall_feedback_from_byte(*row.last_recall_feedback);
    if (!last_feedback) {
      return std::unexpected(
          stored_row_error::InvalidRecallFeedback{RatingError{*row.last_recall_feedback, 1, 4}});
    }
  }
  return CardSchedule{row.datum_key,
                      *state,
                      row.due_at_unix_seconds,
                      row.stability_days,
                      row.difficulty,
                      row.elapsed_days,
                      row.scheduled_days,
                      row.interval_seconds,
                      row.repetitions,
                      row.lapses,
                      row.last_reviewed_at_unix_seconds,
                      last_feedback};
}

}  // namespace velmor
