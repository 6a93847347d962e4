// Deck files: the in-memory card and deck, the two card constructors, and the reader and writer
// of the deck text. Pure functions over text in memory; no file system, clock or database here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmor {

// One card of the deck file; also the element type of every card list in the program.
struct DeckCard {
  std::optional<std::uint64_t> id;  // at least 1 when present
  std::string prompt;               // lines separated by "\n"; never blank
  std::string response;             // same rules
  bool non_reversible = false;

  bool operator==(const DeckCard&) const = default;
};

// Why two texts cannot form a card.
enum class CardTextError : std::uint8_t { EmptyPrompt, EmptyResponse };
std::string_view display_text(CardTextError error);
std::string_view debug_name(CardTextError error);

// Keeps both texts exactly as given; no id, reversible. The prompt is tested first.
[[nodiscard]] std::expected<DeckCard, CardTextError> card_from_strings(std::string prompt,
                                                                       std::string response);
[[nodiscard]] std::expected<DeckCard, CardTextError> card_from_texts(std::string_view prompt,
                                                                     std::string_view response);

// The deck header: keys of 0-9, a-z and "_" to trimmed single-line values, in key byte order.
using DeckMetadata = std::map<std::string, std::string>;

// V1: the text had no header; V2: it began with the "deck_version=2" header.
enum class DeckVersion : std::uint8_t { V1 = 0, V2 = 1 };

struct Deck {
  std::vector<DeckCard> cards;  // in file order
  DeckMetadata metadata;        // empty for a V1 deck
  DeckVersion version = DeckVersion::V1;

  bool operator==(const Deck&) const = default;
};

// Why a text is not a deck. Every member carries the 1-based line it is about.
namespace deck_parse_error {
struct UnsupportedVersion {
  std::string found;
  std::size_t line = 0;
  bool operator==(const UnsupportedVersion&) const = default;
};
struct MissingMetadataEnd {
  std::size_t line = 0;  // of the "deck_version" line
  bool operator==(const MissingMetadataEnd&) const = default;
};
struct InvalidMetadataLine {
  std::size_t line = 0;
  bool operator==(const InvalidMetadataLine&) const = default;
};
struct DuplicateMetadataKey {
  std::string key;
  std::size_t line = 0;
  bool operator==(const DuplicateMetadataKey&) const = default;
};
struct InvalidDatumSeparator {
  std::string separator;  // the whole line
  std::size_t line = 0;
  bool operator==(const InvalidDatumSeparator&) const = default;
};
struct MissingPromptSeparator {
  std::size_t line = 0;  // first line of the block
  bool operator==(const MissingPromptSeparator&) const = default;
};
struct UnexpectedPromptSeparator {
  std::size_t line = 0;  // of the second "---"
  bool operator==(const UnexpectedPromptSeparator&) const = default;
};
struct InvalidDatum {
  std::size_t line = 0;  // first line of the block
  CardTextError error = CardTextError::EmptyPrompt;
  bool operator==(const InvalidDatum&) const = default;
};
struct DuplicateCardId {
  std::uint64_t id = 0;
  std::size_t line = 0;  // of the terminator
  bool operator==(const DuplicateCardId&) const = default;
};
}  // namespace deck_parse_error

using DeckParseError =
    std::variant<deck_parse_error::UnsupportedVersion, deck_parse_error::MissingMetadataEnd,
                 deck_parse_error::InvalidMetadataLine, deck_parse_error::DuplicateMetadataKey,
                 deck_parse_error::InvalidDatumSeparator, deck_parse_error::MissingPromptSeparator,
                 deck_parse_error::UnexpectedPromptSeparator, deck_parse_error::InvalidDatum,
                 deck_parse_error::DuplicateCardId>;
std::string display_text(const DeckParseError& error);

enum class DatumField : std::uint8_t { Prompt, Response };

// A card text holds a line that the reader would take for a separator.
struct DeckWriteError {
  std::size_t datum = 0;  // zero-based position of the card
  DatumField field = DatumField::Prompt;
  std::string line;  // "---", "===" or "=number=" (every line of the terminator shape)

  bool operator==(const DeckWriteError&) const = default;
};
std::string display_text(const DeckWriteError& error);

// Reads a whole deck text. Stops at the first error; never returns a partial deck.
[[nodiscard]] std::expected<Deck, DeckParseError> parse_deck_text(std::string_view text);

// Writes the deck text: "\n" line ends only, a header when the version is V2 or any card is
// non-reversible. Refuses a card text that would not read back as written.
[[nodiscard]] std::expected<std::string, DeckWriteError> write_deck_text(
    const DeckMetadata& metadata, DeckVersion version, std::span<const DeckCard> cards);
[[nodiscard]] std::expected<std::string, DeckWriteError> write_deck(const Deck& deck);

// Hands back the card list; the metadata is dropped.
std::vector<DeckCard> deck_into_cards(Deck deck);

// A card text as every deck file written with it reads it back: a "\r" before a line end or at
// the end of the text is dropped (a run of them as well, which a second write would drop), and
// so are blank lines at both ends; the lines between stay as they stand. A card holding this
// text is the same in memory as in its file, however often the deck is written again.
std::string card_text_as_read(std::string_view text);

// The pieces of the format that other parts of the program and the tests look at directly.

struct MetadataLine {
  std::string_view key;    // trimmed, non-empty, only 0-9, a-z and "_"
  std::string_view value;  // trimmed, may be empty or hold further "="
};
std::optional<MetadataLine> parse_metadata_line(std::string_view line);

struct DatumTerminator {
  std::optional<std::uint64_t> id;
  bool non_reversible = false;
  bool operator==(const DatumTerminator&) const = default;
};
// "===" or "=" digits "=" / "=" digits "i="; anything else of that shape is InvalidDatumSeparator.
[[nodiscard]] std::expected<DatumTerminator, DeckParseError> parse_datum_terminator(
    std::string_view line, std::size_t line_number);

}  // namespace velmor
