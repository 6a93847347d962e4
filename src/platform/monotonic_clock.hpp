// The monotonic clock (CLOCK_MONOTONIC), which only moves forward whatever the system time does,
// for measuring how long a sound has played; with a seam through which tests set the reading.
#pragma once

#include <chrono>
#include <optional>

namespace velmor::platform {

using MonotonicTime = std::chrono::steady_clock::time_point;

MonotonicTime monotonic_now();

// Replaces the monotonic clock for as long as it lives (tests only); nests, restoring the
// previous override when it ends.
class ScopedMonotonicClockOverride {
 public:
  explicit ScopedMonotonicClockOverride(MonotonicTime reading);
  ~ScopedMonotonicClockOverride();
  ScopedMonotonicClockOverride(const ScopedMonotonicClockOverride&) = delete;
  ScopedMonotonicClockOverride& operator=(const ScopedMonotonicClockOverride&) = delete;

  void advance(std::chrono::nanoseconds step);

 private:
  std::optional<MonotonicTime> previous_;
};

}  // namespace velmor::platform
