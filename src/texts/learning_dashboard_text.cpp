/*
 * Turns already computed card statistics and review activity into localized multi-line text.
 * Control starts in render_learning_dashboard_text, which picks the layout; the block functions
 * then format their numbers into strings and hand them to builder::fill with a template.
 * Calibration is worked out on the way: an observed recall rate is compared with a target range,
 * and the verdict becomes a phrase. Rates travel as fractions and become percentages when they are
 * formatted. dashboard_report_text takes finished dashboard text as an argument, so rendering
 * comes before it. No state is kept between calls.
 */
#include "texts/learning_dashboard_text.hpp"

#include <array>
#include <cmath>
#include <optional>

#include "texts/builder_support.hpp"
#include "texts/message_values.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// The names in braces must match the names paired with values in dashboard_block_text, so renaming
// one means changing both. The text ends without a newline because render_learning_dashboard_text
// adds the blank lines between blocks.
constexpr std::string_view kBlockTemplate =
    "Cards:\n"
    "Total cards: {total_cards}\n"
    "Active cards: {active_cards}\n"
    "Suspended cards: {suspended_cards}\n"
    "New cards: {new_cards}\n"
    "Learning cards: {learning_cards}\n"
    "Review cards: {review_cards}\n"
    "Relearning cards: {relearning_cards}\n"
    "Available now: {due_now_cards}\n"
    "Scheduled and overdue: {overdue_cards}\n"
    "\n"
    "Estimated recall now:\n"
    "Cards with estimates: {estimated_cards}\n"
    "Average estimated recall: {average_recall}\n"
    "Likely known cards: {likely_known_cards}\n"
    "At-risk cards: {at_risk_cards}\n"
    "\n"
    "Confidence calibration:\n"
    "Recall rule: {calibration_recall_rule}\n"
    "Answers with confidence ratings: {answered_with_confidence}\n"
    "Target recall range: {target_recall_range}\n"
    "Observed recall rate: {observed_recall_rate}\n"
    "Calibration: {calibration_status}\n"
    "By confidence:\n"
    "{dont_know_calibration}\n"
    "{probably_dont_know_calibration}\n"
    "{probably_know_calibration}\n"
    "{certainly_know_calibration}\n"
    "Revealed without confidence: {not_answered}\n"
    "\n"
    "Learning pace:\n"
    "Cards with review history: {reviewed_cards}\n"
    "Cards currently in review: {cards_in_review}\n"
    "Average reviews per reviewed card: {average_reviews_per_reviewed_card}\n"
    "Average reviews to first review state: {average_reviews_to_review_state}\n"
    "Average time to first review state: {average_time_to_review_state}";

// The last placeholder follows the time with no line break between them. The optional line brings
// its own break, so an empty value leaves no blank line at the end.
constexpr std::string_view kActivityTemplate =
    "Review activity:\n"
    "Stored answers: {review_events}\n"
    "Days with answers: {review_days}\n"
    "Average answers per active day: {average_reviews_per_review_day}\n"
    "Recorded passes: {review_passes}\n"
    "Answers in recorded passes: {questions_answered}\n"
    "Unique cards reviewed in recorded passes: {unique_cards_reviewed_in_passes}\n"
    "Average answers per recorded pass: {average_questions_per_pass}\n"
    "Total review time: {total_review_time}\n"
    "Average time per recorded pass: {average_time_per_pass}\n"
    "Average time per answer in recorded passes: "
    "{average_time_per_question}{older_answers_without_pass_timing_line}";

// Starts with the line break that kActivityTemplate leaves out. It is filled first, and the result
// then becomes one value of that larger template.
constexpr std::string_view kOlderAnswersLine =
    "\nOlder answers without pass timing: {older_answers_without_pass_timing}";
// Needs no line break at the end, since kBlockTemplate already gives the result for each rating a
// line of its own.
constexpr std::string_view kCalibrationLine =
    "{confidence}: target {target}; observed {observed}; answers: {answers}; {status}";
// The finished dashboard goes in as a single value, so its own headings and line breaks carry over
// into the report.
constexpr std::string_view kReportTemplate =
    "Learning dashboard report\n\nDeck: {deck_path}\nReview database: {review_db_path}\n"
    "Generated: {generated_at}\n\n{dashboard}";

// The position is the rating minus one, the same index that calibration_bucket_line uses for the
// target bands and the answer buckets. A changed order here would put a label beside another
// rating's numbers.
constexpr std::array<std::string_view, 4> kConfidenceLabels = {
    "1. Don't know", "2. Probably don't know", "3. Probably know", "4. Certainly know"};

// Keeps a rate or average with no data behind it apart from a real zero.
std::string missing(Language language) {
  return std::string(builder::fixed(language, "Not available"));
}

// Takes a fraction, not a percentage: 0.85 is scaled to 85 before it is formatted and given its
// percent sign.
std::string rate_text(double fraction) {
  return one_decimal_text(fraction * 100.0) + "%";
}

// The test is for presence, not for a nonzero value, so a stored 0.0 is shown as a rate of zero.
std::string optional_rate(Language language, std::optional<double> fraction) {
  return fraction ? rate_text(*fraction) : missing(language);
}

// Unlike optional_rate, this does not scale the value, because it is an average count and not a
// fraction.
std::string optional_average(Language language, std::optional<double> value) {
  return value ? one_decimal_text(*value) : missing(language);
}

// Zero seconds is a value like any other and is formatted as a time; an empty optional gives the
// missing text.
std::string optional_minutes_seconds(Language language, std::optional<std::uint64_t> seconds) {
  return seconds ? format_minutes_seconds(language, *seconds) : missing(language);
}

std::string difference_text(Language language, double difference) {
  return one_decimal_text(std::fabs(difference) * 100.0) + " " +
         std::string(builder::fixed(language, "percentage points"));
}

// Chooses the wording and nothing else. The recalled counts in the block are already fixed by now,
// so the flag has to agree with the rule they were counted under.
std::string recall_rule_text(Language language, bool strict) {
  return std::string(
      builder::fixed(language, strict ? "Strict: Good and Easy count as recalled"
                                      : "Lenient: Hard, Good, and Easy count as recalled"));
}

// Target range, observed rate and status of the whole block, against the mean band of its
// rated answers.
struct OverallCalibration {
  // The fields hold display text, not numbers, and all three are the missing text when the block
  // has no rated answers.
  std::string target;
  std::string observed;
  std::string status;
};

// Suppose 10 rated answers have target sums of 6.0 and 8.0, and 5 were recalled. The mean range is
// 0.6 to 0.8, the observed rate is 0.5, and the verdict is over-confident by about 0.1, or 10
// percentage points.
OverallCalibration overall_calibration(Language language, const CardStatsBlock& block) {
  // With no answers and zero sums the divisions below would give NaN. Both comparisons in
  // calibration_verdict are false for NaN, so an empty block would be reported as within target.
  if (block.answered_with_confidence == 0) {
    return {missing(language), missing(language), missing(language)};
  }
  const double answers = static_cast<double>(block.answered_with_confidence);
  const double lower = block.target_lower_sum / answers;
  const double upper = block.target_upper_sum / answers;
  const double observed = static_cast<double>(block.recalled_with_confidence) / answers;
  const auto verdict = calibration_verdict(observed, lower, upper);
  return {target_band_text(language, lower, upper), rate_text(observed),
          calibration_status_text(language, verdict.status, verdict.difference)};
}

// The heading is given in English and localized here, while the block must already be finished
// text.
std::string heading_section(Language language, std::string_view heading, std::string block) {
  return std::string(builder::fixed(language, heading)) + "\n\n" + block;
}

}  // namespace

// Expects lower to be no greater than upper. The difference is the distance to the nearer bound
// and is not negative: for a range of 0.70 to 0.90, an observed 0.95 is under-confident by about
// 0.05, and 0.60 is over-confident by about 0.10. Falling below the range means that fewer cards
// were recalled than the rating promised.
CalibrationVerdict calibration_verdict(double observed, double lower, double upper) {
  if (observed < lower)
    return {CalibrationStatus::OverConfident, lower - observed};
  if (observed > upper)
    return {CalibrationStatus::UnderConfident, observed - upper};
  return {CalibrationStatus::WithinTarget, 0.0};
}

// The limits arrive as finished text with their percent signs, so the template supplies just the
// words and the order around them.
std::string msg_percent_range(Language language, std::string_view lower, std::string_view upper) {
  return builder::fill(language, "{lower} to {upper}", {{"lower", lower}, {"upper", upper}});
}

// The difference must already carry its unit, as difference_text provides it, because the template
// adds none.
std::string msg_over_confident_by(Language language, std::string_view difference) {
  return builder::fill(language, "over-confident by {difference}", {{"difference", difference}});
}

std::string msg_under_confident_by(Language language, std::string_view difference) {
  return builder::fill(language, "under-confident by {difference}", {{"difference", difference}});
}

// The two temporary strings live until the whole return expression is done, so the views passed to
// msg_percent_range stay valid while it fills its template.
std::string target_band_text(Language language, double lower, double upper) {
  return msg_percent_range(language, rate_text(lower), rate_text(upper));
}

// The status alone sets the direction, and the difference supplies just the size. For WithinTarget
// the difference is ignored.
std::string calibration_status_text(Language language, CalibrationStatus status,
                                    double difference) {
  switch (status) {
    case CalibrationStatus::UnderConfident:
      return msg_under_confident_by(language, difference_text(language, difference));
    case CalibrationStatus::OverConfident:
      return msg_over_confident_by(language, difference_text(language, difference));
    // Leaves the switch for the shared return below, which also gives the function a result for a
    // value outside the enumerators. With no default label, compilers can warn when a new
    // enumerator is not handled.
    case CalibrationStatus::WithinTarget:
      break;
  }
  return std::string(builder::fixed(language, "within target"));
}

std::string calibration_bucket_line(Language language, const CardStatsBlock& block, int rating) {
  // One index selects the label, the band and the bucket, so these three must keep the same rating
  // order. Rating 1 gives index 0 and rating 4 gives index 3; a rating outside 1 to 4 has no
  // entry.
  const auto index = static_cast<std::size_t>(rating - 1);
  const auto& band = CONFIDENCE_TARGET_BANDS[index];
  const auto& bucket = block.confidence_buckets[index];
  // These defaults stay in place when the bucket is empty, which also avoids a division by zero.
  std::string observed = missing(language);
  std::string status = missing(language);
  if (bucket.answers > 0) {
    // Converting before dividing keeps the fraction: 3 recalled out of 4 gives 0.75, where integer
    // division would give 0.
    const double rate = static_cast<double>(bucket.recalled) / static_cast<double>(bucket.answers);
    const auto verdict = calibration_verdict(rate, band.lower, band.upper);
    observed = rate_text(rate);
    status = calibration_status_text(language, verdict.status, verdict.difference);
  }
  const std::string answers = count_text(bucket.answers);
  // The band does not depend on the answers, so the target is shown even for an empty bucket. In
  // the overall figures the target is missing in that case, because there it is a mean over
  // answers.
  const std::string target = target_band_text(language, band.lower, band.upper);
  return builder::fill(language, kCalibrationLine,
                       {{"confidence", builder::fixed(language, kConfidenceLabels[index])},
                        {"target", target},
                        {"observed", observed},
                        {"answers", answers},
                        {"status", status}});
}

// The recall rule flag reaches recall_rule_text and nothing else here, so passing another value
// changes one line of wording and none of the figures.
std::string dashboard_block_text(Language language, const CardStatsBlock& block,
                                 bool strict_recall_rule) {
  const auto calibration = overall_calibration(language, block);
  const std::string time_to_review =
      block.average_time_to_review_state
          ? format_relative_duration(language, *block.average_time_to_review_state)
          : missing(language);
  const std::array<std::string, 4> bucket_lines = {
      calibration_bucket_line(language, block, 1), calibration_bucket_line(language, block, 2),
      calibration_bucket_line(language, block, 3), calibration_bucket_line(language, block, 4)};
  // The template values below refer to these strings by position, so a new count belongs at the
  // end, or the later indexes must be shifted too. The array also keeps the strings alive until
  // fill has returned.
  const std::array counts = {count_text(block.total_cards),
                             count_text(block.active_cards),
                             count_text(block.suspended_cards),
                             count_text(block.new_cards),
                             count_text(block.learning_cards),
                             count_text(block.review_cards),
                             count_text(block.relearning_cards),
                             count_text(block.due_now_cards),
                             count_text(block.overdue_cards),
                             count_text(block.estimated_cards),
                             count_text(block.likely_known_cards),
                             count_text(block.at_risk_cards),
                             count_text(block.answered_with_confidence),
                             count_text(block.not_answered),
                             count_text(block.reviewed_cards),
                             count_text(block.cards_in_review)};
  const std::string average_recall = optional_rate(language, block.average_recall);
  const std::string rule = recall_rule_text(language, strict_recall_rule);
  const std::string reviews_per_card =
      optional_average(language, block.average_reviews_per_reviewed_card);
  const std::string reviews_to_review =
      optional_average(language, block.average_reviews_to_review_state);
  // The two values 9 and 10 are split by average_recall because the pairs follow the order of the
  // template, while the array holds plain counts alone.
  return builder::fill(language, kBlockTemplate,
                       {{"total_cards", counts[0]},
                        {"active_cards", counts[1]},
                        {"suspended_cards", counts[2]},
                        {"new_cards", counts[3]},
                        {"learning_cards", counts[4]},
                        {"review_cards", counts[5]},
                        {"relearning_cards", counts[6]},
                        {"due_now_cards", counts[7]},
                        {"overdue_cards", counts[8]},
                        {"estimated_cards", counts[9]},
                        {"average_recall", average_recall},
                        {"likely_known_cards", counts[10]},
                        {"at_risk_cards", counts[11]},
                        {"calibration_recall_rule", rule},
                        {"answered_with_confidence", counts[12]},
                        {"target_recall_range", calibration.target},
                        {"observed_recall_rate", calibration.observed},
                        {"calibration_status", calibration.status},
                        {"dont_know_calibration", bucket_lines[0]},
                        {"probably_dont_know_calibration", bucket_lines[1]},
                        {"probably_know_calibration", bucket_lines[2]},
                        {"certainly_know_calibration", bucket_lines[3]},
                        {"not_answered", counts[13]},
                        {"reviewed_cards", counts[14]},
                        {"cards_in_review", counts[15]},
                        {"average_reviews_per_reviewed_card", reviews_per_card},
                        {"average_reviews_to_review_state", reviews_to_review},
                        {"average_time_to_review_state", time_to_review}});
}

std::string review_activity_block_text(Language language, const ReviewActivity& activity) {
  // The comparison comes first because the subtraction is unsigned. With 120 stored answers and
  // 100 in recorded passes the result is 20; with 90 and 100 it is 0 instead of a wrapped, huge
  // number.
  const std::uint64_t older_answers = activity.review_events > activity.questions_answered
                                          ? activity.review_events - activity.questions_answered
                                          : 0;
  const std::string older_count = count_text(older_answers);
  // An empty string removes the whole line, label included, when there is nothing to report.
  const std::string older_line =
      older_answers == 0 ? std::string()
                         : builder::fill(language, kOlderAnswersLine,
                                         {{"older_answers_without_pass_timing", older_count}});
  const std::array counts = {count_text(activity.review_events), count_text(activity.review_days),
                             count_text(activity.review_passes),
                             count_text(activity.questions_answered),
                             count_text(activity.unique_cards_reviewed_in_passes)};
  const std::string per_day = optional_average(language, activity.average_reviews_per_review_day);
  const std::string per_pass = optional_average(language, activity.average_questions_per_pass);
  // The total is not optional, so with no recorded time it is formatted as zero, while the
  // averages around it can be missing.
  const std::string total_time = format_minutes_seconds(language, activity.total_review_time);
  const std::string time_per_pass =
      optional_minutes_seconds(language, activity.average_time_per_pass);
  const std::string time_per_question =
      optional_minutes_seconds(language, activity.average_time_per_question);
  return builder::fill(language, kActivityTemplate,
                       {{"review_events", counts[0]},
                        {"review_days", counts[1]},
                        {"average_reviews_per_review_day", per_day},
                        {"review_passes", counts[2]},
                        {"questions_answered", counts[3]},
                        {"unique_cards_reviewed_in_passes", counts[4]},
                        {"average_questions_per_pass", per_pass},
                        {"total_review_time", total_time},
                        {"average_time_per_pass", time_per_pass},
                        {"average_time_per_question", time_per_question},
                        {"older_answers_without_pass_timing_line", older_line}});
}

// The presence of reversed_cards decides the layout, even if that block holds only zeros. Without
// it the reader gets one block with no heading, taken from all_cards, and standard_cards is not
// read.
std::string render_learning_dashboard_text(Language language, const LearningDashboardModel& model) {
  const bool strict = model.strict_recall_rule;
  // Built before the branch because both layouts end with the same activity text, which covers the
  // whole model and is not split by card direction.
  const std::string activity = review_activity_block_text(language, model.activity);
  if (!model.reversed_cards) {
    return dashboard_block_text(language, model.all_cards, strict) + "\n\n" + activity;
  }
  // The total block is formatted from all_cards as supplied; it is not added up here from the two
  // blocks above it.
  return heading_section(language, "Standard cards",
                         dashboard_block_text(language, model.standard_cards, strict)) +
         "\n\n" +
         heading_section(language, "Reversed cards",
                         dashboard_block_text(language, *model.reversed_cards, strict)) +
         "\n\n" +
         heading_section(language, "Total cards",
                         dashboard_block_text(language, model.all_cards, strict)) +
         "\n\n" + activity;
}

// The dashboard should be rendered in the same language as the one passed here, since this call
// localizes the report header and inserts the rest as given.
std::string dashboard_report_text(Language language, std::string_view deck_path,
                                  std::string_view review_db_path, std::string_view generated_at,
                                  std::string_view dashboard) {
  return builder::fill(language, kReportTemplate,
                       {{"deck_path", deck_path},
                        {"review_db_path", review_db_path},
                        {"generated_at", generated_at},
                        {"dashboard", dashboard}});
}

}  // namespace velmor
