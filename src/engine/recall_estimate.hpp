// The estimated recall of a scheduled card at a given time: the FSRS-4 forgetting curve over the
// card's effective stability. Shared by the learning dashboard and the ready list's recall sort,
// so that both always agree on the same value.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/card_schedule.hpp"

namespace velmor {

// The stability the estimate uses, in days: the stored stability, but never more than the
// interval actually applied (a card relearning after Again holds a long stability and a short
// interval). A NaN stability yields the interval.
double effective_stability_days(const CardSchedule& schedule);

// 1 / (1 + t / (9 S)) with t the days since the last review (negative when the review lies after
// now) and S the effective stability. Nothing when the schedule holds no last review time or S is
// not positive.
std::optional<double> estimated_recall(const CardSchedule& schedule, std::int64_t now_unix_seconds);

}  // namespace velmor
