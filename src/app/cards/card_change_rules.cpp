/*
 * Groups cards by normalised response and answers the reversal questions from those groups, then
 * chooses selections and checks header entries. Both reversal functions build a
 * NormalizedResponses for the list they are given and ask it about one position at a time, so
 * positions in the result refer to that same list. The selection functions work in two steps: one
 * orders the candidates, the other takes the first that is still visible.
 */
#include "app/cards/card_change_rules.hpp"
#include "platform/text.hpp"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace velmor {
namespace {

// The key the header's own first line uses; an entry under it would read as a second one.
constexpr std::string_view kVersionKey = "deck_version";

bool is_metadata_key_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
}

// The text as normalize_card_text gives it, viewed in place when only the trim changes it.
std::string_view normalized_form(std::string_view text, std::vector<std::string>& changed) {
  // Without a carriage return the result points into the caller's text. Otherwise it points into
  // the string just appended to changed, so both must outlive the view.
  if (text.find('\r') == std::string_view::npos) {
    return trim_white_space(text);
  }
  return changed.emplace_back(normalize_card_text(text));
}

}  // namespace

NormalizedResponses::NormalizedResponses(std::span<const DeckCard> cards) {
  // At most one string is added per card, so this capacity is enough. A reallocation would leave
  // earlier entries of forms_ dangling.
  changed_.reserve(cards.size());  // the views into it must not move
  forms_.reserve(cards.size());
  group_.reserve(cards.size());
  sizes_.assign(cards.size(), 0);
  // The capacity stays a power of two, so masking with capacity - 1 wraps a slot number. It is at
  // least twice the card count, so a free slot always ends the probing: 20 cards give 16, 32, then
  // 64.
  std::size_t capacity = 16;
  while (capacity < 2 * cards.size()) {
    capacity *= 2;
  }
  // Open addressing: each slot holds a group's first card + 1, or 0 when free.
  std::vector<std::uint32_t> slots(capacity, 0);
  std::vector<std::size_t> hashes;
  hashes.reserve(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const std::string_view form = normalized_form(cards[i].response, changed_);
    const std::size_t hash = std::hash<std::string_view>{}(form);
    forms_.push_back(form);
    hashes.push_back(hash);
    std::size_t slot = hash & (capacity - 1);
    while (slots[slot] != 0) {
      const std::uint32_t first = slots[slot] - 1;
      // Different texts can share a hash, so the forms decide; comparing hashes first spares most
      // text comparisons.
      if (hashes[first] == hash && forms_[first] == form) {
        break;
      }
      slot = (slot + 1) & (capacity - 1);
    }
    if (slots[slot] == 0) {
      // The added 1 keeps card 0 distinct from a free slot.
      slots[slot] = static_cast<std::uint32_t>(i) + 1;
    }
    // Responses "x", "y", " x" give group_ 0, 1, 0 and sizes_ 2, 1, 0: a size is kept only at the
    // first card of its group.
    const std::uint32_t first = slots[slot] - 1;
    group_.push_back(first);
    ++sizes_[first];
  }
}

bool NormalizedResponses::is_unique(std::size_t position) const {
  // The size must be read through group_, since a later card's own entry in sizes_ stays 0. A
  // position past the end counts as not unique.
  return position < group_.size() && sizes_[group_[position]] == 1;
}

std::vector<std::size_t> eligible_for_reversal(std::span<const DeckCard> cards,
                                               const DatumKeySet& reversal_keys,
                                               const DatumKeySet& non_reversible_keys) {
  const NormalizedResponses responses(cards);
  std::vector<std::size_t> eligible;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Tested before the key is built, so cards with a shared response cost no key.
    if (!responses.is_unique(i)) {
      continue;
    }
    const DatumKey key = datum_key_of(cards[i]);
    if (!reversal_keys.contains(key) && !non_reversible_keys.contains(key)) {
      eligible.push_back(i);
    }
  }
  return eligible;
}

std::optional<std::size_t> first_reversal_conflict(std::span<const DeckCard> cards,
                                                   const DatumKeySet& reversal_keys) {
  if (reversal_keys.empty()) {
    return std::nullopt;
  }
  const NormalizedResponses responses(cards);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!responses.is_unique(i) && reversal_keys.contains(datum_key_of(cards[i]))) {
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
  // For the keys a, b, c, d, removing c gives d, then b, then a; the last loop walks backwards to
  // put the nearest first.
  std::vector<DatumKey> candidates(visible_keys.begin() + static_cast<std::ptrdiff_t>(position) + 1,
                                   visible_keys.end());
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
  // The first preferred key is nearly always visible (the row after a removed one): a few keys
  // are looked for in the list itself before a set of 100,000 visible keys is worth building.
  constexpr std::size_t kSearchedFirst = 4;
  // Limited to the list's length, because first and subspan must not reach past its end. Six
  // preferred keys give four direct searches and leave two for the set.
  const std::size_t searched = std::min(preferred.size(), kSearchedFirst);
  for (const DatumKey& key : preferred.first(searched)) {
    if (std::find(visible_keys.begin(), visible_keys.end(), key) != visible_keys.end()) {
      return key;
    }
  }
  const std::unordered_set<std::string_view> visible(visible_keys.begin(), visible_keys.end());
  for (const DatumKey& key : preferred.subspan(searched)) {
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
    // An empty key would pass this test, which is why emptiness is checked before it.
    if (!std::all_of(key.begin(), key.end(), is_metadata_key_char)) {
      return "metadata key `" + key + "` may hold only 0-9, a-z and `_`";
    }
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
