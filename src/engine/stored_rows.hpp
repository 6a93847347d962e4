// The rows of the review database as plain values: what the engine and the texts read of it,
// without the database itself. The store reads and writes them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/review_session.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// A stored rating outside its range: 0..4 for a prompt guess, 1..4 for a recall feedback.
struct RatingError {
  std::uint8_t value = 0;
  std::uint8_t lower = 0;
  std::uint8_t upper = 4;
};
std::string display_text(const RatingError& error);

// A stored value that is no value of its kind; the store reports each as its own error.
namespace stored_row_error {
struct InvalidPromptGuess {
  RatingError error;
};
struct InvalidRecallFeedback {
  RatingError error;
};
struct InvalidMemoryState {
  std::string stored;
};
}  // namespace stored_row_error

// "invalid stored prompt guess: ...", "invalid stored recall feedback: ...",
// "invalid stored memory state: ...".
std::string display_text(const stored_row_error::InvalidPromptGuess& error);
std::string display_text(const stored_row_error::InvalidRecallFeedback& error);
std::string display_text(const stored_row_error::InvalidMemoryState& error);

using StoredRowError =
    std::variant<stored_row_error::InvalidMemoryState, stored_row_error::InvalidRecallFeedback>;
std::string display_text(const StoredRowError& error);

// A card_schedules row as read, before its state text and last grade are checked.
struct CardScheduleRow {
  DatumKey datum_key;
  std::string memory_state;
  std::int64_t due_at_unix_seconds = 0;
  double stability_days = 0.0;
  double difficulty = 0.0;
  std::uint32_t elapsed_days = 0;
  std::uint32_t scheduled_days = 0;
  std::int64_t interval_seconds = 0;
  std::uint32_t repetitions = 0;
  std::uint32_t lapses = 0;
  std::optional<std::int64_t> last_reviewed_at_unix_seconds;
  std::optional<std::uint8_t> last_recall_feedback;
};

// InvalidMemoryState for a state text other than the four (exact bytes); InvalidRecallFeedback
// for a present last grade outside 1..4.
[[nodiscard]] std::expected<CardSchedule, StoredRowError> parse_memory_state(
    const CardScheduleRow& row);

// One review_events row.
struct ReviewEvent {
  std::int64_t id = 0;
  DatumKey datum_key;
  std::int64_t reviewed_at_unix_seconds = 0;
  PromptGuess prompt_guess = PromptGuess::NoGuess;
  RecallFeedback recall_feedback = RecallFeedback::Again;

  bool operator==(const ReviewEvent&) const = default;
};

// A review event without its id and key: what counting a key's events needs.
struct ReviewRating {
  std::int64_t reviewed_at_unix_seconds = 0;
  PromptGuess prompt_guess = PromptGuess::NoGuess;
  RecallFeedback recall_feedback = RecallFeedback::Again;
};

// The events of many keys side by side, each key's run by review time, then id.
struct ReviewRatingRuns {
  struct Run {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  std::vector<ReviewRating> ratings;
  std::vector<Run> runs;  // one per key, in the order the keys were given

  std::span<const ReviewRating> of(std::size_t key) const {
    return std::span(ratings).subspan(runs[key].begin, runs[key].end - runs[key].begin);
  }
};

// The event just written by a recording; its new schedule is stored, not returned.
using RecordedReview = ReviewEvent;

// A finished pass as the application state hands it over for storing.
struct ReviewPassRecord {
  std::vector<PassItem> items;  // in answer order
  std::int64_t started_at = 0;
  std::int64_t finished_at = 0;
  std::int64_t initial_questions = 0;
  std::int64_t total_questions = 0;
  std::int64_t unique_cards_reviewed = 0;
  bool was_scheduled = false;
  bool ended_early = false;
};

// A stored pass as the learning dashboard reads it: no id, no keys.
struct StoredReviewPass {
  std::int64_t started_at = 0;
  std::int64_t finished_at = 0;
  std::int64_t initial_questions = 0;
  std::int64_t total_questions = 0;
  std::int64_t unique_cards_reviewed = 0;
  bool was_scheduled = false;
  bool ended_early = false;

  bool operator==(const StoredReviewPass&) const = default;
};

}  // namespace velmor
