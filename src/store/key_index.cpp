#include "store/key_index.hpp"

#include "engine/study_item.hpp"

namespace velmor {
namespace {

constexpr std::string_view kCardKeyStart = "card:";

struct CardKeyParts {
  std::uint64_t id = 0;
  bool reverse = false;
};

// The id and side of a key written the way the program writes card keys: "card:" and the id's
// decimal digits without a sign or a leading zero, then perhaps ":reverse". That is the only text
// of its form for its id and side, so two such keys are equal exactly when their ids and sides
// are, and a lookup needs no text comparison.
std::optional<CardKeyParts> canonical_card_key(std::string_view key) {
  const bool reverse = key.ends_with(kReverseKeySuffix);
  if (reverse) {
    key.remove_suffix(kReverseKeySuffix.size());
  }
  const std::optional<std::uint64_t> id = parse_card_key(key);
  if (!id) {
    return std::nullopt;
  }
  const std::string_view digits = key.substr(kCardKeyStart.size());
  if (digits.front() == '+' || (digits.front() == '0' && digits.size() > 1)) {
    return std::nullopt;
  }
  return CardKeyParts{*id, reverse};
}

}  // namespace

// Ids well beyond the key count would make the flat tables mostly empty; their keys take the
// hash map instead.
KeyIndex::KeyIndex(std::span<const std::string_view> keys) : flat_limit_(2 * keys.size() + 1024) {
  for (std::uint32_t place = 0; place < keys.size(); ++place) {
    const std::string_view key = keys[place];
    if (const auto parts = canonical_card_key(key); parts && parts->id < flat_limit_) {
      std::vector<std::uint32_t>& table = parts->reverse ? reverse_ : forward_;
      if (table.empty()) {
        table.assign(flat_limit_, kNone);
      }
      table[parts->id] = place;
    } else {
      others_.emplace(key, place);
    }
  }
}

std::optional<std::uint32_t> KeyIndex::find(std::string_view key) const {
  if (const auto parts = canonical_card_key(key); parts && parts->id < flat_limit_) {
    const std::vector<std::uint32_t>& table = parts->reverse ? reverse_ : forward_;
    if (table.empty() || table[parts->id] == kNone) {
      return std::nullopt;
    }
    return table[parts->id];
  }
  const auto other = others_.find(key);
  if (other == others_.end()) {
    return std::nullopt;
  }
  return other->second;
}

}  // namespace velmor
