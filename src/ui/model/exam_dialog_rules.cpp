/*
 * Works out what the exam dialogs' input means, on plain values: a typed size becomes a number or
 * a problem, a closed question becomes an answer or an end, and the collected answers are graded
 * and summed up. Grading rests on exam_answer_matches; the two modes differ in whether the
 * callback's reply can change a grade. The callbacks stand in for the dialogs, so the grading
 * itself needs no window.
 */
#include "ui/model/exam_dialog_rules.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/deck_format.hpp"
#include "platform/text.hpp"
#include "texts/time_format.hpp"

namespace velmor {

std::uint64_t initial_exam_size_value(std::uint64_t active_cards) {
  return std::clamp<std::uint64_t>(active_cards, 1, 20);
}

std::string_view exam_size_problem_text(ExamSizeProblem problem) {
  switch (problem) {
    case ExamSizeProblem::NotWholeNumber:
      return "Enter a whole number greater than zero.";
    case ExamSizeProblem::PercentageAbove100:
      return "Enter a percentage from 1 to 100.";
  }
  // Reached only by a value outside the two enumerators.
  return "Enter a whole number greater than zero.";
}

std::expected<std::uint64_t, ExamSizeProblem> parse_exam_size_value(std::string_view text,
                                                                    bool is_percentage) {
  std::string_view digits = trim_white_space(text);
  // Only one plus is dropped: "+20" gives 20, while "++20" leaves a "+" that the digit test
  // refuses.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
  }
  // from_chars would take a sign or stop early at a non-digit; only whole digit runs count.
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::unexpected(ExamSizeProblem::NotWholeNumber);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A digit run too large for 64 bits comes back from from_chars as an error, so it is reported as
  // 0 is.
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0) {
    return std::unexpected(ExamSizeProblem::NotWholeNumber);
  }
  if (is_percentage && value > 100) {
    return std::unexpected(ExamSizeProblem::PercentageAbove100);
  }
  return value;
}

ExamQuestionOutcome exam_question_outcome(const ExamQuestion& question, bool submitted,
                                          std::string typed) {
  using Kind = ExamQuestionOutcome::Kind;
  // Submitting counts even a blank answer; closing in another way counts only one with text.
  // `typed` is read here, before it is moved into the answer below.
  const Kind kind = submitted          ? Kind::Submitted
                    : !is_blank(typed) ? Kind::EndedWithAnswer
                                       : Kind::Ended;
  if (kind == Kind::Ended) {
    return {.kind = kind, .answer = std::nullopt};
  }
  return {.kind = kind,
          .answer = ExamAnswer{.datum_key = question.datum_key,
                               .prompt = question.prompt,
                               .response = question.response,
                               .answer = std::move(typed),
                               .accepted = false}};
}

ExamResultSplit split_exam_results(std::vector<ExamAnswer> answers) {
  ExamResultSplit split;
  for (ExamAnswer& answer : answers) {
    // The grade is set before the copy, so the inexact entries carry it too, and the copy is made
    // before the move empties `answer`.
    answer.accepted = exam_answer_matches(answer);
    if (!answer.accepted) {
      split.inexact.push_back(answer);
    }
    split.graded.push_back(std::move(answer));
  }
  return split;
}

std::vector<ExamAnswer> grade_exam_answers_manually(
    std::vector<ExamAnswer> answers, const std::function<bool(const ExamAnswer&)>& ask) {
  for (ExamAnswer& answer : answers) {
    // The short circuit keeps `ask` from being called for a match.
    answer.accepted = exam_answer_matches(answer) || ask(answer);
  }
  return answers;
}

std::vector<ExamAnswer> grade_exam_answers_exactly(
    std::vector<ExamAnswer> answers, const std::function<bool(const ExamAnswer&)>& show_stops) {
  // Every grade is settled by this call, so leaving the loop early loses none.
  ExamResultSplit split = split_exam_results(std::move(answers));
  for (const ExamAnswer& answer : split.inexact) {
    if (show_stops(answer)) {
      break;
    }
  }
  return std::move(split.graded);
}

ExamSummary exam_summary_from_totals(Language language, const ExamTotals& totals) {
  // At least 1, so that neither division below can divide by zero.
  const std::uint64_t answered = std::max<std::uint64_t>(totals.submitted_answers, 1);
  // The percentage made from this is rounded down: 2 correct of 3 answered gives 200 / 3 = 66.
  const std::uint64_t correct = totals.exact_matches + totals.accepted_non_exact;
  const auto seconds = [](std::uint64_t value) {
    // A value above the signed range is held at its maximum instead of turning negative.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX));
  };
  return ExamSummary{
      .elapsed = format_compound_duration(language, seconds(totals.elapsed_seconds)),
      .time_per_question =
          format_compound_duration(language, seconds(totals.elapsed_seconds / answered)),
      .total_questions = totals.total_questions,
      .submitted_answers = totals.submitted_answers,
      .exact_matches = totals.exact_matches,
      .accepted_non_exact = totals.accepted_non_exact,
      .correct_answers = correct,
      .correct_percentage = correct * 100 / answered,
      .incorrect_answers = totals.incorrect_answers,
      .ended_early = totals.ended_early,
  };
}

std::string exam_answer_shown(Language language, const ExamAnswer& answer) {
  if (is_blank(answer.answer)) {
    return std::string(translate(language_code(language), "No answer entered"));
  }
  return answer.answer;
}

}  // namespace velmor
