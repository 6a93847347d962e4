// Unicode white space and the line splitter every plain-text reader shares.
#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmor {
namespace {

TEST(TextWhiteSpace, TrimsTheUnicodeWhiteSpaceSetOnly) {
  struct Case {
    std::string text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"\t\n\v\f\r x \t", "x"},
      {"\u0085\u00a0x\u1680\u2000", "x"},
      {"\u200ax y\u2028\u2029\u202f\u205f\u3000", "x y"},
      // Zero-width space, BOM and U+200B are not White_Space; neither is a lone 0x85 byte.
      {"\u200bx\ufeff", "\u200bx\ufeff"},
      {"\x85x\xa0", "\x85x\xa0"},
      {"\u00e9", "\u00e9"},
      {"\u2009", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_white_space(c.text), c.trimmed);
  }
}

TEST(TextLines, SplitsAfterLineFeedsOnly) {
  EXPECT_EQ(split_lines(""), (std::vector<std::string_view>{}));
  EXPECT_EQ(split_lines("a\r\n\r\nb\rc\n"), (std::vector<std::string_view>{"a", "", "b\rc"}));
  EXPECT_EQ(split_lines("a\n\r"), (std::vector<std::string_view>{"a", "\r"}));
  EXPECT_EQ(split_lines("\r\r\n"), (std::vector<std::string_view>{"\r"}));
}

}  // namespace
}  // namespace velmor
