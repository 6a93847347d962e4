// Feeds arbitrary bytes to the deck reader. Whatever parses must write, read back to the same
// deck (up to the carriage returns that the format drops before line feeds), header included.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/deck_format.hpp"

namespace {

using velmor::DeckCard;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "deck round trip broken: %s\n", what);
  std::abort();
}

// Calls visit on every "\n"-separated piece of a card text as the reader stored it.
template <typename Visit>
bool any_line(std::string_view text, Visit&& visit) {
  while (true) {
    const std::size_t end = text.find('\n');
    if (visit(text.substr(0, end))) {
      return true;
    }
    if (end == std::string_view::npos) {
      return false;
    }
    text.remove_prefix(end + 1);
  }
}

// A stored line that ends in "\r" is written before a line feed, and so loses that "\r".
std::string drop_carriage_returns_before_line_ends(std::string_view text) {
  std::string result;
  bool first = true;
  any_line(text, [&](std::string_view line) {
    if (!first) {
      result += '\n';
    }
    first = false;
    result += line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    return false;
  });
  return result;
}

bool is_reserved(std::string_view line) {
  return line == "---" || line == "===" ||
         (line.size() >= 3 && line.front() == '=' && line.back() == '=' && line[1] >= '0' &&
          line[1] <= '9');
}

// The one way a parsed deck may refuse to be written: a line that becomes a separator once its
// final "\r" is gone.
bool holds_reserved_line_with_carriage_return(std::string_view text) {
  return any_line(text, [](std::string_view line) {
    return line.ends_with('\r') && is_reserved(line.substr(0, line.size() - 1));
  });
}

bool same_after_write(const DeckCard& before, const DeckCard& after) {
  return before.id == after.id && before.non_reversible == after.non_reversible &&
         drop_carriage_returns_before_line_ends(before.prompt) == after.prompt &&
         drop_carriage_returns_before_line_ends(before.response) == after.response;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto deck = velmor::parse_deck_text(text);
  if (!deck) {
    if (velmor::display_text(deck.error()).empty()) {
      fail("empty error text");
    }
    return 0;
  }
  const auto written = velmor::write_deck(*deck);
  if (!written) {
    const DeckCard& card = deck->cards.at(written.error().datum);
    const std::string& field =
        written.error().field == velmor::DatumField::Prompt ? card.prompt : card.response;
    if (!holds_reserved_line_with_carriage_return(field)) {
      fail("a parsed deck could not be written");
    }
    return 0;
  }
  const auto reread = velmor::parse_deck_text(*written);
  if (!reread) {
    fail("written text does not read back");
  }
  if (reread->metadata != deck->metadata || reread->cards.size() != deck->cards.size()) {
    fail("metadata or card count changed");
  }
  for (std::size_t i = 0; i < deck->cards.size(); ++i) {
    if (!same_after_write(deck->cards[i], reread->cards[i])) {
      fail("a card changed");
    }
  }
  if (deck->version == velmor::DeckVersion::V2 && reread->version != velmor::DeckVersion::V2) {
    fail("the header was lost");
  }
  return 0;
}
