/*
 * Checks that monotonic_now reads the steady clock, and that a scoped override holds it still
 * until it is advanced or its scope ends.
 */
#include "platform/monotonic_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace velmor::platform {
namespace {

using namespace std::chrono_literals;

TEST(MonotonicClock, ReadsTheSameClockAsTheStandardSteadyClock) {
  // Two steady readings bracket the tested one. As that clock never goes back, a reading from a
  // clock with another origin would almost surely fall outside them.
  const auto before = std::chrono::steady_clock::now();
  const MonotonicTime reading = monotonic_now();
  const auto after = std::chrono::steady_clock::now();
  EXPECT_LE(before, reading);
  EXPECT_LE(reading, after);
}

TEST(MonotonicClock, OverridesAdvanceAndNest) {
  const MonotonicTime start(100s);
  {
    ScopedMonotonicClockOverride outer(start);
    EXPECT_EQ(monotonic_now(), start);
    outer.advance(1500ms);
    EXPECT_EQ(monotonic_now(), start + 1500ms);
    {
      const ScopedMonotonicClockOverride inner(MonotonicTime(5s));
      EXPECT_EQ(monotonic_now(), MonotonicTime(5s));
    }
    // The inner scope has neither moved nor reset the outer time of 101.5 s.
    EXPECT_EQ(monotonic_now(), start + 1500ms);
  }
  EXPECT_GT(monotonic_now(), MonotonicTime(0s));
  EXPECT_NE(monotonic_now(), start + 1500ms);
}

}  // namespace
}  // namespace velmor::platform
