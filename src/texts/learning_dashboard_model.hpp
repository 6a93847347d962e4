// The statistics behind the learning dashboard: card counts by state, due cards, estimated recall,
// calibration of confidence ratings, learning pace and review activity. Pure; knows no language.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/stored_rows.hpp"

namespace velmor {

// One study item as the dashboard sees it.
struct DashboardItemKey {
  std::string datum_key;
  bool reversed = false;
};

// The recall band, as fractions, that a confidence rating claims.
struct ConfidenceTargetBand {
  double lower = 0.0;
  double upper = 0.0;
};

// Indexed by confidence rating - 1.
inline constexpr std::array<ConfidenceTargetBand, 4> CONFIDENCE_TARGET_BANDS = {{
    {0.00, 0.05},
    {0.05, 0.32},
    {0.68, 0.95},
    {0.95, 1.00},
}};

struct CalibrationBucket {
  std::uint64_t answers = 0;
  std::uint64_t recalled = 0;

  bool operator==(const CalibrationBucket&) const = default;
};

// The statistics of one set of study items.
struct CardStatsBlock {
  std::uint64_t total_cards = 0;
  std::uint64_t active_cards = 0;
  std::uint64_t suspended_cards = 0;
  std::uint64_t new_cards = 0;
  std::uint64_t learning_cards = 0;
  std::uint64_t review_cards = 0;
  std::uint64_t relearning_cards = 0;
  std::uint64_t due_now_cards = 0;
  std::uint64_t overdue_cards = 0;
  std::uint64_t estimated_cards = 0;
  std::optional<double> average_recall;
  std::uint64_t likely_known_cards = 0;
  std::uint64_t at_risk_cards = 0;
  std::uint64_t answered_with_confidence = 0;
  std::uint64_t recalled_with_confidence = 0;
  double target_lower_sum = 0.0;
  double target_upper_sum = 0.0;
  std::array<CalibrationBucket, 4> confidence_buckets{};
  std::uint64_t not_answered = 0;
  std::uint64_t reviewed_cards = 0;
  std::uint64_t cards_in_review = 0;
  std::optional<double> average_reviews_per_reviewed_card;
  std::optional<double> average_reviews_to_review_state;
  std::optional<std::int64_t> average_time_to_review_state;

  bool operator==(const CardStatsBlock&) const = default;
};

// Reviewing done with the deck, independent of the item sets.
struct ReviewActivity {
  std::uint64_t review_events = 0;
  std::uint64_t review_days = 0;
  std::optional<double> average_reviews_per_review_day;
  std::uint64_t review_passes = 0;
  std::uint64_t questions_answered = 0;
  std::uint64_t unique_cards_reviewed_in_passes = 0;
  std::optional<double> average_questions_per_pass;
  std::uint64_t total_review_time = 0;
  std::optional<std::uint64_t> average_time_per_pass;
  std::optional<std::uint64_t> average_time_per_question;

  bool operator==(const ReviewActivity&) const = default;
};

struct LearningDashboardModel {
  CardStatsBlock all_cards;
  CardStatsBlock standard_cards;
  ReviewActivity activity;
  std::optional<CardStatsBlock> reversed_cards;  // present exactly when a reverse item exists
  bool strict_recall_rule = false;
};

using DashboardHistory = std::unordered_map<std::string, std::vector<ReviewEvent>>;

// Whether an answer counts as recalled: Hard, Good or Easy under the lenient rule; Good or Easy
// under the strict one.
bool counts_as_recalled(RecallFeedback feedback, bool strict_recall_rule);

// `history` holds each key's events in ascending time, id order. `now` is 0 when the clock
// could not be read.
LearningDashboardModel build_learning_dashboard_model(std::span<const DashboardItemKey> items,
                                                      const CardScheduleMap& schedules,
                                                      const DatumKeySet& suspended,
                                                      const DashboardHistory& history,
                                                      std::span<const StoredReviewPass> passes,
                                                      std::int64_t now, bool strict_recall_rule);

// The same model from the events of the items' keys read side by side: item i's events are run
// item_runs[i] of `ratings` (items of one key share its run).
LearningDashboardModel build_learning_dashboard_model(std::span<const DashboardItemKey> items,
                                                      const CardScheduleMap& schedules,
                                                      const DatumKeySet& suspended,
                                                      const ReviewRatingRuns& ratings,
                                                      std::span<const std::uint32_t> item_runs,
                                                      std::span<const StoredReviewPass> passes,
                                                      std::int64_t now, bool strict_recall_rule);

}  // namespace velmor
