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
