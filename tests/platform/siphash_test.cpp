#include "platform/siphash.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmor::platform {
namespace {

struct HashCase {
  std::string bytes;
  const char* hex;
};

// Review-database backup names hash the path text followed by one 0xFF byte.
const HashCase kHashes[] = {
    {std::string("/home/user/decks/deck.reviews.sqlite3") + '\xFF', "ffd09a1bbffb2d06"},
    {std::string(1, '\xFF'), "30406ea523c53def"},
};

TEST(SipHash13, MatchesCheckVectors) {
  for (const auto& c : kHashes) {
    EXPECT_EQ(hex16(siphash13(c.bytes)), c.hex) << c.bytes;
  }
}

TEST(SipHash13, EveryByteAndTheLengthCount) {
  const std::string base = "0123456789abcdef";  // two whole blocks
  const std::uint64_t reference = siphash13(base);
  EXPECT_NE(siphash13(base + '\0'), reference);
  EXPECT_NE(siphash13("1123456789abcdef"), reference);
  EXPECT_NE(siphash13("0123456789abcdeg"), reference);
  EXPECT_NE(siphash13(base, 1, 0), reference);
}

TEST(Hex16, PadsToSixteenLowerCaseDigits) {
  EXPECT_EQ(hex16(0), "0000000000000000");
  EXPECT_EQ(hex16(0xABCULL), "0000000000000abc");
  EXPECT_EQ(hex16(~0ULL), "ffffffffffffffff");
}

}  // namespace
}  // namespace velmor::platform
