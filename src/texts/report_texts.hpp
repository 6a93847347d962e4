// How a review pass or an exam went, the report files that keep those texts, and the two pass
// texts of the main window: the status line during a pass and the ready screen's summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/review_session.hpp"
#include "texts/messages.hpp"

namespace velmor {

// The totals of one finished exam with at least one submitted answer, as the exam flow counts
// them; the two times are already written as compound durations.
struct ExamSummary {
  std::string elapsed;
  std::string time_per_question;
  std::uint64_t total_questions = 0;
  std::uint64_t submitted_answers = 0;
  std::uint64_t exact_matches = 0;
  std::uint64_t accepted_non_exact = 0;
  std::uint64_t correct_answers = 0;     // exact_matches + accepted_non_exact
  std::uint64_t correct_percentage = 0;  // whole percent, rounded down
  std::uint64_t incorrect_answers = 0;
  bool ended_early = false;

  bool operator==(const ExamSummary&) const = default;
};

// Counts, times and the share of each guess and grade with one decimal.
std::string review_pass_summary_text(Language language, const ReviewPassSummary& summary);

std::string exam_summary_text(Language language, const ExamSummary& summary);

// The report files: paths, start and end times, then the summary text exactly as shown.
std::string review_report_text(Language language, std::string_view deck_path,
                               std::string_view review_db_path, std::string_view started_at,
                               std::string_view finished_at, std::string_view summary);
std::string exam_report_text(Language language, std::string_view deck_path,
                             std::string_view review_db_path, std::string_view started_at,
                             std::string_view finished_at, std::string_view summary);

std::string msg_review_status_line(Language language, std::string_view last_status,
                                   std::uint64_t card_number, std::uint64_t total_cards,
                                   std::string_view phase_instruction);

// Both optional counts are absent when the schedule preview failed.
std::string msg_start_of_pass_summary(Language language, std::uint64_t total_cards,
                                      std::string_view review_db_path,
                                      std::uint64_t minimum_cards_per_session,
                                      std::optional<std::uint64_t> scheduled_cards,
                                      std::optional<std::uint64_t> due_cards);

}  // namespace velmor
