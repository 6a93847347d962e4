/*
 * Runs an exam as a review pass held in the state's session. Starting it gathers the candidates,
 * shuffles them, cuts them to the number asked for and copies the question texts, so the item list
 * need not outlive the start. finish_exam_pass takes the StartedExam that start_exam_pass
 * returned, clears the session and turns the graded answers into totals.
 */
#include "app/study/exams.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/study/review_passes.hpp"
#include "platform/expected.hpp"
#include "platform/saturating.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

constexpr std::uint64_t kFullPercentage = 100;

std::string no_cards_text(const AppState& state) {
  return std::string(
      translate(language_code(state.language), "No cards are available to start a pass."));
}

// The candidates in random order, or the store's text.
std::expected<std::vector<std::size_t>, std::string> shuffled_exam_candidates(
    const AppState& state, const UnixTime& now, std::vector<StudyItem>& items) {
  // The caller's list is filled here because the returned candidates are indices into it; the two
  // must be used together.
  VELMOR_ASSIGN_OR_RETURN(items, load_study_items(state));
  VELMOR_ASSIGN_OR_RETURN(std::vector<std::size_t> candidates,
                          exam_candidate_indices(state, items, now.secs));
  shuffle_indices(candidates, static_cast<std::uint64_t>(now.nanos));
  return candidates;
}

void refuse_exam(AppState& state) {
  state.session.reset();
  state.status_message = no_cards_text(state);
}

}  // namespace

std::expected<std::uint64_t, std::string> count_exam_candidates(const AppState& state) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<StudyItem> items, load_study_items(state));
  // An unreadable clock counts as time 0 for this count, whereas start_exam_pass refuses to start
  // without the time.
  const std::int64_t now = now_unix_time().value_or(UnixTime{}).secs;
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::size_t> candidates,
                          exam_candidate_indices(state, items, now));
  return candidates.size();
}

std::uint64_t exam_question_count(const ExamSetup& setup, std::uint64_t candidates) {
  if (!setup.is_percentage) {
    // The order of the limits matters: 0 asked of 8 candidates gives 1, but with no candidates the
    // outer limit wins and the result is 0.
    return std::min(std::max<std::uint64_t>(setup.value, 1), candidates);
  }
  const std::uint64_t percentage = std::clamp<std::uint64_t>(setup.value, 1, kFullPercentage);
  // n × p fits in 64 bits for any deck that fits in memory; divide first only when it would not.
  const std::uint64_t whole = candidates / kFullPercentage * percentage;
  // For 250 candidates at 15 percent, whole is 2 × 15 = 30 and part is 50 × 15 = 750, which adds 7
  // and 1 for the remainder: 38, that is 37.5 rounded up.
  const std::uint64_t part = candidates % kFullPercentage * percentage;
  const std::uint64_t rounded_up =
      whole + part / kFullPercentage + (part % kFullPercentage != 0 ? 1 : 0);
  return std::min(rounded_up, candidates);
}

std::optional<StartedExam> start_exam_pass(AppState& state, const ExamSetup& setup) {
  const std::expected<UnixTime, std::string> now = now_unix_time_or_text();
  if (!now) {
    state.status_message = msg_review_queue_failed(state.language, now.error());
    return std::nullopt;
  }
  if (state.cards.empty()) {
    state.status_message = no_cards_text(state);
    return std::nullopt;
  }
  // Done before the candidates are gathered, so that they are chosen from the store as the purge
  // leaves it.
  if (auto purged = purge_ended_states(state, now->secs); !purged) {
    state.session.reset();
    state.status_message = msg_review_queue_failed(state.language, purged.error());
    return std::nullopt;
  }
  std::vector<StudyItem> items;
  std::expected<std::vector<std::size_t>, std::string> queue =
      shuffled_exam_candidates(state, *now, items);
  if (!queue) {
    state.status_message = msg_review_queue_failed(state.language, queue.error());
    return std::nullopt;
  }
  if (queue->empty()) {
    refuse_exam(state);
    return std::nullopt;
  }
  // The queue is not empty here, so the count lies between 1 and its size. The resize only shrinks
  // it, and keeping the front of a shuffled list is what makes the choice random.
  queue->resize(exam_question_count(setup, queue->size()));
  // Must come before the queue is moved into the pass below.
  std::vector<ExamQuestion> questions = exam_questions_for(*queue, items);
  if (questions.empty()) {
    refuse_exam(state);
    return std::nullopt;
  }
  auto pass = start_review_pass(std::move(*queue), items.size(), false,
                                static_cast<std::uint64_t>(now->nanos), now->secs);
  if (!pass) {
    // An empty queue was turned away above, so a refusal here is a programming error and not
    // something to tell the user.
    throw std::logic_error("non-empty exam queue checked before session start: " +
                           std::string(debug_name(pass.error())));
  }
  state.session = std::move(*pass);
  state.last_due_count.reset();
  state.status_message = msg_exam_pass_started(state.language, questions.size());
  return StartedExam{std::move(questions), now->secs};
}

ExamTotals finish_exam_pass(AppState& state, const StartedExam& started,
                            std::span<const ExamAnswer> answers, std::int64_t finished_at) {
  // Cleared before the refresh, so that the rows are rebuilt from a state without the exam's pass.
  state.session.reset();
  refresh_rows_and_selection(state);
  // A finish before the start, as after the clock was set back, counts as 0 seconds; a negative
  // value would become huge in the unsigned total.
  const std::int64_t elapsed =
      saturating_sub(std::max(finished_at, started.started_at), started.started_at);
  const std::uint64_t submitted = answers.size();
  std::uint64_t exact = 0;
  std::uint64_t accepted = 0;
  for (const ExamAnswer& answer : answers) {
    exact += exam_answer_matches(answer) ? 1 : 0;
    accepted += answer.accepted ? 1 : 0;
  }
  state.status_message = submitted > 0
                             ? msg_exam_pass_completed(state.language, submitted)
                             : std::string(translate(language_code(state.language),
                                                     "No cards were reviewed in this pass."));
  // With 10 questions, 8 answers, 6 accepted and 5 of them exact, this gives 1 accepted without an
  // exact match, 2 incorrect and an early end. Each difference is guarded because unsigned
  // subtraction would wrap, for instance if an exact match came in not marked as accepted.
  return ExamTotals{started.questions.size(),
                    submitted,
                    exact,
                    accepted > exact ? accepted - exact : 0,
                    submitted > accepted ? submitted - accepted : 0,
                    static_cast<std::uint64_t>(elapsed),
                    submitted < started.questions.size()};
}

bool exam_answer_matches(const ExamAnswer& answer) {
  return normalize_answer_text(answer.response) == normalize_answer_text(answer.answer);
}

std::string normalize_answer_text(std::string_view text) {
  return normalize_card_text(text);
}

std::vector<ExamQuestion> exam_questions_for(std::span<const std::size_t> indices,
                                             std::span<const StudyItem> items) {
  std::vector<ExamQuestion> questions;
  questions.reserve(indices.size());
  for (const std::size_t index : indices) {
    // An index outside the list is skipped, so the result can be shorter than indices: with 3
    // items, the indices 2, 5, 0 give two questions.
    if (index < items.size()) {
      questions.push_back({items[index].datum_key, items[index].prompt, items[index].response});
    }
  }
  return questions;
}

}  // namespace velmor
