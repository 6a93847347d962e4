// Text helpers shared by every reader of plain-text files: Unicode white space and lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace velmor {

// Removes leading and trailing characters of the Unicode White_Space set (not isspace: no-break
// space, ideographic space and the other separators count too). Invalid UTF-8 is kept as text.
std::string_view trim_white_space(std::string_view text);
bool is_blank(std::string_view text);

// The text cut after every "\n", each piece without its "\n" and a "\r" just before it.
std::vector<std::string_view> split_lines(std::string_view text);

// Calls visit(line) for every line as split_lines delivers it, without building a list;
// stops early when visit returns false.
template <typename Visit>
void for_each_line(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
    std::size_t end = text.size();
    std::size_t next = text.size();
    if (found != nullptr) {
      end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      next = end + 1;
      if (end > start && text[end - 1] == '\r') {
        --end;
      }
    }
    if (!visit(text.substr(start, end - start))) {
      return;
    }
    start = next;
  }
}

}  // namespace velmor
