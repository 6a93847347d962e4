// The ratings of a review (the guess and the recall grade), the memory states and the FSRS
// schedule of one datum key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/study_item.hpp"

namespace velmor {

// The learner's guess before the response is shown (stored as prompt_guess, 0..4). Recorded and
// counted, never used by the scheduler.
enum class PromptGuess : std::uint8_t {
  NoGuess = 0,  // revealed without a guess
  DontKnow = 1,
  ProbablyDontKnow = 2,
  ProbablyKnow = 3,
  CertainlyKnow = 4,
};

// The grade after the response was seen: the FSRS grade G (stored as recall_feedback, 1..4).
// Again counts as a failed answer everywhere.
enum class RecallFeedback : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

std::optional<PromptGuess> prompt_guess_from_byte(std::uint8_t value);
std::optional<RecallFeedback> recall_feedback_from_byte(std::uint8_t value);

enum class MemoryState : std::uint8_t { New = 0, Learning = 1, Review = 2, Relearning = 3 };

// "new", "learning", "review" or "relearning": the stored form of the state.
std::string_view memory_state_text(MemoryState state);

// The FSRS state of one datum key (one card_schedules row).
struct CardSchedule {
  DatumKey datum_key;
  MemoryState memory_state = MemoryState::New;
  std::int64_t due_at_unix_seconds = 0;
  double stability_days = 0.0;  // 0 when blank, else 0.1..365
  double difficulty = 0.0;      // 0 when blank, else 1..10
  std::uint32_t elapsed_days = 0;
  std::uint32_t scheduled_days = 0;
  std::int64_t interval_seconds = 0;  // 600 after Again, else scheduled_days days
  std::uint32_t repetitions = 0;
  std::uint32_t lapses = 0;
  std::optional<std::int64_t> last_reviewed_at_unix_seconds;
  std::optional<RecallFeedback> last_recall_feedback;

  bool operator==(const CardSchedule&) const = default;
};

// The schedule of a key that has none stored: New, every number 0, no last review.
CardSchedule blank_card_schedule(DatumKey datum_key);

// Stored schedules by datum key.
using CardScheduleMap = std::unordered_map<std::string, CardSchedule>;

}  // namespace velmor
