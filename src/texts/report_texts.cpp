/*
 * Turns the counters of a review pass or an exam into localized text by filling the named
 * placeholders of catalogue templates. Small helpers first render numbers, shares and durations as
 * strings, which then go to fill beside their placeholder names. The two report builders share one
 * helper and take a finished summary text, so a caller builds the summary first and hands it in.
 * The functions keep no state of their own and write no file; they only return strings.
 */
#include "texts/report_texts.hpp"

#include "texts/builder_support.hpp"
#include "texts/message_templates.hpp"
#include "texts/message_values.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

using builder::fill;
namespace t = templates;

// The order of the tests decides: a pass that was scheduled and also ended early gets the
// ended-early opening, because that test comes first.
std::string_view pass_opening(Language language, const ReviewPassSummary& summary) {
  if (summary.ended_early)
    return builder::fixed(language, t::kPassEndedEarlyOpening);
  if (summary.scheduled)
    return builder::fixed(language, t::kScheduledPassCompleted);
  return builder::fixed(language, t::kUnscheduledPassCompleted);
}

// The share of the answers counted up to the next whole second; 0 answers give "0 seconds".
std::string time_per_answer(Language language, std::uint64_t total_seconds, std::uint64_t answers) {
  // Division and remainder by zero are undefined, so a pass without answers must leave here before
  // the next statement.
  if (answers == 0)
    return format_minutes_seconds(language, 0);
  // The carry is added after the division, since total_seconds + answers - 1 could overflow. 125
  // seconds over 10 answers give 12 + 1 = 13, while 120 over 10 stay at 12.
  const std::uint64_t rounded_up = total_seconds / answers + (total_seconds % answers != 0 ? 1 : 0);
  return format_minutes_seconds(language, rounded_up);
}

// "count (percent%)" with one decimal; without answers there is nothing to divide by.
std::string count_with_share(std::uint64_t count, std::uint64_t reviewed_cards) {
  // Both numbers become double before the division; an integer division would turn 1 of 3 into 0.
  // Each share is written on its own, so three equal parts show 33.3 each and add up to 99.9, not
  // 100.
  const double percent = reviewed_cards == 0 ? 0.0
                                             : static_cast<double>(count) /
                                                   static_cast<double>(reviewed_cards) * 100.0;
  return count_text(count) + " (" + one_decimal_text(percent) + "%)";
}

// Both reports offer the same five placeholders, so the template passed as english is what tells
// them apart. A placeholder added here becomes available to both.
std::string report_text(Language language, std::string_view english, std::string_view deck_path,
                        std::string_view review_db_path, std::string_view started_at,
                        std::string_view finished_at, std::string_view summary) {
  // The summary comes last so that nothing inside it is taken for a placeholder.
  return fill(language, english,
              {{"deck_path", deck_path},
               {"review_db_path", review_db_path},
               {"started_at", started_at},
               {"finished_at", finished_at},
               {"summary", summary}});
}

// Chooses among four wordings: count unknown, nothing scheduled, scheduled with a different due
// count, and all due. The optional is tested before it is read, and zero is handled before the due
// count is looked at.
std::string scheduled_text(Language language, std::optional<std::uint64_t> scheduled_cards,
                           std::optional<std::uint64_t> due_cards) {
  if (!scheduled_cards)
    return std::string(builder::fixed(language, t::kScheduledUnknown));
  if (*scheduled_cards == 0)
    return std::string(builder::fixed(language, t::kScheduledNone));
  // An absent due count is treated like an equal one. 20 scheduled and 35 due name both numbers;
  // 20 and 20, or 20 with no due count, fall through to the last wording.
  if (due_cards && *due_cards != *scheduled_cards) {
    // The word follows the due count, not the scheduled one, so 1 due card gets its own form
    // beside 5 scheduled ones. Number and word are joined here because the template has one
    // placeholder for both.
    const std::string due = count_text(*due_cards) + " " +
                            std::string(builder::counted(language, t::kDueWord, *due_cards));
    return fill(language, t::kScheduledWithDue,
                {{"scheduled_cards", count_text(*scheduled_cards)}, {"due_cards", due}});
  }
  return fill(language, t::kScheduledAllDue, {{"scheduled_cards", count_text(*scheduled_cards)}});
}

}  // namespace

// The same total time is divided twice: by reviewed_cards for the time per question and by
// unique_reviewed_cards for the time per unique card. With 300 seconds, 40 reviewed and 30 unique,
// that gives 7.5 counted up to 8 seconds, and 10 seconds.
std::string review_pass_summary_text(Language language, const ReviewPassSummary& summary) {
  // One denominator for all nine shares below, so that guesses and grades can be compared with
  // each other.
  const std::uint64_t base = summary.reviewed_cards;
  // The temporary strings in this list live until the whole return expression is done, so fill can
  // read them during the call.
  return fill(
      language, t::kReviewPassSummary,
      {{"opening", pass_opening(language, summary)},
       {"unique_reviewed_cards", count_text(summary.unique_reviewed_cards)},
       {"reviewed_cards", count_text(summary.reviewed_cards)},
       {"total_cards", count_text(summary.total_cards)},
       {"total_time", format_minutes_seconds(language, summary.total_seconds)},
       {"time_per_question", time_per_answer(language, summary.total_seconds, base)},
       {"time_per_unique_card",
        time_per_answer(language, summary.total_seconds, summary.unique_reviewed_cards)},
       {"not_answered_count", count_with_share(summary.not_answered_count, base)},
       {"dont_know_count", count_with_share(summary.dont_know_count, base)},
       {"probably_dont_know_count", count_with_share(summary.probably_dont_know_count, base)},
       {"probably_know_count", count_with_share(summary.probably_know_count, base)},
       {"certainly_know_count", count_with_share(summary.certainly_know_count, base)},
       {"again_count", count_with_share(summary.again_count, base)},
       {"hard_count", count_with_share(summary.hard_count, base)},
       {"good_count", count_with_share(summary.good_count, base)},
       {"easy_count", count_with_share(summary.easy_count, base)}});
}

// Nothing is recomputed here: the percentage and the sums must already agree with each other. The
// two times are inserted as given, so they must be worded in the same language beforehand.
std::string exam_summary_text(Language language, const ExamSummary& summary) {
  return fill(language, t::kExamSummary,
              {{"total_questions", count_text(summary.total_questions)},
               {"submitted_answers", count_text(summary.submitted_answers)},
               {"correct_answers", count_text(summary.correct_answers)},
               {"correct_percentage", count_text(summary.correct_percentage)},
               {"exact_matches", count_text(summary.exact_matches)},
               {"accepted_non_exact", count_text(summary.accepted_non_exact)},
               {"incorrect_answers", count_text(summary.incorrect_answers)},
               {"elapsed", summary.elapsed},
               {"time_per_question", summary.time_per_question},
               {"ended_early", builder::fixed(language, summary.ended_early ? t::kYes : t::kNo)}});
}

// The summary goes in unchanged and must already be in the language asked for here. The start and
// end times arrive as finished text as well.
std::string review_report_text(Language language, std::string_view deck_path,
                               std::string_view review_db_path, std::string_view started_at,
                               std::string_view finished_at, std::string_view summary) {
  return report_text(language, t::kReviewReport, deck_path, review_db_path, started_at, finished_at,
                     summary);
}

std::string exam_report_text(Language language, std::string_view deck_path,
                             std::string_view review_db_path, std::string_view started_at,
                             std::string_view finished_at, std::string_view summary) {
  return report_text(language, t::kExamReport, deck_path, review_db_path, started_at, finished_at,
                     summary);
}

// The status and the instruction are inserted as they come, without translation; only the two
// numbers are turned into text here.
std::string msg_review_status_line(Language language, std::string_view last_status,
                                   std::uint64_t card_number, std::uint64_t total_cards,
                                   std::string_view phase_instruction) {
  return fill(language, t::kReviewStatusLine,
              {{"last_status", last_status},
               {"card_number", count_text(card_number)},
               {"total_cards", count_text(total_cards)},
               {"phase_instruction", phase_instruction}});
}

// A failed schedule preview needs no special call: absent counts pass through to scheduled_text,
// which has a wording for them, so the ready screen still gets a complete summary.
std::string msg_start_of_pass_summary(Language language, std::uint64_t total_cards,
                                      std::string_view review_db_path,
                                      std::uint64_t minimum_cards_per_session,
                                      std::optional<std::uint64_t> scheduled_cards,
                                      std::optional<std::uint64_t> due_cards) {
  return fill(language, t::kStartOfPassSummary,
              {{"total_cards", count_text(total_cards)},
               {"minimum_cards_per_session", count_text(minimum_cards_per_session)},
               {"scheduled_text", scheduled_text(language, scheduled_cards, due_cards)},
               {"review_db_path", review_db_path}});
}

}  // namespace velmor
