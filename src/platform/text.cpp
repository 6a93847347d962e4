/*
 * Trims Unicode white space from UTF-8 text and cuts text into lines. Trimming looks at one end at
 * a time, asks how many bytes the white-space character there takes, and drops them until the
 * answer is 0. The results are views into the caller's text, which must outlive them.
 */
#include "platform/text.hpp"

#include <algorithm>
#include <cstdint>

namespace velmor {
namespace {

using Byte = unsigned char;

// The multi-byte White_Space characters in UTF-8: U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_multibyte_white_space(std::string_view bytes) {
  if (bytes.size() == 2) {
    return Byte(bytes[0]) == 0xC2 && (Byte(bytes[1]) == 0x85 || Byte(bytes[1]) == 0xA0);
  }
  if (bytes.size() != 3) {
    return false;
  }
  const Byte b0 = Byte(bytes[0]), b1 = Byte(bytes[1]), b2 = Byte(bytes[2]);
  if (b0 == 0xE1) {
    return b1 == 0x9A && b2 == 0x80;
  }
  if (b0 == 0xE2 && b1 == 0x80) {
    // The third byte 80 to 8A covers U+2000 to U+200A; 8B, the zero width space, is not
    // White_Space and stays.
    return b2 <= 0x8A ? b2 >= 0x80 : (b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF);
  }
  if (b0 == 0xE2 && b1 == 0x81) {
    return b2 == 0x9F;
  }
  return b0 == 0xE3 && b1 == 0x80 && b2 == 0x80;
}

bool is_ascii_white_space(char c) {
  return (c >= '\t' && c <= '\r') || c == ' ';
}

enum class Edge : std::uint8_t { Front, Back };

// Length of the white-space character at that edge of the text, 0 when there is none.
std::size_t white_space_length_at(std::string_view text, Edge edge) {
  if (text.empty()) {
    return 0;
  }
  const char edge_byte = edge == Edge::Front ? text.front() : text.back();
  // In UTF-8 a byte below 0x80 is a whole character at either end, so the longer forms need no
  // look.
  if (static_cast<Byte>(edge_byte) < 0x80) {
    return is_ascii_white_space(edge_byte) ? 1 : 0;
  }
  for (const std::size_t length : {std::size_t{2}, std::size_t{3}}) {
    if (text.size() < length) {
      break;
    }
    // At the back, E3 80 80 is tried first as 80 80, which does not match, and then as all three
    // bytes.
    const std::string_view piece =
        edge == Edge::Front ? text.substr(0, length) : text.substr(text.size() - length);
    if (is_multibyte_white_space(piece)) {
      return length;
    }
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (const std::size_t length = white_space_length_at(text, Edge::Front)) {
    text.remove_prefix(length);
  }
  while (const std::size_t length = white_space_length_at(text, Edge::Back)) {
    text.remove_suffix(length);
  }
  return text;
}

bool is_blank(std::string_view text) {
  return trim_white_space(text).empty();
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // One more than the line breaks is an upper bound: "a\nb\n" reserves three places and fills two,
  // since nothing follows the last break.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for_each_line(text, [&](std::string_view line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

}  // namespace velmor
