// A lookup from a row's key text to its place among a fixed list of wanted keys, for scans that
// test every row of a large table: card keys go through flat tables by card id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmor {

// A key is found exactly when its text equals a wanted key byte for byte. Keys spelt the way the
// program writes card keys ("card:5", "card:5:reverse") take flat tables by id; any other text
// ("card:05", "card:+5", a content key) and ids far past the key count wait in a hash map, which
// views the wanted keys: they must outlive the index.
class KeyIndex {
 public:
  // The keys are distinct.
  explicit KeyIndex(std::span<const std::string_view> keys);

  std::optional<std::uint32_t> find(std::string_view key) const;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::size_t flat_limit_;              // ids below it are in the flat tables
  std::vector<std::uint32_t> forward_;  // place of "card:N", by N; empty when there is none
  std::vector<std::uint32_t> reverse_;  // place of "card:N:reverse", by N; the same
  std::unordered_map<std::string_view, std::uint32_t> others_;
};

}  // namespace velmor
