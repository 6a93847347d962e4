#include "cardlist/ready_list_text_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

// A batch far longer than the keys it keeps in flight, through growth, with each key seen
// three times: every element is added once, in order, and finds the value of its own key.
TEST(TextTable, AddsABatchInOrderWithEachElementOnItsOwnKey) {
  std::vector<std::string> keys;
  for (int i = 0; i < 600; ++i) {
    keys.push_back("k" + std::to_string(i % 200));
  }
  TextTable<int> table(1);
  std::vector<const std::string*> visited;
  table.add_each(
      keys, [](const std::string& key) { return std::string_view(key); },
      [&](const std::string& key, int& seen) {
        visited.push_back(&key);
        EXPECT_EQ(seen, static_cast<int>(&key - keys.data()) / 200) << key;
        ++seen;
      });
  ASSERT_EQ(visited.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(visited[i], &keys[i]);
  }
  for (int i = 0; i < 200; ++i) {
    const int* seen = table.find("k" + std::to_string(i));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(*seen, 3);
  }
}

}  // namespace
}  // namespace velmor
