// The rules of the card and deck operations on plain lists: the reversal conflict of a card
// list, where the selection goes after a change, and which deck header entries can be written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/deck_format.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// The normalised response of every card of a list, each worked out once, grouped with the cards
// that share it. Responses that need no change are viewed in place, and the groups are found in
// one flat table, so a deck costs one pass and few allocations.
class NormalizedResponses {
 public:
  explicit NormalizedResponses(std::span<const DeckCard> cards);

  // Exactly one card of the list has the normalised response of the card at `position`.
  bool is_unique(std::size_t position) const;

 private:
  std::vector<std::string> changed_;  // the responses that normalising changes
  std::vector<std::string_view> forms_;
  std::vector<std::uint32_t> group_;  // per card: the first card with the same form
  std::vector<std::uint32_t> sizes_;  // per first card: how many cards share its form
};

// The positions, in deck order, of the cards without a reversal or a non-reversible mark whose
// normalised response is unique.
std::vector<std::size_t> eligible_for_reversal(std::span<const DeckCard> cards,
                                               const DatumKeySet& reversal_keys,
                                               const DatumKeySet& non_reversible_keys);

// The position of the first card with a reversal whose normalised response another card of the
// list has too. Every response is normalised once.
std::optional<std::size_t> first_reversal_conflict(std::span<const DeckCard> cards,
                                                   const DatumKeySet& reversal_keys);

// Where the selection goes when the row of `removed_key` disappears: the visible keys after it,
// then those before it nearest first; every visible key when it is not visible.
std::vector<DatumKey> removal_selection_candidates(std::span<const DatumKey> visible_keys,
                                                   std::string_view removed_key);

// The first preferred key among the visible ones, else the first visible key; none when
// nothing is visible.
std::optional<DatumKey> pick_selection_key(std::span<const DatumKey> visible_keys,
                                           std::span<const DatumKey> preferred);

// Why the header entries would not read back from the deck file as given: a key the reader
// refuses or keeps for itself, or a value with a line break. None when they are fine.
std::optional<std::string> deck_metadata_problem(const DeckMetadata& metadata);

}  // namespace velmor
