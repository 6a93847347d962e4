// Signed 64-bit arithmetic that stops at the limits instead of wrapping. Stored times come from
// files that may be corrupted or from clocks that may be far off; a wrapped difference would
// turn such a value into a plausible but wrong age or span.
#pragma once

#include <cstdint>
#include <limits>

namespace velmor {

constexpr std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return result;
}

constexpr std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::min()
                 : std::numeric_limits<std::int64_t>::max();
  }
  return result;
}

}  // namespace velmor
