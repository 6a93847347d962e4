// The written forms of the numbers in messages: counts, ids and decimals, the same in every
// language and never through the process locale (paths: platform/path_text.hpp).
#pragma once

#include <cstdint>
#include <string>

namespace velmor {

// Plain decimal digits, no grouping.
std::string count_text(std::uint64_t count);

// Decimal digits with a leading "-" when negative.
std::string id_text(std::int64_t id);

// The value rounded to one digit after the point, an exact tie going to the even digit.
std::string one_decimal_text(double value);

}  // namespace velmor
