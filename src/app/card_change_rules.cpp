/*
 * Works out, from plain lists, the first card whose reversal clashes with a shared response, where
 * the selection goes after a removal, and whether header entries can be written. The functions
 * share no state and leave their inputs unchanged, so they can be called in any order. The list
 * that removal_selection_candidates returns has the form pick_selection_key takes as its preferred
 * keys, best choice first.
 */
#include "app/card_change_rules.hpp"

#include <algorithm>
#include <unordered_set>

namespace velmor {
namespace {

// The key the header's own first line uses; an entry under it would read as a second one.
constexpr std::string_view kVersionKey = "deck_version";

bool is_metadata_key_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

std::optional<std::size_t> first_reversal_conflict(std::span<const DeckCard> cards,
                                                   const DatumKeySet& reversal_keys) {
  if (reversal_keys.empty()) {
    return std::nullopt;
  }
  const ResponseCounts counts = count_normalized_responses(cards);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // The key lookup comes first, so a response is normalised again only for a card that has a
    // reversal.
    if (reversal_keys.contains(datum_key_of(cards[i])) &&
        counts.at(normalize_card_text(cards[i].response)) != 1) {
      return i;
    }
  }
  return std::nullopt;
}

std::vector<DatumKey> removal_selection_candidates(std::span<const DatumKey> visible_keys,
                                                   std::string_view removed_key) {
  std::size_t position = 0;
  while (position < visible_keys.size() && visible_keys[position] != removed_key) {
    ++position;
  }
  if (position == visible_keys.size()) {
    return {visible_keys.begin(), visible_keys.end()};
  }
  // With keys a, b, c, d and b removed, position is 1: c and d are copied first, then the loop
  // adds a.
  std::vector<DatumKey> candidates(visible_keys.begin() + static_cast<std::ptrdiff_t>(position) + 1,
                                   visible_keys.end());
  // The key was found, so the list is not empty and the subtraction cannot wrap.
  candidates.reserve(visible_keys.size() - 1);
  for (std::size_t before = position; before > 0; --before) {
    candidates.push_back(visible_keys[before - 1]);
  }
  return candidates;
}

std::optional<DatumKey> pick_selection_key(std::span<const DatumKey> visible_keys,
                                           std::span<const DatumKey> preferred) {
  if (visible_keys.empty()) {
    return std::nullopt;
  }
  const std::unordered_set<std::string_view> visible(visible_keys.begin(), visible_keys.end());
  for (const DatumKey& key : preferred) {
    if (visible.contains(key)) {
      return key;
    }
  }
  return visible_keys.front();
}

std::optional<std::string> deck_metadata_problem(const DeckMetadata& metadata) {
  for (const auto& [key, value] : metadata) {
    if (key.empty()) {
      return "metadata key is empty";
    }
    if (!std::all_of(key.begin(), key.end(), is_metadata_key_char)) {
      return "metadata key `" + key + "` may hold only 0-9, a-z and `_`";
    }
    // This key passes the character test above, so it needs its own refusal.
    if (key == kVersionKey) {
      return "metadata key `" + key + "` is reserved for the deck version";
    }
    if (value.find_first_of("\r\n") != std::string::npos) {
      return "metadata value of `" + key + "` contains a line break";
    }
  }
  return std::nullopt;
}

}  // namespace velmor
