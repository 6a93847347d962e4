#include "engine/recall_estimate.hpp"

#include <cmath>

#include "platform/saturating.hpp"

namespace velmor {
namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double effective_stability_days(const CardSchedule& schedule) {
  const double interval_days = static_cast<double>(schedule.interval_seconds) / kSecondsPerDay;
  if (interval_days > 0.0) {
    // fmin returns the interval when the stability is NaN.
    return std::fmin(interval_days, schedule.stability_days);
  }
  return schedule.stability_days;
}

std::optional<double> estimated_recall(const CardSchedule& schedule,
                                       std::int64_t now_unix_seconds) {
  if (!schedule.last_reviewed_at_unix_seconds) {
    return std::nullopt;
  }
  const double stability = effective_stability_days(schedule);
  if (stability <= 0.0) {
    return std::nullopt;
  }
  const double elapsed_days = static_cast<double>(saturating_sub(
                                  now_unix_seconds, *schedule.last_reviewed_at_unix_seconds)) /
                              kSecondsPerDay;
  // Kept in this order (9 S, then t over it, plus 1, then the reciprocal) so that every caller
  // gets the same bits: 10 days at S = 10 gives 0.8999999999999999, which is not "likely known".
  return 1.0 / (1.0 + elapsed_days / (9.0 * stability));
}

}  // namespace velmor
