#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "texts/message_values.hpp"

namespace velmor {
namespace {

TEST(ValueTexts, WriteCountsAndIdsInPlainDigits) {
  EXPECT_EQ(count_text(0), "0");
  EXPECT_EQ(count_text(1'234'567), "1234567");
  EXPECT_EQ(count_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(id_text(57), "57");
  EXPECT_EQ(id_text(-1), "-1");
  EXPECT_EQ(id_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct DecimalCase {
  double value;
  std::string_view text;
};

constexpr DecimalCase kDecimals[] = {
    {0.0, "0.0"},
    {100.0, "100.0"},
    {1.0 / 16.0 * 100.0, "6.2"},   // exactly 6.25: the tie goes to the even digit
    {3.0 / 16.0 * 100.0, "18.8"},  // exactly 18.75
    {0.25, "0.2"},
    {0.75, "0.8"},
    {12.5, "12.5"},
    {1.0 / 3.0 * 100.0, "33.3"},
    {2.0 / 3.0 * 100.0, "66.7"},
    {0.05, "0.1"},  // the double lies just above 0.05
    {0.15, "0.1"},  // the double lies just below 0.15
    {0.45, "0.5"},  // just above
    {99.95, "100.0"},
    {1234567.25, "1234567.2"},
};

TEST(ValueTexts, RoundTheExactDoubleToOneDecimalTiesToEven) {
  for (const auto& c : kDecimals) {
    EXPECT_EQ(one_decimal_text(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace velmor
