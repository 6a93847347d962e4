// How the ready list's items become new labels, decided without a display.
#include "ui/model/ready_list_fill_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace velmor {
namespace {

using Labels = std::vector<std::string>;
using Kind = ReadyListFill::Kind;

// The items a toolkit list holds after moving its current items by the plan's order.
Labels moved(const Labels& current, const std::vector<std::int32_t>& order) {
  Labels result;
  for (const std::int32_t from : order) {
    result.push_back(current.at(static_cast<std::size_t>(from)));
  }
  return result;
}

TEST(ReadyListFill, MovesTheSameLabelsAndTakesTheFewestChangesOtherwise) {
  struct Case {
    Labels current, labels;
    ReadyListFill plan;
  };
  const std::vector<Case> cases = {
      {{"a", "b"}, {"a", "b"}, {}},
      {{}, {}, {}},
      {{"a", "b"}, {"a", "b", "c"}, {Kind::Append, 0, {}, {}}},
      {{"a", "b", "c"}, {"a", "c"}, {Kind::DeleteAt, 1, {}, {}}},
      {{"a", "b", "c"}, {"a", "x", "c"}, {Kind::SetDiffering, 0, {1}, {}}},
      {{"a", "b", "c"}, {"c", "b", "a"}, {Kind::Reorder, 0, {}, {2, 1, 0}}},
      {{"a", "b", "c"}, {"b", "c", "a"}, {Kind::Reorder, 0, {}, {1, 2, 0}}},
      // Equal labels keep their order among themselves.
      {{"a", "b", "a", "c", "a"},
       {"c", "a", "a", "b", "a"},
       {Kind::Reorder, 0, {}, {3, 0, 2, 1, 4}}},
      // The same length, but not the same labels equally often.
      {{"a", "b", "c"}, {"c", "b", "x"}, {Kind::SetDiffering, 0, {0, 2}, {}}},
      {{"a", "a", "b"}, {"b", "b", "a"}, {Kind::SetDiffering, 0, {0, 1, 2}, {}}},
      {{"a", "b"}, {"x", "a", "b"}, {Kind::Refill, 0, {}, {}}},
      {{"a", "b", "c"}, {"b", "a"}, {Kind::Refill, 0, {}, {}}},
      {{}, {"a", "b"}, {Kind::Refill, 0, {}, {}}},
  };
  for (const Case& c : cases) {
    const ReadyListFill plan = plan_ready_list_fill(c.current, c.labels);
    EXPECT_EQ(plan, c.plan) << ::testing::PrintToString(c.current) << " -> "
                            << ::testing::PrintToString(c.labels);
    if (plan.kind == Kind::Reorder) {
      EXPECT_EQ(moved(c.current, plan.new_order), c.labels);
    }
  }
}

// With the items of the rows known, a sort change is read from the items: each item's row moves,
// even among equal labels, and anything else is decided from the labels as before.
TEST(ReadyListFill, TheSameItemsInAnotherOrderMoveByItem) {
  using Items = std::vector<std::size_t>;
  struct Case {
    Items current_items;
    Labels current;
    Items items;
    Labels labels;
    ReadyListFill plan;
  };
  const std::vector<Case> cases = {
      {{4, 7, 9}, {"a", "b", "c"}, {4, 7, 9}, {"a", "b", "c"}, {}},
      {{}, {}, {}, {}, {}},
      {{4, 7, 9}, {"a", "b", "c"}, {9, 4, 7}, {"c", "a", "b"}, {Kind::Reorder, 0, {}, {2, 0, 1}}},
      // Equal labels: the rows follow their items, not the labels' current order.
      {{3, 5, 8}, {"a", "b", "a"}, {8, 5, 3}, {"a", "b", "a"}, {Kind::Reorder, 0, {}, {2, 1, 0}}},
      {{3, 5, 8}, {"a", "b", "a"}, {8, 3, 5}, {"a", "a", "b"}, {Kind::Reorder, 0, {}, {2, 0, 1}}},
      // An item relabelled while moving: the labels decide (here the same labels, moved by text).
      {{4, 7}, {"a", "b"}, {7, 4}, {"a", "b"}, {}},
      {{4, 7, 9}, {"a", "b", "c"}, {4, 7, 9}, {"a", "x", "c"}, {Kind::SetDiffering, 0, {1}, {}}},
      // Another item in place of one, or an item listed twice: the labels decide.
      {{4, 7, 9}, {"a", "b", "c"}, {9, 4, 6}, {"c", "a", "b"}, {Kind::Reorder, 0, {}, {2, 0, 1}}},
      {{4, 7, 9},
       {"a", "b", "c"},
       {9, 4, 12},
       {"c", "a", "x"},
       {Kind::SetDiffering, 0, {0, 1, 2}, {}}},
      {{4, 7, 9},
       {"a", "b", "c"},
       {9, 4, 4},
       {"c", "a", "a"},
       {Kind::SetDiffering, 0, {0, 1, 2}, {}}},
      {{4, 4, 9}, {"a", "a", "c"}, {9, 4, 4}, {"c", "a", "a"}, {Kind::Reorder, 0, {}, {2, 0, 1}}},
      // Rows shown without their items (the list filled afresh): the labels decide.
      {{}, {"a", "b"}, {7, 4}, {"b", "a"}, {Kind::Reorder, 0, {}, {1, 0}}},
      {{4, 7}, {"a", "b"}, {4, 7, 9}, {"a", "b", "c"}, {Kind::Append, 0, {}, {}}},
  };
  for (const Case& c : cases) {
    const ReadyListFill plan = plan_ready_list_fill(c.current_items, c.current, c.items, c.labels);
    EXPECT_EQ(plan, c.plan) << ::testing::PrintToString(c.current_items) << " -> "
                            << ::testing::PrintToString(c.items);
    if (plan.kind == Kind::Reorder) {
      EXPECT_EQ(moved(c.current, plan.new_order), c.labels);
    }
  }
}

TEST(ReadyListFill, ALargeListInAnotherOrderMovesEveryItemToItsPlace) {
  Labels current;
  for (int i = 0; i < 20'000; ++i) {
    // Every tenth label twice: duplicated prompts show equal labels.
    current.push_back("card " + std::to_string(i % 10 == 0 ? i / 10 : i));
  }
  Labels labels = current;
  std::shuffle(labels.begin(), labels.end(), std::mt19937(7));
  const ReadyListFill plan = plan_ready_list_fill(current, labels);
  ASSERT_EQ(plan.kind, Kind::Reorder);
  EXPECT_EQ(moved(current, plan.new_order), labels);
  std::vector<std::int32_t> sources = plan.new_order;
  std::ranges::sort(sources);
  EXPECT_TRUE(std::ranges::adjacent_find(sources) == sources.end()) << "a source used twice";

  labels.back() = "card new";
  EXPECT_EQ(plan_ready_list_fill(current, labels).kind, Kind::SetDiffering);
  EXPECT_TRUE(reordering_of(current, labels).empty());
}

}  // namespace
}  // namespace velmor
