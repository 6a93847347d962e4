/*
 * Converts deck text to a Deck and back. Reading splits the text into lines, takes a header if the
 * first non-blank line names a deck version, and hands the remaining lines to a block reader that
 * builds one card at a time and stops at the first error. Writing decides whether a header is
 * needed, then emits the blocks, refusing a card text with a line that would read back as a
 * separator. Both directions use the same separator constants and line tests, so a change to the
 * block syntax must keep them in step. Failures come back as std::expected errors, which the
 * display_text overloads turn into messages.
 */
#include "engine/deck_format.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/text.hpp"

namespace velmor {
namespace {

constexpr std::string_view kPromptSeparator = "---";
constexpr std::string_view kPlainTerminator = "===";
constexpr std::string_view kTerminatorShapeName = "=number=";
constexpr std::string_view kHeaderEnd = ":::";
constexpr std::string_view kVersionKey = "deck_version";
constexpr std::string_view kSupportedVersion = "2";

using Byte = unsigned char;

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Looks only at the ends and the second character, so "=5=" and "=12x=" both have the shape while
// "===" has not. A line such as "=12x=" therefore ends a block and is then rejected by
// parse_datum_terminator, instead of passing as response text. The length test also keeps line[1]
// within the line.
bool is_terminator_shape(std::string_view line) {
  return line.size() >= 3 && line.front() == '=' && line.back() == '=' && is_ascii_digit(line[1]);
}

bool is_block_end(std::string_view line) {
  return line == kPlainTerminator || is_terminator_shape(line);
}

// The text's lines as the reader will see them once the writer has put "\n" after the text: a
// final "\r" of a last line without "\n" then stands before a line feed and disappears.
template <typename Visit>
void for_each_written_line(std::string_view text, Visit&& visit) {
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  for_each_line(text, std::forward<Visit>(visit));
}

// Blank lines at both ends are dropped; the lines between stay as they stand.
std::string join_block_lines(std::span<const std::string_view> lines) {
  // The kept range is [first, last). Lines "", "a", "", "b", "" give "a\n\nb", without a final
  // line feed; if every line is blank the result is empty, which card_from_strings refuses.
  std::size_t first = 0;
  std::size_t last = lines.size();
  while (first < last && is_blank(lines[first])) {
    ++first;
  }
  while (last > first && is_blank(lines[last - 1])) {
    --last;
  }
  std::string joined;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) {
      joined += '\n';
    }
    joined += lines[i];
  }
  return joined;
}

struct ParsedHeader {
  // Holds the entries after the version line; "deck_version" itself is never stored here.
  DeckMetadata metadata;
  std::size_t blocks_start = 0;  // index of the first line after ":::"
};

// Tests the key and not the value, so "deck_version=7" still opens a header and is reported as an
// unsupported version rather than read as a prompt.
bool is_version_line(std::string_view line) {
  const auto metadata = parse_metadata_line(line);
  return metadata && metadata->key == kVersionKey;
}

// Reads the header whose "deck_version" line has the index version_index.
[[nodiscard]] std::expected<ParsedHeader, DeckParseError> parse_header(
    std::span<const std::string_view> lines, std::size_t version_index) {
  const std::size_t version_line = version_index + 1;
  // Dereferenced without a test: the caller must have found is_version_line true for this line.
  const MetadataLine version = *parse_metadata_line(lines[version_index]);
  // Compared as text after trimming, so "02" is refused although it is the same number.
  if (version.value != kSupportedVersion) {
    return std::unexpected(
        deck_parse_error::UnsupportedVersion{std::string(version.value), version_line});
  }
  ParsedHeader header;
  for (std::size_t i = version_index + 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (is_blank(line)) {
      continue;
    }
    // Surrounding white space is allowed here, whereas the separators inside blocks must match
    // exactly.
    if (trim_white_space(line) == kHeaderEnd) {
      header.blocks_start = i + 1;
      return header;
    }
    const auto entry = parse_metadata_line(line);
    if (!entry) {
      return std::unexpected(deck_parse_error::InvalidMetadataLine{i + 1});
    }
    std::string key(entry->key);
    // A second "deck_version" needs its own test because the first one was not put into the
    // metadata.
    if (entry->key == kVersionKey || header.metadata.contains(key)) {
      return std::unexpected(deck_parse_error::DuplicateMetadataKey{std::move(key), i + 1});
    }
    header.metadata.emplace(std::move(key), std::string(entry->value));
  }
  // The text ran out before ":::". The error names the version line, where the unfinished header
  // began.
  return std::unexpected(deck_parse_error::MissingMetadataEnd{version_line});
}

// Reads the datum blocks from the line with index start to the end of the text.
class BlockReader {
 public:
  explicit BlockReader(std::span<const std::string_view> lines) : lines_(lines) {
    // Every id comes from a line of the terminator shape; reserving for them up front spares
    // the set its rehashing on large decks.
    ids_.reserve(
        static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), is_terminator_shape)));
  }

  std::expected<std::vector<DeckCard>, DeckParseError> read_from(std::size_t start) {
    std::vector<DeckCard> cards;
    std::size_t index = start;
    while (true) {
      // Skipping blanks before testing for the end keeps trailing blank lines from starting a
      // block that would lack its "---".
      while (index < lines_.size() && is_blank(lines_[index])) {
        ++index;
      }
      if (index == lines_.size()) {
        return cards;
      }
      // A successful call always moves index past at least the "---" line, so the loop comes to an
      // end.
      auto card = read_block(index);
      if (!card) {
        return std::unexpected(std::move(card.error()));
      }
      cards.push_back(std::move(*card));
    }
  }

 private:
  // Reads the block starting at index and leaves index after its terminator (or at the end).
  std::expected<DeckCard, DeckParseError> read_block(std::size_t& index) {
    // Errors count lines from 1 while index counts from 0. As read_from has skipped the blanks,
    // this is the first line with text in the block.
    const std::size_t block_line = index + 1;
    const std::size_t prompt_begin = index;
    while (index < lines_.size() && lines_[index] != kPromptSeparator) {
      // A terminator ahead of "---" is an error at once; otherwise the search would run on and
      // take the next card's separator for this one.
      if (is_block_end(lines_[index])) {
        return std::unexpected(deck_parse_error::MissingPromptSeparator{block_line});
      }
      ++index;
    }
    if (index == lines_.size()) {
      return std::unexpected(deck_parse_error::MissingPromptSeparator{block_line});
    }
    const auto prompt_lines = lines_.subspan(prompt_begin, index - prompt_begin);
    // Steps over "---", so that the separator belongs to neither text.
    const std::size_t response_begin = ++index;
    while (index < lines_.size() && !is_block_end(lines_[index])) {
      if (lines_[index] == kPromptSeparator) {
        return std::unexpected(deck_parse_error::UnexpectedPromptSeparator{index + 1});
      }
      ++index;
    }
    const auto response_lines = lines_.subspan(response_begin, index - response_begin);
    // The texts are checked before the terminator is parsed, so a block with an empty response and
    // a malformed terminator reports the empty response.
    auto card = card_from_strings(join_block_lines(prompt_lines), join_block_lines(response_lines));
    if (!card) {
      return std::unexpected(deck_parse_error::InvalidDatum{block_line, card.error()});
    }
    // The last block may end with the text instead of a terminator; its card then has no id and is
    // not marked non-reversible.
    if (index == lines_.size()) {
      return std::move(*card);
    }
    // One increment serves twice: with the terminator at index 4, index becomes 5, which is both
    // the next line to read and the terminator's line number counted from 1.
    const std::size_t terminator_line = ++index;
    const auto terminator = parse_datum_terminator(lines_[terminator_line - 1], terminator_line);
    if (!terminator) {
      return std::unexpected(terminator.error());
    }
    // Cards closed by "===" have no id and skip this test. For a repeated id the later terminator
    // is the one reported.
    if (terminator->id && !ids_.insert(*terminator->id).second) {
      return std::unexpected(deck_parse_error::DuplicateCardId{*terminator->id, terminator_line});
    }
    card->id = terminator->id;
    card->non_reversible = terminator->non_reversible;
    return std::move(*card);
  }

  // Views into storage owned by the caller, which must outlive the reader.
  std::span<const std::string_view> lines_;
  // Ids met so far in the whole text, so a reader serves a single pass.
  std::unordered_set<std::uint64_t> ids_;
};

// Visitor for std::visit, which needs an overload for every alternative of DeckParseError; adding
// an error kind without one here fails to compile.
struct ParseErrorText {
  std::string operator()(const deck_parse_error::UnsupportedVersion& e) const {
    return "unsupported deck version `" + e.found + "` on line " + std::to_string(e.line) +
           "; expected `" + std::string(kSupportedVersion) + "`";
  }
  std::string operator()(const deck_parse_error::MissingMetadataEnd& e) const {
    return "expected `" + std::string(kHeaderEnd) + "` after metadata starting on line " +
           std::to_string(e.line);
  }
  std::string operator()(const deck_parse_error::InvalidMetadataLine& e) const {
    return "invalid metadata line " + std::to_string(e.line) + "; expected `key=value`";
  }
  std::string operator()(const deck_parse_error::DuplicateMetadataKey& e) const {
    return "duplicate metadata key `" + e.key + "` on line " + std::to_string(e.line);
  }
  std::string operator()(const deck_parse_error::InvalidDatumSeparator& e) const {
    return "invalid datum separator `" + e.separator + "` on line " + std::to_string(e.line) +
           "; expected `=number=` or `=numberi=`";
  }
  std::string operator()(const deck_parse_error::MissingPromptSeparator& e) const {
    return "expected `" + std::string(kPromptSeparator) + "` after prompt starting on line " +
           std::to_string(e.line);
  }
  std::string operator()(const deck_parse_error::UnexpectedPromptSeparator& e) const {
    return "unexpected `" + std::string(kPromptSeparator) + "` on line " + std::to_string(e.line) +
           "; expected response text or `" + std::string(kPlainTerminator) + "`";
  }
  std::string operator()(const deck_parse_error::InvalidDatum& e) const {
    return "invalid datum starting on line " + std::to_string(e.line) + ": " +
           std::string(display_text(e.error));
  }
  std::string operator()(const deck_parse_error::DuplicateCardId& e) const {
    return "duplicate card id " + std::to_string(e.id) + " on line " + std::to_string(e.line);
  }
};

std::optional<std::string_view> reserved_line_name(std::string_view line) {
  if (line == kPromptSeparator) {
    return kPromptSeparator;
  }
  if (line == kPlainTerminator) {
    return kPlainTerminator;
  }
  if (is_terminator_shape(line)) {
    // Any line of this shape is reported under the one general name, not with its own number.
    return kTerminatorShapeName;
  }
  return std::nullopt;
}

// Finds the first line of a card text that the reader would take for a separator. Written
// unchecked, a response "a\n=5=\nb" would come back as a card with response "a" and id 5, followed
// by the start of another block.
std::optional<DeckWriteError> check_reserved_lines(std::string_view text, std::size_t datum,
                                                   DatumField field) {
  std::optional<DeckWriteError> error;
  for_each_written_line(text, [&](std::string_view line) {
    if (const auto name = reserved_line_name(line)) {
      error = DeckWriteError{datum, field, std::string(*name)};
      return false;
    }
    return true;
  });
  return error;
}

// Without a header, the reader takes a first non-blank line of the form deck_version=... for
// the start of one, so such a deck needs the header to read back.
bool first_prompt_reads_as_header(std::span<const DeckCard> cards) {
  if (cards.empty()) {
    return false;
  }
  bool reads_as_header = false;
  for_each_written_line(cards.front().prompt, [&](std::string_view line) {
    // Blank lines are passed over just as parse_deck_text does, so both judge the same line.
    if (is_blank(line)) {
      return true;
    }
    reads_as_header = is_version_line(line);
    return false;
  });
  return reads_as_header;
}

// The requested version is only a minimum: a single non-reversible card, or a first prompt that
// looks like a version line, brings in the header, and the text then parses as V2.
bool needs_header(DeckVersion version, std::span<const DeckCard> cards) {
  if (version == DeckVersion::V2) {
    return true;
  }
  for (const DeckCard& card : cards) {
    if (card.non_reversible) {
      return true;
    }
  }
  return first_prompt_reads_as_header(cards);
}

void append_number(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room. No null is
  // written; result.ptr marks the end.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Id 12 gives "=12=", or "=12i=" when the card is non-reversible.
void append_terminator(std::string& out, const DeckCard& card) {
  if (!card.id) {
    out += kPlainTerminator;
    return;
  }
  out += '=';
  append_number(out, *card.id);
  out += card.non_reversible ? "i=" : "=";
}

// Each card is checked before any of it is appended, but on an error the earlier cards are already
// in out, so the caller must discard it.
std::optional<DeckWriteError> write_datum_blocks(std::string& out,
                                                 std::span<const DeckCard> cards) {
  for (std::size_t datum = 0; datum < cards.size(); ++datum) {
    const DeckCard& card = cards[datum];
    if (auto error = check_reserved_lines(card.prompt, datum, DatumField::Prompt)) {
      return error;
    }
    if (auto error = check_reserved_lines(card.response, datum, DatumField::Response)) {
      return error;
    }
    // The blank line goes between blocks only; the one after a header comes from write_deck_text.
    if (datum > 0) {
      out += '\n';
    }
    out += card.prompt;
    // Spelled out here, so it has to change together with kPromptSeparator.
    out += "\n---\n";
    out += card.response;
    out += '\n';
    append_terminator(out, card);
    out += '\n';
  }
  return std::nullopt;
}

// An upper bound, so the reserved string need not grow. Besides its texts a card takes at most 31
// bytes: 5 around "---", 1 after the response, 23 for the longest terminator, 1 after that and 1
// for the blank line. The fixed header lines take 20 of the first 32, and each metadata entry adds
// "=" and a line feed.
std::size_t estimated_text_size(const DeckMetadata& metadata, std::span<const DeckCard> cards) {
  std::size_t size = 32;
  for (const auto& [key, value] : metadata) {
    size += key.size() + value.size() + 2;
  }
  for (const DeckCard& card : cards) {
    size += card.prompt.size() + card.response.size() + 32;
  }
  return size;
}

}  // namespace

std::string_view display_text(CardTextError error) {
  return error == CardTextError::EmptyPrompt ? "datum prompt must not be empty"
                                             : "datum response must not be empty";
}

std::string_view debug_name(CardTextError error) {
  return error == CardTextError::EmptyPrompt ? "EmptyPrompt" : "EmptyResponse";
}

// The prompt is tested first, so two blank texts give EmptyPrompt. Texts that pass are kept whole,
// including blank lines at their ends.
std::expected<DeckCard, CardTextError> card_from_strings(std::string prompt, std::string response) {
  if (is_blank(prompt)) {
    return std::unexpected(CardTextError::EmptyPrompt);
  }
  if (is_blank(response)) {
    return std::unexpected(CardTextError::EmptyResponse);
  }
  return DeckCard{std::nullopt, std::move(prompt), std::move(response), false};
}

std::expected<DeckCard, CardTextError> card_from_texts(std::string_view prompt,
                                                       std::string_view response) {
  return card_from_strings(std::string(prompt), std::string(response));
}

std::string display_text(const DeckParseError& error) {
  return std::visit(ParseErrorText{}, error);
}

std::string display_text(const DeckWriteError& error) {
  // The datum number is the card's position counted from 0, unlike the line numbers of parse
  // errors.
  return "datum " + std::to_string(error.datum) + " " +
         (error.field == DatumField::Prompt ? "prompt" : "response") +
         " contains reserved separator line `" + error.line + "`";
}

// Splits at the first "=", so "a=b=c" has the key "a" and the value "b=c". The value may be empty,
// but a key with a capital letter makes the line no metadata at all. The result views the line's
// own storage and must not outlive it.
std::optional<MetadataLine> parse_metadata_line(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view key = trim_white_space(line.substr(0, equals));
  if (key.empty()) {
    return std::nullopt;
  }
  for (const char c : key) {
    if (!(is_ascii_digit(c) || (c >= 'a' && c <= 'z') || c == '_')) {
      return std::nullopt;
    }
  }
  return MetadataLine{key, trim_white_space(line.substr(equals + 1))};
}

std::expected<DatumTerminator, DeckParseError> parse_datum_terminator(std::string_view line,
                                                                      std::size_t line_number) {
  // Has to come first, since "===" lacks the digit that the shape test below demands.
  if (line == kPlainTerminator) {
    return DatumTerminator{};
  }
  const auto invalid = [&] {
    return std::unexpected(deck_parse_error::InvalidDatumSeparator{std::string(line), line_number});
  };
  if (!is_terminator_shape(line)) {
    return invalid();
  }
  // The character before the closing "=" is the flag. For "=12i=" three of the five characters are
  // not digits, leaving "12"; for "=12=" two of the four. The shape guarantees a digit at position
  // 1, so the number is never empty.
  const bool non_reversible = line[line.size() - 2] == 'i';
  const std::string_view digits = line.substr(1, line.size() - (non_reversible ? 3 : 2));
  std::uint64_t id = 0;
  for (const char c : digits) {
    if (!is_ascii_digit(c)) {
      return invalid();
    }
  }
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Refuses 0 and anything beyond 64 bits. Leading zeros are accepted, so "=007=" and "=7=" are
  // the same id and clash as duplicates.
  if (status != std::errc{} || end != digits.data() + digits.size() || id == 0) {
    return invalid();
  }
  return DatumTerminator{id, non_reversible};
}

std::expected<Deck, DeckParseError> parse_deck_text(std::string_view text) {
  const std::vector<std::string_view> lines = split_lines(text);
  std::size_t first_text = 0;
  while (first_text < lines.size() && is_blank(lines[first_text])) {
    ++first_text;
  }
  Deck deck;
  // Without a header the blocks start at the first line and the deck keeps its default version. A
  // text with nothing but blank lines gives a deck without cards, not an error.
  std::size_t blocks_start = 0;
  if (first_text < lines.size() && is_version_line(lines[first_text])) {
    auto header = parse_header(lines, first_text);
    if (!header) {
      return std::unexpected(std::move(header.error()));
    }
    deck.metadata = std::move(header->metadata);
    deck.version = DeckVersion::V2;
    blocks_start = header->blocks_start;
  }
  auto cards = BlockReader(lines).read_from(blocks_start);
  if (!cards) {
    return std::unexpected(std::move(cards.error()));
  }
  deck.cards = std::move(*cards);
  return deck;
}

std::expected<std::string, DeckWriteError> write_deck_text(const DeckMetadata& metadata,
                                                           DeckVersion version,
                                                           std::span<const DeckCard> cards) {
  std::string out;
  out.reserve(estimated_text_size(metadata, cards));
  // Metadata goes out only with the header; having entries does not by itself call for one.
  if (needs_header(version, cards)) {
    out += kVersionKey;
    out += '=';
    out += kSupportedVersion;
    out += '\n';
    for (const auto& [key, value] : metadata) {
      out += key;
      out += '=';
      out += value;
      out += '\n';
    }
    out += kHeaderEnd;
    out += '\n';
    if (!cards.empty()) {
      out += '\n';
    }
  }
  if (auto error = write_datum_blocks(out, cards)) {
    return std::unexpected(std::move(*error));
  }
  return out;
}

std::expected<std::string, DeckWriteError> write_deck(const Deck& deck) {
  return write_deck_text(deck.metadata, deck.version, deck.cards);
}

std::string card_text_as_read(std::string_view text) {
  std::string current(text);
  // Each round only removes bytes, so the text is settled once a round leaves it as it was.
  for (;;) {
    // These lines view current, so the joined text is built as a separate string before current is
    // replaced.
    std::vector<std::string_view> lines;
    for_each_written_line(current, [&lines](std::string_view line) {
      lines.push_back(line);
      return true;
    });
    std::string read_back = join_block_lines(lines);
    // One round may not be enough: taking the last "\r" off "a\r\r" still leaves one for the next
    // round. An all-blank text settles as the empty string.
    if (read_back == current) {
      return read_back;
    }
    current = std::move(read_back);
  }
}

// Takes the deck by value, so a caller that moves it in avoids copying the cards; its metadata and
// version are dropped.
std::vector<DeckCard> deck_into_cards(Deck deck) {
  return std::move(deck.cards);
}

}  // namespace velmor
