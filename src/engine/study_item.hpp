// Datum keys (the text key of a card side in every review table) and study items (one reviewable
// side of a card), with the tests that decide which cards may be made reversible. All pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/deck_format.hpp"

namespace velmor {

// "card:" + id, "fnv1a64:" + 16 lower-case hex digits, or either of those + ":reverse".
using DatumKey = std::string;
// Keys compared as whole texts byte for byte; iteration order never matters.
using DatumKeySet = std::unordered_set<std::string>;

inline constexpr std::string_view kReverseKeySuffix = ":reverse";
// What every content key begins with.
inline constexpr std::string_view kContentKeyPrefix = "fnv1a64:";

// One reviewable side of a card. Item lists are in deck order, each reverse item directly
// behind its forward item.
struct StudyItem {
  std::optional<std::uint64_t> card_id;  // always absent for a reverse item
  std::string prompt;                    // shown first
  std::string response;                  // revealed
  bool non_reversible = false;           // false for a reverse item
  DatumKey datum_key;
  std::size_t card_index = 0;  // position of the card in the deck, shared by both sides
  bool reversed = false;

  bool operator==(const StudyItem&) const = default;
};

// The id key when the card has an id, else its content key.
DatumKey datum_key_of(const DeckCard& card);
DatumKey format_card_key(std::uint64_t card_id);
DatumKey format_reverse_key(std::string_view key);
// FNV-1a 64 over prompt, one zero byte and response, as stored; whether or not the card has an id.
DatumKey fnv1a64_key_of(const DeckCard& card);
// The key without a trailing ":reverse"; none when it has no such suffix.
std::optional<DatumKey> strip_reverse_suffix(std::string_view key);
// The id of "card:" + decimal digits (one leading "+" and leading zeros allowed); none otherwise.
std::optional<std::uint64_t> parse_card_key(std::string_view key);
// The forward side's key of an item (a copy of its own key for a forward item).
DatumKey parent_datum_key(const StudyItem& item);
void extend_with_datum_keys(DatumKeySet& keys, std::span<const DeckCard> cards);
// Keys of the cards marked non-reversible, in deck order.
std::vector<DatumKey> non_reversible_card_keys(std::span<const DeckCard> cards);

// One forward item per card, followed by its reverse item when the set holds the card's key.
std::vector<StudyItem> build_study_items(std::span<const DeckCard> cards,
                                         const DatumKeySet& reversal_keys);

// The comparison form of a card side: "\r\n", then every other "\r", made "\n"; then trimmed.
std::string normalize_card_text(std::string_view text);

// How many cards carry each normalised response.
using ResponseCounts = std::unordered_map<std::string, std::size_t>;
ResponseCounts count_normalized_responses(std::span<const DeckCard> cards);

// A card whose key lies in neither set and whose normalised response no other card shares.
bool is_reversal_eligible(const DatumKeySet& excluded_a, const DatumKeySet& excluded_b,
                          const ResponseCounts& response_counts, const DeckCard& card);
// Positions of the eligible cards, ascending.
std::vector<std::size_t> reversal_eligible_card_indices(std::span<const DeckCard> cards,
                                                        const DatumKeySet& excluded_a,
                                                        const DatumKeySet& excluded_b);
// False for a position past the end.
bool response_is_unique(std::span<const DeckCard> cards, std::size_t position);

}  // namespace velmor
