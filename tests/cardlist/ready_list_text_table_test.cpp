#include "cardlist/ready_list_text_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

// Far more keys than the table was sized for, so it must grow and keep every value.
TEST(TextTable, KeepsEveryKeyThroughGrowth) {
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; ++i) {
    keys.push_back("card:" + std::to_string(i));
  }
  TextTable<int> table(1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    table[keys[i]] = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int* value = table.find(keys[i]);
    ASSERT_NE(value, nullptr) << keys[i];
    EXPECT_EQ(*value, static_cast<int>(i)) << keys[i];
  }
  EXPECT_EQ(table.find("card:5000"), nullptr);
}

// Keys are whole texts compared byte for byte: prefixes, case and the empty text are apart.
TEST(TextTable, TellsApartKeysThatDifferInAnyByte) {
  const std::string texts[] = {"", "a", "A", "ab", "a\n", "a\r\n", std::string("a\0b", 3)};
  TextTable<int> table(2);
  for (int round = 0; round < 2; ++round) {
    for (const auto& text : texts) {
      ++table[text];
    }
  }
  for (const auto& text : texts) {
    ASSERT_NE(table.find(text), nullptr);
    EXPECT_EQ(*table.find(text), 2) << '[' << text << ']';
  }
  EXPECT_EQ(table.find("b"), nullptr);
}

}  // namespace
}  // namespace velmor
