#include "texts/message_values.hpp"

#include <array>
#include <charconv>

namespace velmor {
namespace {

template <typename Number>
std::string to_chars_text(Number number) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string count_text(std::uint64_t count) {
  return to_chars_text(count);
}

std::string id_text(std::int64_t id) {
  return to_chars_text(id);
}

std::string one_decimal_text(double value) {
  // Fixed notation with a precision rounds the exact binary value, ties to even.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 1);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace velmor
