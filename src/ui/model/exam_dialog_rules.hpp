// The decisions of the exam's dialogs, apart from the window: the setup dialog's first value
// and its check of what was typed, what a closed question dialog means, the grading of the
// answers in both modes, and the summary built from the totals.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/study/exams.hpp"
#include "texts/report_texts.hpp"

namespace velmor {

// The number of active cards, at least 1 and at most 20.
std::uint64_t initial_exam_size_value(std::uint64_t active_cards);

enum class ExamSizeProblem : std::uint8_t { NotWholeNumber, PercentageAbove100 };
// The English status text of the problem.
std::string_view exam_size_problem_text(ExamSizeProblem problem);

// The value field, trimmed: an optional "+", at least one digit and nothing else, within 64
// bits and not 0; a percentage at most 100.
[[nodiscard]] std::expected<std::uint64_t, ExamSizeProblem> parse_exam_size_value(
    std::string_view text, bool is_percentage);

struct ExamQuestionOutcome {
  enum class Kind : std::uint8_t {
    Submitted,        // the exam goes on
    EndedWithAnswer,  // the typed answer counts, then the exam stops
    Ended,            // nothing typed: the exam stops without this answer
  };
  Kind kind = Kind::Ended;
  std::optional<ExamAnswer> answer;  // set unless Ended
};

// The outcome of a question dialog closed by Submit (submitted) or by anything else.
ExamQuestionOutcome exam_question_outcome(const ExamQuestion& question, bool submitted,
                                          std::string typed);

// The answers with `accepted` set to the match, and copies of those that do not match, both in
// the input order.
struct ExamResultSplit {
  std::vector<ExamAnswer> graded;
  std::vector<ExamAnswer> inexact;
};
ExamResultSplit split_exam_results(std::vector<ExamAnswer> answers);

// Manual grading: a matching answer is accepted without asking; every other one is accepted
// when ask says so. The answers in their order.
std::vector<ExamAnswer> grade_exam_answers_manually(
    std::vector<ExamAnswer> answers, const std::function<bool(const ExamAnswer&)>& ask);

// Exact grading: each answer that does not match is shown in turn until show asks to stop.
// Returns the graded answers; showing changes no grade.
std::vector<ExamAnswer> grade_exam_answers_exactly(
    std::vector<ExamAnswer> answers, const std::function<bool(const ExamAnswer&)>& show_stops);

// The summary the summary dialog shows; the totals must hold at least one answer.
ExamSummary exam_summary_from_totals(Language language, const ExamTotals& totals);

// The typed answer as the grading dialogs show it: "No answer entered" (translated) when blank.
std::string exam_answer_shown(Language language, const ExamAnswer& answer);

}  // namespace velmor
