/*
 * Turns a realtime clock reading, or a test's forced one, into Unix seconds and nanoseconds, with
 * readings before 1970 returned as an error span. Each override saves the reading it replaces and
 * puts it back, so nested overrides must end in reverse order.
 */
#include "platform/clock.hpp"

#include <ctime>
#include <limits>

namespace velmor::platform {
namespace {

std::optional<ClockReading>& clock_override() {
  static std::optional<ClockReading> reading;
  return reading;
}

ClockReading read_realtime_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::uint32_t>(now.tv_nsec)};
}

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

}  // namespace

std::expected<UnixTime, TimeBeforeEpochSpan> unix_time_from_reading(ClockReading reading) {
  // Adding 1 before negating keeps the smallest int64 value from overflowing.
  if (reading.seconds < 0) {
    // The span before the epoch: -(seconds + nanoseconds/1e9), split into whole and fraction.
    std::uint64_t whole = static_cast<std::uint64_t>(-(reading.seconds + 1)) + 1;
    std::uint32_t fraction = 0;
    // For -2 s plus 250'000'000 ns, which is -1.75 s, whole drops from 2 to 1 and the fraction
    // becomes 750'000'000.
    if (reading.nanoseconds > 0) {
      whole -= 1;
      fraction = static_cast<std::uint32_t>(kNanosPerSecond - reading.nanoseconds);
    }
    if (whole > 0 || fraction > 0) {
      return std::unexpected(TimeBeforeEpochSpan{whole, fraction});
    }
  }
  const std::int64_t secs = reading.seconds;
  // Stays at the maximum when the product would overflow, past about 9'223'372'036 s; secs remains
  // exact.
  std::int64_t nanos = std::numeric_limits<std::int64_t>::max();
  if (secs <= (std::numeric_limits<std::int64_t>::max() - reading.nanoseconds) / kNanosPerSecond) {
    nanos = secs * kNanosPerSecond + reading.nanoseconds;
  }
  return UnixTime{secs, nanos};
}

std::expected<UnixTime, TimeBeforeEpochSpan> read_system_clock() {
  const auto& forced = clock_override();
  return unix_time_from_reading(forced ? *forced : read_realtime_clock());
}

ScopedClockOverride::ScopedClockOverride(ClockReading reading) : previous_(clock_override()) {
  clock_override() = reading;
}

ScopedClockOverride::~ScopedClockOverride() {
  clock_override() = previous_;
}

}  // namespace velmor::platform
