/*
 * Starting an exam loads the study items, narrows them to candidates, shuffles and cuts these,
 * copies out the questions and puts a pass over the chosen indices into the state's session. The
 * caller keeps the StartedExam, gathers the answers and hands both to finish_exam_pass, which
 * empties the session and counts. Whether an answer was accepted is read from its flag, while
 * exact matches are worked out again from the texts.
 */
#include "app/exams.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/deck_format.hpp"
#include "engine/scheduler.hpp"
#include "platform/expected.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

constexpr std::string_view kNoCardsAvailable = "No cards are available to start a pass.";
constexpr std::string_view kNoCardsReviewed = "No cards were reviewed in this pass.";

std::string no_cards_text(const AppState& state) {
  return std::string(translate(language_code(state.language), kNoCardsAvailable));
}

// How many of the n candidates the exam asks.
std::size_t exam_question_count(const ExamSetup& setup, std::size_t n) {
  if (setup.is_percentage) {
    // The percentage is held to 1 to 100 and the share is rounded up, so one or more candidates
    // give at least one question. For 7 candidates at 30 percent the product is 210: 2 whole,
    // remainder 10, so 3 questions.
    const std::uint64_t percent = std::clamp<std::uint64_t>(setup.value, 1, 100);
    const std::uint64_t product = static_cast<std::uint64_t>(n) * percent;
    const std::uint64_t count = product / 100 + (product % 100 != 0 ? 1 : 0);
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, n));
  }
  // A count of zero still asks one question, and a count above n is cut to n. This relies on the
  // caller having ruled out an empty candidate list.
  if (setup.value == 0) {
    return 1;
  }
  return static_cast<std::size_t>(std::min<std::uint64_t>(setup.value, n));
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement is not matched again. The
  // pattern must not be empty: an empty one is found at every position and the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::expected<std::uint64_t, std::string> count_exam_candidates(const AppState& state) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<StudyItem> items, load_study_items(state));
  // Without a readable clock the count goes on with time 0, whereas start_exam_pass gives up.
  const auto now = now_unix_time();
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::size_t> candidates,
                          exam_candidate_indices(state, items, now ? now->secs : 0));
  return candidates.size();
}

std::optional<StartedExam> start_exam_pass(AppState& state, const ExamSetup& setup) {
  const auto now = now_unix_time();
  if (!now) {
    state.status_message = msg_review_queue_failed(state.language, now.error());
    return std::nullopt;
  }
  if (state.cards.empty()) {
    state.status_message = no_cards_text(state);
    return std::nullopt;
  }
  if (const auto purged = purge_ended_states(state, now->secs); !purged) {
    state.session.reset();
    state.status_message = msg_review_queue_failed(state.language, purged.error());
    return std::nullopt;
  }
  const auto items = load_study_items(state);
  if (!items) {
    state.status_message = msg_review_queue_failed(state.language, items.error());
    return std::nullopt;
  }
  auto candidates = exam_candidate_indices(state, *items, now->secs);
  if (!candidates) {
    state.status_message = msg_review_queue_failed(state.language, candidates.error());
    return std::nullopt;
  }
  if (candidates->empty()) {
    state.session.reset();
    state.status_message = no_cards_text(state);
    return std::nullopt;
  }
  const auto seed = static_cast<std::uint64_t>(now->nanos);
  // Shuffling has to come before the cut: resize keeps the front of the list, so cutting first
  // would ask the same leading candidates in every exam of that size.
  seeded_shuffle(std::span(*candidates), seed);
  candidates->resize(exam_question_count(setup, candidates->size()));
  // The questions are copied out now because the candidate list is moved into the pass below.
  std::vector<ExamQuestion> questions = exam_questions_for(*candidates, *items);
  if (questions.empty()) {
    state.session.reset();
    state.status_message = no_cards_text(state);
    return std::nullopt;
  }
  auto pass = start_review_pass(std::move(*candidates), items->size(), false, seed, now->secs);
  if (!pass) {
    // Questions exist only if the queue had entries, so an error here means a broken assumption in
    // the program and is thrown, not shown as a status.
    throw std::logic_error(std::string("non-empty exam queue checked before session start: ") +
                           std::string(debug_name(pass.error())));
  }
  state.session = std::move(*pass);
  state.last_due_count.reset();
  state.status_message = msg_exam_pass_started(state.language, questions.size());
  return StartedExam{.questions = std::move(questions), .started_at = now->secs};
}

ExamTotals finish_exam_pass(AppState& state, const StartedExam& started,
                            std::span<const ExamAnswer> answers, std::int64_t finished_at) {
  state.session.reset();
  refresh_rows_and_selection(state);
  // If the clock was set back during the exam, the end is held at the start: started at 1000 and
  // finished at 990 gives 0 seconds.
  const std::int64_t end = std::max(finished_at, started.started_at);
  // The difference of two signed times can pass the signed range; it is held at the top.
  const std::uint64_t elapsed =
      static_cast<std::uint64_t>(end) - static_cast<std::uint64_t>(started.started_at);
  const std::uint64_t answered = answers.size();
  std::uint64_t exact = 0;
  std::uint64_t accepted = 0;
  if (answered > 0) {
    state.status_message = msg_exam_pass_completed(state.language, answered);
    exact = static_cast<std::uint64_t>(std::ranges::count_if(answers, exam_answer_matches));
    accepted = static_cast<std::uint64_t>(
        std::ranges::count_if(answers, [](const ExamAnswer& a) { return a.accepted; }));
  } else {
    state.status_message = std::string(translate(language_code(state.language), kNoCardsReviewed));
  }
  // With 10 questions, 8 answers, 7 accepted and 5 of them exact, this gives 2 accepted non-exact,
  // 1 incorrect and an early end. The comparisons before the subtractions keep the unsigned
  // differences from wrapping below zero.
  return ExamTotals{
      .total_questions = started.questions.size(),
      .submitted_answers = answered,
      .exact_matches = exact,
      .accepted_non_exact = accepted > exact ? accepted - exact : 0,
      .incorrect_answers = answered > accepted ? answered - accepted : 0,
      .elapsed_seconds = std::min<std::uint64_t>(
          elapsed, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())),
      .ended_early = answered < started.questions.size(),
  };
}

std::vector<ExamQuestion> exam_questions_for(std::span<const std::size_t> queue,
                                             std::span<const StudyItem> items) {
  std::vector<ExamQuestion> questions;
  questions.reserve(queue.size());
  for (const std::size_t index : queue) {
    if (index < items.size()) {
      const StudyItem& item = items[index];
      questions.push_back({item.datum_key, item.prompt, item.response});
    }
  }
  return questions;
}

std::string normalize_answer_text(std::string_view text) {
  std::string normal(trim_white_space(text));
  // Pairs go first; otherwise "\r\n" would end up as two line feeds. "a\r\nb\rc" becomes
  // "a\nb\nc".
  normal = replace_all(std::move(normal), "\r\n", "\n");
  std::ranges::replace(normal, '\r', '\n');
  return normal;
}

bool exam_answer_matches(const ExamAnswer& answer) {
  // Case and inner spacing still count, so "Paris" does not match "paris".
  return normalize_answer_text(answer.response) == normalize_answer_text(answer.answer);
}

}  // namespace velmor
