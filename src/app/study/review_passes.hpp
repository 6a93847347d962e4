// Running a review pass on the application state: the scheduled, unscheduled and flagged starts,
// the guess, the grade, deferring the card in hand, ending early, storing a finished pass, and
// the review-database backups taken at a start or before a database-changing operation. Every
// outcome of a start, an answer or an early end is left in the state's status message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/state/app_state.hpp"
#include "engine/card_schedule.hpp"
#include "engine/review_session.hpp"

namespace velmor {

// The due and new cards, topped up to the minimum per session, in the scheduler's order.
void start_scheduled_pass(AppState& state);
// Every card neither suspended nor deferred, in random order.
void start_unscheduled_pass(AppState& state);
// The flagged cards neither suspended nor deferred, in random order.
void start_flagged_pass(AppState& state);

// Shows the response after the guess (NoGuess when revealed without one).
void show_response_after_guess(AppState& state, PromptGuess guess);

// Stores the grade of the card in hand, then logs it in the pass (a card graded Again comes back
// once). The summary when this answer completed the pass, which stays in its slot.
std::optional<ReviewPassSummary> record_current_feedback(AppState& state, RecallFeedback grade);

namespace defer_outcome {
struct Completed {
  ReviewPassSummary summary;
};
struct EndedWithoutAnswers {};
struct Continues {};
struct Refused {
  std::string text;
};
}  // namespace defer_outcome
using DeferOutcome = std::variant<defer_outcome::Completed, defer_outcome::EndedWithoutAnswers,
                                  defer_outcome::Continues, defer_outcome::Refused>;

// Defers the card in hand until tomorrow and takes it out of the pass, while its prompt waits
// for the guess.
DeferOutcome defer_current_review_card(AppState& state);

// Closes the running pass and stores it, answered or not; none when no pass runs.
std::optional<ReviewPassSummary> end_pass_early(AppState& state);

// Stores the pass with its answers; the warning to append to the status when that failed.
std::optional<std::string> record_pass_in_store(AppState& state, const ReviewPassSummary& summary);

// The backup taken when a pass starts; a failure is a warning, and the pass starts all the same.
std::optional<std::string> backup_review_db_for_session(AppState& state);
// The backup taken before a database-changing operation, which stops when it fails.
[[nodiscard]] std::expected<void, std::string> backup_review_db_after_change(AppState& state);

// The random order of an unscheduled pass and of an exam, from the seed.
void shuffle_indices(std::vector<std::size_t>& indices, std::uint64_t seed);

}  // namespace velmor
