/*
 * Derives text keys from deck cards, turns cards into reviewable items, and decides which cards
 * may also be asked with their sides swapped. datum_key_of chooses a card's key for the key lists,
 * the items and the eligibility test, so a key put into a set and a key looked up there agree.
 * Responses are compared in their normalised form, whereas the content hash takes both sides
 * exactly as stored. Nothing is kept between calls: each result depends on the arguments alone.
 */
#include "engine/study_item.hpp"

#include <charconv>
#include <utility>

#include "platform/text.hpp"

namespace velmor {
namespace {

constexpr std::string_view kCardKeyPrefix = "card:";
constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// Takes the running hash, so a text can be fed in pieces with the same result as one call over the
// joined bytes. The cast matters where char is signed: a byte from 0x80 up would be sign-extended
// and alter the upper bits too. The product wraps modulo 2^64, as FNV-1a requires.
std::uint64_t fnv1a64_step(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// Fills the sixteen places from the right, so leading zeros stay and the length is fixed: 0x1f
// gives fourteen zeros and then "1f".
std::string hex16(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

StudyItem forward_item(const DeckCard& card, DatumKey key, std::size_t index) {
  return StudyItem{card.id,        card.prompt, card.response, card.non_reversible,
                   std::move(key), index,       false};
}

}  // namespace

DatumKey format_card_key(std::uint64_t card_id) {
  return std::string(kCardKeyPrefix) + std::to_string(card_id);
}

// Appends without looking for a suffix already there, so pass a forward key; strip_reverse_suffix
// takes off just one.
DatumKey format_reverse_key(std::string_view key) {
  DatumKey reverse(key);
  reverse += kReverseKeySuffix;
  return reverse;
}

DatumKey fnv1a64_key_of(const DeckCard& card) {
  std::uint64_t hash = fnv1a64_step(kFnvOffsetBasis, card.prompt);
  // The zero byte marks where the prompt ends; without it "ab" + "c" and "a" + "bc" would share a
  // key. The length is given because a view built from "\0" alone would be empty.
  hash = fnv1a64_step(hash, std::string_view("\0", 1));
  hash = fnv1a64_step(hash, card.response);
  return std::string(kContentKeyPrefix) + hex16(hash);
}

// A card with an id keeps its key when its texts are edited; one without an id gets another key as
// soon as either side changes by a byte.
DatumKey datum_key_of(const DeckCard& card) {
  return card.id ? format_card_key(*card.id) : fnv1a64_key_of(card);
}

std::optional<DatumKey> strip_reverse_suffix(std::string_view key) {
  if (!key.ends_with(kReverseKeySuffix)) {
    return std::nullopt;
  }
  key.remove_suffix(kReverseKeySuffix.size());
  return DatumKey(key);
}

std::optional<std::uint64_t> parse_card_key(std::string_view key) {
  // Demanding more than the prefix refuses a bare "card:" and makes sure that front() below has a
  // character to read.
  if (key.size() <= kCardKeyPrefix.size() || !key.starts_with(kCardKeyPrefix)) {
    return std::nullopt;
  }
  std::string_view number = key.substr(kCardKeyPrefix.size());
  if (number.front() == '+') {
    number.remove_prefix(1);
  }
  if (number.empty()) {
    return std::nullopt;
  }
  // Refuses anything but digits, so "card:7:reverse" is no card key. After this loop from_chars
  // can fail only by overflow, as for 18446744073709551616.
  for (const char c : number) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  std::uint64_t id = 0;
  const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), id);
  if (status != std::errc{} || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return id;
}

DatumKey parent_datum_key(const StudyItem& item) {
  return strip_reverse_suffix(item.datum_key).value_or(item.datum_key);
}

// Cards without ids but with equal texts share a content key, so the set may grow by fewer keys
// than there are cards.
void extend_with_datum_keys(DatumKeySet& keys, std::span<const DeckCard> cards) {
  for (const DeckCard& card : cards) {
    keys.insert(datum_key_of(card));
  }
}

std::vector<DatumKey> non_reversible_card_keys(std::span<const DeckCard> cards) {
  std::vector<DatumKey> keys;
  for (const DeckCard& card : cards) {
    if (card.non_reversible) {
      keys.push_back(datum_key_of(card));
    }
  }
  return keys;
}

// With cards A and B and only A's key in the set, the result is A, A reversed, B, with card_index
// 0, 0, 1.
std::vector<StudyItem> build_study_items(std::span<const DeckCard> cards,
                                         const DatumKeySet& reversal_keys) {
  std::vector<StudyItem> items;
  items.reserve(cards.size());
  for (std::size_t index = 0; index < cards.size(); ++index) {
    const DeckCard& card = cards[index];
    DatumKey key = datum_key_of(card);
    // The lookup and the reverse key both need the key, so they come before it is moved into the
    // forward item.
    const bool has_reverse = reversal_keys.contains(key);
    DatumKey reverse_key = has_reverse ? format_reverse_key(key) : DatumKey();
    items.push_back(forward_item(card, std::move(key), index));
    if (!has_reverse) {
      continue;
    }
    // The sides swapped, as card_from_texts would build them: a deck card's texts are never
    // blank, and copying directly keeps a hand-made blank card from ending the program.
    items.push_back(StudyItem{std::nullopt, card.response, card.prompt, false,
                              std::move(reverse_key), index, true});
  }
  return items;
}

// Each "\r" becomes one "\n" and swallows a "\n" directly behind it, so "a\r\r\nb" becomes
// "a\n\nb".
std::string normalize_card_text(std::string_view text) {
  std::string unified;
  unified.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      unified += text[i];
      continue;
    }
    unified += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    }
  }
  return std::string(trim_white_space(unified));
}

ResponseCounts count_normalized_responses(std::span<const DeckCard> cards) {
  ResponseCounts counts;
  for (const DeckCard& card : cards) {
    ++counts[normalize_card_text(card.response)];
  }
  return counts;
}

// The counts must include the card itself: a count of 1 then means that no other card has its
// response. A response missing from the counts makes the card ineligible.
bool is_reversal_eligible(const DatumKeySet& excluded_a, const DatumKeySet& excluded_b,
                          const ResponseCounts& response_counts, const DeckCard& card) {
  const DatumKey key = datum_key_of(card);
  if (excluded_a.contains(key) || excluded_b.contains(key)) {
    return false;
  }
  const auto found = response_counts.find(normalize_card_text(card.response));
  return found != response_counts.end() && found->second == 1;
}

std::vector<std::size_t> reversal_eligible_card_indices(std::span<const DeckCard> cards,
                                                        const DatumKeySet& excluded_a,
                                                        const DatumKeySet& excluded_b) {
  // Counted once for the whole deck, so each card needs a lookup instead of a comparison with
  // every other card.
  const ResponseCounts counts = count_normalized_responses(cards);
  std::vector<std::size_t> eligible;
  for (std::size_t index = 0; index < cards.size(); ++index) {
    if (is_reversal_eligible(excluded_a, excluded_b, counts, cards[index])) {
      eligible.push_back(index);
    }
  }
  return eligible;
}

bool response_is_unique(std::span<const DeckCard> cards, std::size_t position) {
  if (position >= cards.size()) {
    return false;
  }
  const std::string response = normalize_card_text(cards[position].response);
  std::size_t count = 0;
  for (const DeckCard& card : cards) {
    // Normalising changes more than the blanks at the ends only where there is a carriage
    // return, so the other responses are compared in place.
    const bool same = card.response.find('\r') == std::string::npos
                          ? trim_white_space(card.response) == response
                          : normalize_card_text(card.response) == response;
    // The card at the position matches itself, so a second match proves a duplicate and ends the
    // search early.
    if (same && ++count > 1) {
      return false;
    }
  }
  return count == 1;
}

}  // namespace velmor
