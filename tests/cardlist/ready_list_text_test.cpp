/*
 * Checks lower-casing of UTF-8 text, both as a returned string and written into a buffer the
 * caller reuses.
 */
#include "cardlist/ready_list_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmor {
namespace {

struct LowerCase {
  std::string_view name;
  std::string_view text;
  std::string_view lowered;
};

// The lowered text can be longer or shorter in bytes than the input: U+023A grows from two bytes
// to three, and the Kelvin sign shrinks from three to one. A sigma takes its final form only after
// a letter, so a lone one, or one after an ill-formed byte, stays medial.
constexpr LowerCase kLowerCases[] = {
    {"empty", "", ""},
    {"ASCII", "Hello, World 42!\r\n", "hello, world 42!\r\n"},
    {"Latin letters", "ÁRBOL Ñandú ÇA", "árbol ñandú ça"},
    {"Greek", "ΛΌΓΟΙ", "λόγοι"},
    {"Cyrillic", "ПРИВЕТ", "привет"},
    {"sharp s stays, capital sharp s lowers", "ß ẞ", "ß ß"},
    {"capital I with dot becomes i and a combining dot", "İstanbul", "i\xCC\x87stanbul"},
    {"final sigma at the end of a word", "ΟΔΟΣ", "οδος"},
    {"medial sigma inside a word", "ΣΟΦΙΑ", "σοφια"},
    {"final sigma before punctuation and a blank", "ΟΔΟΣ. ΣΑ", "οδος. σα"},
    {"lone sigma", "Σ", "σ"},
    {"no Turkish tailoring", "I", "i"},
    {"longer after lowering", "\xC8\xBA", "\xE2\xB1\xA5"},  // U+023A becomes U+2C65
    {"shorter after lowering", "\xE2\x84\xAA", "k"},        // Kelvin sign
    {"ill-formed bytes stay",
     "A\xFF"
     "B\xC3",
     "a\xFF"
     "b\xC3"},
    {"ill-formed bytes beside a sigma", "\xFFΣ\xC3", "\xFFσ\xC3"},
};

TEST(LowerCaseText, FullUntailoredMappingWithFinalSigma) {
  for (const auto& c : kLowerCases) {
    EXPECT_EQ(lower_case_text(c.text), c.lowered) << c.name;
  }
}

// The one buffer goes from long to short, then longer, then empty, so leftover bytes or appending
// would show.
TEST(LowerCaseText, ReusedBufferHoldsOnlyTheNewText) {
  std::string buffer = "a much longer text that was there before";
  lower_case_text_into("ÀB", buffer);
  EXPECT_EQ(buffer, "àb");
  lower_case_text_into("ΟΔΟΣ", buffer);
  EXPECT_EQ(buffer, "οδος");
  lower_case_text_into("", buffer);
  EXPECT_EQ(buffer, "");
}

}  // namespace
}  // namespace velmor
