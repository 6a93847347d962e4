/*
 * Turns a previous schedule, a grade and a review time into the next schedule, with no state kept
 * between calls. The elapsed whole days are counted first, then either the first-review or the
 * later-review formula yields a MemoryStep, and its stability is rounded into an interval in days.
 * Only the days pass through that rounding; the stored stability keeps its fraction for the next
 * step. The later-review formula divides by the old stability, so the choice between the two must
 * come before it.
 */
#include "engine/fsrs.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "platform/saturating.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kRelearnDelaySeconds = 600;

// FSRS-4 default weights, in the order of use below.
constexpr std::array<double, 4> kInitialStability = {0.4, 0.6, 2.4, 5.8};  // w0..w3, by grade
constexpr double kInitialDifficulty = 4.93;                                // w4
constexpr double kInitialDifficultyStep = -0.94;                           // -w5
constexpr double kDifficultyStep = -0.86;                                  // -w6
constexpr double kDifficultyKeep = 0.99;                                   // 1 - w7
constexpr double kDifficultyReversion = 0.0493;                            // w7 * w4
constexpr double kExpW8 = 4.437095519003664;                               // e^w8
constexpr double kSuccessStabilityExponent = -0.14;                        // -w9
constexpr double kSuccessRetrievabilityFactor = 0.94;                      // w10
constexpr double kLapseFactor = 2.18;                                      // w11
constexpr double kLapseDifficultyExponent = -0.05;                         // -w12
constexpr double kLapseStabilityExponent = 0.34;                           // w13
constexpr double kLapseRetrievabilityFactor = 1.26;                        // w14
constexpr double kHardPenalty = 0.29;                                      // w15
constexpr double kEasyBonus = 2.61;                                        // w16
// 1 / 0.9 - 1 for the target retention 0.9, as the double it evaluates to.
constexpr double kIntervalFactor = 0.11111111111111116;

constexpr double kMinStability = 0.1, kMaxStability = 365.0;
constexpr double kMinDifficulty = 1.0, kMaxDifficulty = 10.0;
constexpr double kMinIntervalDays = 1.0, kMaxIntervalDays = 365.0;

// fmax/fmin rather than std::clamp: a NaN read from a damaged database lands on the lower bound
// instead of travelling on into a day count.
double clamp_value(double value, double low, double high) {
  // The order matters: with fmin applied first, a NaN would end on the upper bound.
  return std::fmin(std::fmax(value, low), high);
}

std::uint32_t saturating_increment(std::uint32_t value) {
  return value == std::numeric_limits<std::uint32_t>::max() ? value : value + 1;
}

std::uint32_t elapsed_whole_days(const CardSchedule& previous, std::int64_t now) {
  if (!previous.last_reviewed_at_unix_seconds) {
    return 0;
  }
  // Integer division drops the part day, so 86399 seconds count as 0 days and 172799 as 1.
  const std::int64_t days =
      saturating_sub(now, *previous.last_reviewed_at_unix_seconds) / kSecondsPerDay;
  // A review time before the last one counts as the same day.
  if (days <= 0) {
    return 0;
  }
  // Even after division, a 64-bit second count can exceed 32 bits, so it is capped before the
  // cast.
  constexpr std::int64_t kMaxDays = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(days < kMaxDays ? days : kMaxDays);
}

// Centres the grade on value 3: 1 gives -2 and 4 gives +1. Both difficulty steps are negative, so
// low grades raise difficulty.
double grade_offset(RecallFeedback grade) {
  return static_cast<double>(grade) - 3.0;
}

struct MemoryStep {
  double stability = 0.0;
  double difficulty = 0.0;
  std::uint32_t lapses = 0;
  MemoryState state = MemoryState::New;
};

// Ignores the previous schedule, so the lapse count restarts at 0 or 1. Grade value 1 gives
// stability 0.4 and difficulty 6.81.
MemoryStep first_review(RecallFeedback grade) {
  const bool failed = grade == RecallFeedback::Again;
  // Needs grade values 1 to 4, the four table entries.
  const std::size_t grade_index = static_cast<std::size_t>(grade) - 1;
  return MemoryStep{
      std::fmax(kInitialStability.at(grade_index), kMinStability),
      clamp_value(grade_offset(grade) * kInitialDifficultyStep + kInitialDifficulty, kMinDifficulty,
                  kMaxDifficulty),
      failed ? 1U : 0U,
      failed ? MemoryState::Learning : MemoryState::Review,
  };
}

// Requires a stability above 0, which the caller checks. Both branches use the new difficulty, not
// the previous one.
MemoryStep later_review(const CardSchedule& previous, RecallFeedback grade, std::uint32_t t) {
  const double s0 = previous.stability_days;
  // Falls to 0.9 when t equals s0; a same-day review gives exactly 1.
  const double retrievability = t > 0 ? 1.0 / (static_cast<double>(t) / (9.0 * s0) + 1.0) : 1.0;
  // Keeps 99% of the stepped value and adds 1% of 4.93, so grade value 3 leaves 4.93 unchanged.
  const double difficulty =
      clamp_value((grade_offset(grade) * kDifficultyStep + previous.difficulty) * kDifficultyKeep +
                      kDifficultyReversion,
                  kMinDifficulty, kMaxDifficulty);
  if (grade == RecallFeedback::Again) {
    // Rebuilt from the old stability rather than scaled from it: s0 = 10, t = 10 and new
    // difficulty 6.7021 give about 2.83 days.
    const double stability = std::exp((1.0 - retrievability) * kLapseRetrievabilityFactor) *
                             ((std::pow(s0 + 1.0, kLapseStabilityExponent) - 1.0) *
                              (std::pow(difficulty, kLapseDifficultyExponent) * kLapseFactor));
    return MemoryStep{clamp_value(stability, kMinStability, kMaxStability), difficulty,
                      saturating_increment(previous.lapses), MemoryState::Relearning};
  }
  // Zero at retrievability 1, so a same-day success adds no stability. With s0 = 10, t = 10,
  // difficulty 4.93 and no grade factor, growth is about 1.92 and stability becomes 29.2.
  double growth = (std::exp((1.0 - retrievability) * kSuccessRetrievabilityFactor) - 1.0) *
                  (std::pow(s0, kSuccessStabilityExponent) * ((11.0 - difficulty) * kExpW8));
  if (grade == RecallFeedback::Hard) {
    growth *= kHardPenalty;
  } else if (grade == RecallFeedback::Easy) {
    growth *= kEasyBonus;
  }
  growth = std::fmax(growth, 0.0);
  return MemoryStep{clamp_value((growth + 1.0) * s0, kMinStability, kMaxStability), difficulty,
                    previous.lapses, MemoryState::Review};
}

}  // namespace

CardSchedule fsrs_next_schedule(const CardSchedule& previous, RecallFeedback grade,
                                std::int64_t now) {
  const std::uint32_t t = elapsed_whole_days(previous, now);
  // The state decides, and a stability that is not positive (NaN included) cannot grow.
  const bool is_first = previous.memory_state == MemoryState::New || !(previous.stability_days > 0);
  const MemoryStep step = is_first ? first_review(grade) : later_review(previous, grade, t);
  // The two factors nearly cancel, so the interval is the stability rounded: 2.4 gives 2 days, and
  // 0.4 is raised to 1. Clamping first keeps the cast below in range.
  const double days = clamp_value(std::round(9.0 * step.stability * kIntervalFactor),
                                  kMinIntervalDays, kMaxIntervalDays);
  const auto scheduled_days = static_cast<std::uint32_t>(days);
  // After Again the card is due in 600 seconds, though scheduled_days still holds the computed day
  // count.
  const std::int64_t interval_seconds = grade == RecallFeedback::Again
                                            ? kRelearnDelaySeconds
                                            : std::int64_t{scheduled_days} * kSecondsPerDay;
  return CardSchedule{previous.datum_key,
                      step.state,
                      saturating_add(now, interval_seconds),
                      step.stability,
                      step.difficulty,
                      t,
                      scheduled_days,
                      interval_seconds,
                      saturating_increment(previous.repetitions),
                      step.lapses,
                      now,
                      grade};
}

}  // namespace velmor
