#include "store/key_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmor {
namespace {

// Spellings that parse to one card id, reverse sides, content keys and ids far past the key
// count: each wanted key is found at its own place, and only there.
TEST(KeyIndexTest, FindsExactlyTheWantedTexts) {
  const std::vector<std::string_view> keys = {"card:5",
                                              "card:05",
                                              "card:+5",
                                              "card:5:reverse",
                                              "card:05:reverse",
                                              "card:7:reverse",
                                              "fnv1a64:0123456789abcdef",
                                              "card:99999999999999",
                                              "card:",
                                              "",
                                              "card:3x",
                                              "card:1"};
  const KeyIndex index(keys);
  for (std::uint32_t place = 0; place < keys.size(); ++place) {
    EXPECT_EQ(index.find(keys[place]), place) << keys[place];
  }
  for (const std::string_view absent :
       {"card:005", "card:6", "card:7", "card:+05", "card:5:reverse:reverse", "Card:5",
        "card:1:reverse", "card:99999999999999:reverse", "fnv1a64:0123456789abcdee", "card:+",
        ":reverse", "card:18446744073709551616"}) {
    EXPECT_EQ(index.find(absent), std::nullopt) << absent;
  }
}

TEST(KeyIndexTest, NoKeysFindNothing) {
  const KeyIndex index({});
  EXPECT_EQ(index.find("card:1"), std::nullopt);
  EXPECT_EQ(index.find(""), std::nullopt);
}

}  // namespace
}  // namespace velmor
