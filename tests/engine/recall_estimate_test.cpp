/*
 * Checks the recall estimate of a card schedule: first the effective stability, then the recall
 * that follows from it and the time since the last review. The case tables pass plain numbers
 * through schedule_of, so a row holds just the inputs that matter. The finite expected values
 * agree with recall = 1 / (1 + t / (9 * S)), where t is the elapsed days and S the effective
 * stability. Further cases pin down NaN, missing reviews, reviews in the future and ages too large
 * for 64 bits.
 */
#include "engine/recall_estimate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace velmor {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1'700'000'000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

CardSchedule schedule_of(double stability_days, std::int64_t interval_seconds,
                         std::optional<std::int64_t> last_reviewed) {
  CardSchedule schedule;
  schedule.datum_key = "card:1";
  schedule.memory_state = MemoryState::Review;
  schedule.stability_days = stability_days;
  schedule.interval_seconds = interval_seconds;
  schedule.last_reviewed_at_unix_seconds = last_reviewed;
  return schedule;
}

struct StabilityCase {
  std::string_view name;
  double stability_days;
  std::int64_t interval_seconds;
  double expected;
};

constexpr StabilityCase kStabilityCases[] = {
    {"interval shorter than stability", 10.0, 2 * kDay, 2.0},
    {"interval longer than stability", 3.0, 20 * kDay, 3.0},
    {"no interval", 10.0, 0, 10.0},
    {"negative interval", 10.0, -kDay, 10.0},
    {"relearning after again", 40.0, 600, 600.0 / 86400.0},
};

TEST(EffectiveStability, IsTheSmallerOfStabilityAndAPositiveInterval) {
  for (const auto& c : kStabilityCases) {
    EXPECT_EQ(effective_stability_days(schedule_of(c.stability_days, c.interval_seconds, kNow)),
              c.expected)
        << c.name;
  }
}

// Comparisons with NaN are false, so the way the minimum is written decides what comes out. The
// interval must win when there is one; without it the NaN passes through.
TEST(EffectiveStability, NaNStabilityGivesThePositiveInterval) {
  EXPECT_EQ(effective_stability_days(schedule_of(kNaN, 2 * kDay, kNow)), 2.0);
  EXPECT_TRUE(std::isnan(effective_stability_days(schedule_of(kNaN, 0, kNow))));
}

struct RecallCase {
  std::string_view name;
  double stability_days;
  std::int64_t interval_seconds;
  std::optional<std::int64_t> last_reviewed;
  std::int64_t now;
  std::optional<double> expected;
};

// With S = 10, an age of 90 days gives 1 / (1 + 90 / 90) = 0.5. A future review makes t negative:
// -9 days at S = 1 gives a zero divisor and infinity, -18 gives -1, and neither is clamped.
const RecallCase kRecallCases[] = {
    {"reviewed now", 10.0, 10 * kDay, kNow, kNow, 1.0},
    {"nine stabilities ago", 30.0, 10 * kDay, kNow - 90 * kDay, kNow, 0.5},
    // The order of operations decides the last bit: this is just below 0.9.
    {"one stability ago", 10.0, 10 * kDay, kNow - 10 * kDay, kNow, 0.8999999999999999},
    {"review nine stabilities in the future", 1.0, 0, kNow + 9 * kDay, kNow,
     std::numeric_limits<double>::infinity()},
    {"review eighteen stabilities in the future", 1.0, 0, kNow + 18 * kDay, kNow, -1.0},
    {"never reviewed", 10.0, 10 * kDay, std::nullopt, kNow, std::nullopt},
    {"blank numbers", 0.0, 0, kNow - kDay, kNow, std::nullopt},
    {"negative stability", -1.0, 0, kNow - kDay, kNow, std::nullopt},
};

TEST(EstimatedRecall, FollowsTheForgettingCurveOverTheEffectiveStability) {
  for (const auto& c : kRecallCases) {
    const auto recall =
        estimated_recall(schedule_of(c.stability_days, c.interval_seconds, c.last_reviewed), c.now);
    EXPECT_EQ(recall, c.expected) << c.name;
  }
}

TEST(EstimatedRecall, OneStabilityAgoIsNotLikelyKnown) {
  const auto recall = estimated_recall(schedule_of(10.0, 10 * kDay, kNow - 10 * kDay), kNow);
  ASSERT_TRUE(recall);
  EXPECT_LT(*recall, 0.9);
}

// A wrapped difference would turn these extreme ages into small ones of the opposite sign.
TEST(EstimatedRecall, ElapsedTimeSaturatesInsteadOfWrapping) {
  // The difference kMax - (-1) is one more than the type holds. Held at kMax it is about 1.07e14
  // days, so the recall is near 8e-14: tiny, but still above zero.
  const auto far_past = estimated_recall(schedule_of(1.0, 0, -1), kMax);
  ASSERT_TRUE(far_past);
  EXPECT_GT(*far_past, 0.0);
  EXPECT_LT(*far_past, 1e-6);

  const auto far_future = estimated_recall(schedule_of(1.0, 0, kMax), kMin);
  ASSERT_TRUE(far_future);
  EXPECT_LT(*far_future, 0.0);
  EXPECT_GT(*far_future, -1e-6);
}

}  // namespace
}  // namespace velmor
