// Exams on the application state: counting the cards an exam draws from, choosing its questions
// and holding its pass while it runs, closing it with its totals, and whether a typed answer
// matches the expected response. An exam writes nothing to the review database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.hpp"

namespace velmor {

// What the setup dialog chose.
struct ExamSetup {
  std::uint64_t value = 0;  // a number of questions, or a percentage of the active cards
  bool is_percentage = false;
  bool exact = false;  // grade by matching alone, without asking

  bool operator==(const ExamSetup&) const = default;
};

struct ExamQuestion {
  DatumKey datum_key;
  std::string prompt;
  std::string response;  // the expected answer

  bool operator==(const ExamQuestion&) const = default;
};

struct StartedExam {
  std::vector<ExamQuestion> questions;  // in the order they are asked
  std::int64_t started_at = 0;          // Unix seconds
};

// One answered question.
struct ExamAnswer {
  DatumKey datum_key;
  std::string prompt;
  std::string response;   // expected
  std::string answer;     // as typed, possibly blank
  bool accepted = false;  // counted as correct (exact matches too)
};

struct ExamTotals {
  std::uint64_t total_questions = 0;
  std::uint64_t submitted_answers = 0;
  std::uint64_t exact_matches = 0;
  std::uint64_t accepted_non_exact = 0;
  std::uint64_t incorrect_answers = 0;
  std::uint64_t elapsed_seconds = 0;
  bool ended_early = false;

  bool operator==(const ExamTotals&) const = default;
};

// The study items neither suspended nor deferred now.
[[nodiscard]] std::expected<std::uint64_t, std::string> count_exam_candidates(
    const AppState& state);

// How many questions an exam of n candidates asks: a count of at least 1, or a percentage from
// 1 to 100 of them rounded up; never more than n.
std::uint64_t exam_question_count(const ExamSetup& setup, std::uint64_t candidates);

// Chooses the questions at random among the active cards and holds the exam's pass; none, with
// the reason in the status message, when no exam could start.
std::optional<StartedExam> start_exam_pass(AppState& state, const ExamSetup& setup);

// Ends the exam's pass and counts its graded answers.
ExamTotals finish_exam_pass(AppState& state, const StartedExam& started,
                            std::span<const ExamAnswer> answers, std::int64_t finished_at);

// The expected response and the typed answer agree once both are normalised.
bool exam_answer_matches(const ExamAnswer& answer);

// Trimmed of Unicode white space, "\r\n" and then a lone "\r" made "\n". Trimming first or last
// gives the same text, since both line ends are white space: this is the card texts' own
// comparison form.
std::string normalize_answer_text(std::string_view text);

// A question for each index that names an item, in the order given.
std::vector<ExamQuestion> exam_questions_for(std::span<const std::size_t> indices,
                                             std::span<const StudyItem> items);

}  // namespace velmor
