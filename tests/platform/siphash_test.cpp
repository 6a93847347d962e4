#include "platform/siphash.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

// The bytes 00 01 02 ... of the given length: the messages and the key of the reference vectors.
std::string counting_bytes(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i)
    bytes.push_back(static_cast<char>(i));
  return bytes;
}

// SipHash-2-4 under the key 00 01 ... 0f, from the SipHash paper (Aumasson and Bernstein, 2012):
// its worked example (15 bytes) and the first of its reference implementation's vectors.
struct ReferenceCase {
  std::size_t length;
  std::uint64_t hash;
};
constexpr ReferenceCase kSipHash24Reference[] = {
    {0, 0x726fdb47dd0e0e31ULL},
    {1, 0x74f839c593dc67fdULL},
    {15, 0xa129ca6149be45e5ULL},
};

TEST(SipHash, TheSameCoreAsSipHash24GivesThePapersReferenceVectors) {
  constexpr std::uint64_t kKey0 = 0x0706050403020100ULL;
  constexpr std::uint64_t kKey1 = 0x0f0e0d0c0b0a0908ULL;
  for (const auto& c : kSipHash24Reference) {
    EXPECT_EQ(siphash(counting_bytes(c.length), kKey0, kKey1, SipRounds{2, 4}), c.hash)
        << c.length << " bytes";
  }
  EXPECT_EQ(siphash("abc", kKey0, kKey1, SipRounds{1, 3}), siphash13("abc", kKey0, kKey1));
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
