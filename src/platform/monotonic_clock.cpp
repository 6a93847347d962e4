/*
 * Reads the monotonic clock unless an override holds a reading, which then stands still until it
 * is advanced. Each override saves the reading it replaces and puts it back at its end, so nested
 * overrides must end in reverse order of their creation.
 */
#include "platform/monotonic_clock.hpp"

#include <ctime>

namespace velmor::platform {
namespace {

std::optional<MonotonicTime>& monotonic_override() {
  static std::optional<MonotonicTime> reading;
  return reading;
}

MonotonicTime read_monotonic_clock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return MonotonicTime(std::chrono::duration_cast<MonotonicTime::duration>(
      std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace

MonotonicTime monotonic_now() {
  const auto& forced = monotonic_override();
  return forced ? *forced : read_monotonic_clock();
}

ScopedMonotonicClockOverride::ScopedMonotonicClockOverride(MonotonicTime reading)
    : previous_(monotonic_override()) {
  monotonic_override() = reading;
}

ScopedMonotonicClockOverride::~ScopedMonotonicClockOverride() {
  monotonic_override() = previous_;
}

// The constructor has filled the slot, so there is a reading to move.
void ScopedMonotonicClockOverride::advance(std::chrono::nanoseconds step) {
  *monotonic_override() += std::chrono::duration_cast<MonotonicTime::duration>(step);
}

}  // namespace velmor::platform
