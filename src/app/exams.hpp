// Exams over the active cards: counting the cards an exam can draw from, choosing the questions
// and holding an exam pass while the exam runs, closing it with its totals, and the rule that
// decides whether a typed answer matches. An exam writes nothing to the review database.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"

namespace velmor {

// The setup dialog's choice.
struct ExamSetup {
  std::uint64_t value = 0;  // a number of questions, or a percentage of the active cards
  bool is_percentage = false;
  bool exact = false;  // answers are graded by matching alone

  bool operator==(const ExamSetup&) const = default;
};

struct ExamQuestion {
  DatumKey datum_key;
  std::string prompt;
  std::string response;  // the expected answer

  bool operator==(const ExamQuestion&) const = default;
};

struct StartedExam {
  std::vector<ExamQuestion> questions;  // in the order asked
  std::int64_t started_at = 0;
};

// One answered question.
struct ExamAnswer {
  DatumKey datum_key;
  std::string prompt;
  std::string response;   // expected
  std::string answer;     // as typed, possibly blank
  bool accepted = false;  // counted as correct (exact matches too), once graded

  bool operator==(const ExamAnswer&) const = default;
};

struct ExamTotals {
  std::uint64_t total_questions = 0;
  std::uint64_t submitted_answers = 0;
  std::uint64_t exact_matches = 0;
  std::uint64_t accepted_non_exact = 0;
  std::uint64_t incorrect_answers = 0;
  std::uint64_t elapsed_seconds = 0;
  bool ended_early = false;  // fewer answers than questions

  bool operator==(const ExamTotals&) const = default;
};

// The study items neither suspended nor deferred now; the error is the store's text.
[[nodiscard]] std::expected<std::uint64_t, std::string> count_exam_candidates(
    const AppState& state);
// Chooses the questions and puts the exam pass into the pass slot; none, with the reason in the
// status message, when no exam can start.
std::optional<StartedExam> start_exam_pass(AppState& state, const ExamSetup& setup);
// Ends the exam pass and counts the graded answers; sets the status message.
ExamTotals finish_exam_pass(AppState& state, const StartedExam& started,
                            std::span<const ExamAnswer> answers, std::int64_t finished_at);

// The questions of the queue's items, in queue order; an index past the items is skipped.
std::vector<ExamQuestion> exam_questions_for(std::span<const std::size_t> queue,
                                             std::span<const StudyItem> items);
// Trimmed of white space, each "\r\n" and then each remaining "\r" turned into "\n".
std::string normalize_answer_text(std::string_view text);
// The normalised expected response and typed answer are equal byte for byte.
bool exam_answer_matches(const ExamAnswer& answer);

}  // namespace velmor
