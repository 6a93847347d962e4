// The FSRS-4 step: the next schedule of a key from its previous one and a grade.
#pragma once

#include <cstdint>

#include "engine/card_schedule.hpp"

namespace velmor {

// One FSRS-4 step (default weights, retention 0.9) from the previous schedule, the grade and the
// review time in Unix seconds. Never fails; values that would overflow saturate.
CardSchedule fsrs_next_schedule(const CardSchedule& previous, RecallFeedback grade,
                                std::int64_t now);

}  // namespace velmor
