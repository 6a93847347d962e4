// The learning dashboard as localized text, and the report that wraps it for saving.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "texts/learning_dashboard_model.hpp"
#include "texts/messages.hpp"

namespace velmor {

// Where an observed recall rate lies against its target band.
enum class CalibrationStatus : std::uint8_t {
  WithinTarget = 0,
  UnderConfident = 1,
  OverConfident = 2
};

struct CalibrationVerdict {
  CalibrationStatus status = CalibrationStatus::WithinTarget;
  double difference = 0.0;  // a fraction; 0 within target
};

// A rate equal to a bound is within target.
CalibrationVerdict calibration_verdict(double observed, double lower, double upper);

std::string render_learning_dashboard_text(Language language, const LearningDashboardModel& model);
std::string dashboard_block_text(Language language, const CardStatsBlock& block,
                                 bool strict_recall_rule);
std::string review_activity_block_text(Language language, const ReviewActivity& activity);
// One line of the "By confidence:" list; `rating` is 1..4.
std::string calibration_bucket_line(Language language, const CardStatsBlock& block, int rating);
std::string calibration_status_text(Language language, CalibrationStatus status, double difference);
std::string target_band_text(Language language, double lower, double upper);

std::string msg_percent_range(Language language, std::string_view lower, std::string_view upper);
std::string msg_over_confident_by(Language language, std::string_view difference);
std::string msg_under_confident_by(Language language, std::string_view difference);
std::string dashboard_report_text(Language language, std::string_view deck_path,
                                  std::string_view review_db_path, std::string_view generated_at,
                                  std::string_view dashboard);

}  // namespace velmor
