/*
 * Checks that signed 64-bit addition and subtraction stop at the type's limits instead of
 * overflowing.
 */
#include "platform/saturating.hpp"

#include <gtest/gtest.h>

namespace velmor {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ArithmeticCase {
  std::int64_t a;
  std::int64_t b;
  std::int64_t difference;
  std::int64_t sum;
};

// For 0 and kMin the true difference is 2^63, one above kMax, so it stops there; for -1 and kMin
// it is exactly kMax.
constexpr ArithmeticCase kCases[] = {
    {5, 3, 2, 8},
    {-5, 3, -8, -2},
    {kMax, -1, kMax, kMax - 1},
    {kMin, 1, kMin, kMin + 1},
    {kMax, 1, kMax - 1, kMax},
    {kMin, -1, kMin + 1, kMin},
    {0, kMin, kMax, kMin},
    {-1, kMin, kMax, kMin},
    {kMax, kMin, kMax, -1},
    {kMin, kMax, kMin, -1},
};

TEST(SaturatingArithmetic, StopsAtTheLimits) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(saturating_sub(c.a, c.b), c.difference);
    EXPECT_EQ(saturating_add(c.a, c.b), c.sum);
  }
}

}  // namespace
}  // namespace velmor
