/*
 * Checks that a raw clock reading becomes a Unix time, or an error holding the distance before the
 * epoch, and that a scoped override replaces the clock until its scope ends. The conversion cases
 * come from one table, and the override test nests two scopes.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmor::platform {
namespace {

// When ok is true, nanos is the whole count since the epoch, so 1 s and 900'000'000 ns give
// 1'900'000'000. Otherwise the before fields hold the distance back. Nanoseconds in a reading
// count forward: -10 s plus 250'000'000 ns is -9.75 s, so 9 s and 750'000'000 ns before. The
// lowest second needs 2^63, which fits the unsigned field but not a signed one.
struct ReadingCase {
  ClockReading reading;
  bool ok;
  std::int64_t secs;
  std::int64_t nanos;
  std::uint64_t before_seconds;
  std::uint32_t before_nanos;
};

constexpr ReadingCase kReadings[] = {
    {{0, 0}, true, 0, 0, 0, 0},
    {{1, 900'000'000}, true, 1, 1'900'000'000, 0, 0},
    {{1'700'000'000, 5}, true, 1'700'000'000, 1'700'000'000'000'000'005, 0, 0},
    {{-1, 0}, false, 0, 0, 1, 0},
    {{-1, 500'000'000}, false, 0, 0, 0, 500'000'000},
    {{-10, 250'000'000}, false, 0, 0, 9, 750'000'000},
    {{std::numeric_limits<std::int64_t>::min(), 0}, false, 0, 0, 9'223'372'036'854'775'808ull, 0},
    // Past the year 2262 the nanosecond count no longer fits and saturates.
    {{std::numeric_limits<std::int64_t>::max(), 0},
     true,
     std::numeric_limits<std::int64_t>::max(),
     std::numeric_limits<std::int64_t>::max(),
     0,
     0},
};

TEST(UnixTimeFromReading, SplitsReadingsAroundTheEpoch) {
  for (const auto& c : kReadings) {
    SCOPED_TRACE(testing::Message() << c.reading.seconds << "s " << c.reading.nanoseconds << "ns");
    const auto result = unix_time_from_reading(c.reading);
    ASSERT_EQ(result.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(result->secs, c.secs);
      EXPECT_EQ(result->nanos, c.nanos);
    } else {
      EXPECT_EQ(result.error().seconds, c.before_seconds);
      EXPECT_EQ(result.error().nanoseconds, c.before_nanos);
    }
  }
}

TEST(ScopedClockOverride, ReplacesAndRestoresTheClock) {
  {
    ScopedClockOverride outer({100, 0});
    EXPECT_EQ(read_system_clock()->secs, 100);
    {
      ScopedClockOverride inner({-5, 0});
      EXPECT_FALSE(read_system_clock().has_value());
    }
    // The inner override gives back the outer reading, not the real clock.
    EXPECT_EQ(read_system_clock()->secs, 100);
  }
  // The real clock is well past 2020.
  EXPECT_GT(read_system_clock()->secs, 1'577'836'800);
}

}  // namespace
}  // namespace velmor::platform
