// The system clock in UTC as Unix time, with a seam through which tests set the reading.
// Everything that stamps a time reads it here, so one override moves the whole program's clock.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>

namespace velmor {

// One clock reading: whole seconds since 1970-01-01 00:00:00 UTC, and the same instant in
// nanoseconds (secs * 1e9 + the sub-second part).
struct UnixTime {
  std::int64_t secs = 0;
  std::int64_t nanos = 0;
};

// How far a reading lies before the Unix epoch.
struct TimeBeforeEpochSpan {
  std::uint64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
};

// A raw reading of the clock as a signed offset from the epoch.
struct ClockReading {
  std::int64_t seconds = 0;       // may be negative
  std::uint32_t nanoseconds = 0;  // 0..999'999'999, added to `seconds`
};

namespace platform {

// Reads the clock; a reading before 1970 is the span by which it lies before the epoch.
[[nodiscard]] std::expected<UnixTime, TimeBeforeEpochSpan> read_system_clock();

// Converts a raw reading (split out so that readings before the epoch can be tested).
[[nodiscard]] std::expected<UnixTime, TimeBeforeEpochSpan> unix_time_from_reading(
    ClockReading reading);

// Replaces the system clock for as long as it lives (tests only); nests, restoring the previous
// override when it ends.
class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(ClockReading reading);
  ~ScopedClockOverride();
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

 private:
  std::optional<ClockReading> previous_;
};

}  // namespace platform
}  // namespace velmor
