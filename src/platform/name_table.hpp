// Stored names of small enumerations: a table of texts indexed by the enumeration's value, read
// both ways. Settings files keep these names, so a value and its name never drift apart.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmor {

// A value outside the enumeration is a broken invariant; at() makes it fail loudly.
template <typename Enum, std::size_t N>
std::string_view name_of(const std::array<std::string_view, N>& names, Enum value) {
  return names.at(static_cast<std::size_t>(value));
}

// The value whose name is exactly the text; nothing for any other text.
template <typename Enum, std::size_t N>
std::optional<Enum> parse_name(const std::array<std::string_view, N>& names,
                               std::string_view text) {
  const auto found = std::ranges::find(names, text);
  if (found == names.end()) {
    return std::nullopt;
  }
  return static_cast<Enum>(found - names.begin());
}

}  // namespace velmor
