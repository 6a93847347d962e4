#include "ui/model/ready_list_fill_model.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

#include "ui/model/main_window_view_model.hpp"

namespace velmor {

namespace {

constexpr std::int32_t kNone = -1;

// The distinct labels of a list, each with the chain of its positions in ascending order: an
// open-addressed table of hashes beside flat arrays, so that 100,000 labels need no node each.
class LabelPositions {
 public:
  explicit LabelPositions(const std::vector<std::string>& labels)
      : labels_(labels),
        mask_(std::bit_ceil(2 * labels.size() + 1) - 1),
        hashes_(mask_ + 1, 0),
        owners_(mask_ + 1, kNone),
        heads_(mask_ + 1, kNone),
        next_(labels.size(), kNone) {
    for (std::size_t j = labels.size(); j-- > 0;) {
      const std::size_t slot = find_slot(labels[j], hash_of(labels[j]));
      if (owners_[slot] == kNone) {
        hashes_[slot] = hash_of(labels[j]);
        owners_[slot] = static_cast<std::int32_t>(j);
      }
      next_[j] = heads_[slot];
      heads_[slot] = static_cast<std::int32_t>(j);
    }
  }

  // The first position of the label not taken yet, now taken; none when no such label is left.
  std::int32_t take(std::string_view label) {
    const std::size_t slot = find_slot(label, hash_of(label));
    const std::int32_t position = heads_[slot];
    if (position != kNone) {
      heads_[slot] = next_[static_cast<std::size_t>(position)];
    }
    return position;
  }

 private:
  static std::size_t hash_of(std::string_view label) {
    return std::hash<std::string_view>{}(label);
  }

  // The label's slot, or the free slot where it would go.
  std::size_t find_slot(std::string_view label, std::size_t hash) const {
    std::size_t slot = hash & mask_;
    while (owners_[slot] != kNone &&
           (hashes_[slot] != hash || labels_[static_cast<std::size_t>(owners_[slot])] != label)) {
      slot = (slot + 1) & mask_;
    }
    return slot;
  }

  const std::vector<std::string>& labels_;
  std::size_t mask_;
  std::vector<std::size_t> hashes_;
  std::vector<std::int32_t> owners_;  // a position holding the slot's label; none when free
  std::vector<std::int32_t> heads_;   // the first position of the label not taken yet
  std::vector<std::int32_t> next_;    // the label's next position after each position
};

}  // namespace

std::vector<std::int32_t> reordering_of(const std::vector<std::string>& current,
                                        const std::vector<std::string>& labels) {
  if (current.size() != labels.size() ||
      current.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
    return {};
  }
  LabelPositions positions(current);
  std::vector<std::int32_t> order;
  order.reserve(labels.size());
  for (const std::string& label : labels) {
    const std::int32_t from = positions.take(label);
    if (from == kNone) {
      return {};
    }
    order.push_back(from);
  }
  return order;
}

std::optional<std::vector<std::int32_t>> reordering_of_items(
    std::span<const std::size_t> current_items, const std::vector<std::string>& current,
    std::span<const std::size_t> items, const std::vector<std::string>& labels) {
  const std::size_t rows = current.size();
  if (current_items.size() != rows || items.size() != rows || labels.size() != rows ||
      rows > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  // The current row of each item, by item: the rows' items index the study items, so the array
  // is no longer than the deck's item list.
  const std::size_t bound = rows == 0 ? 0 : *std::ranges::max_element(current_items) + 1;
  std::vector<std::int32_t> row_of_item(bound, kNone);
  for (std::size_t row = 0; row < rows; ++row) {
    std::int32_t& place = row_of_item[current_items[row]];
    if (place != kNone) {
      return std::nullopt;
    }
    place = static_cast<std::int32_t>(row);
  }
  std::vector<std::int32_t> order;
  order.reserve(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    if (items[row] >= bound) {
      return std::nullopt;
    }
    // Taken once: an item listed twice among the new rows finds no row the second time.
    const std::int32_t from = std::exchange(row_of_item[items[row]], kNone);
    if (from == kNone || current[static_cast<std::size_t>(from)] != labels[row]) {
      return std::nullopt;
    }
    order.push_back(from);
  }
  return order;
}

ReadyListFill plan_ready_list_fill(std::span<const std::size_t> current_items,
                                   const std::vector<std::string>& current,
                                   std::span<const std::size_t> items,
                                   const std::vector<std::string>& labels) {
  using Kind = ReadyListFill::Kind;
  if (std::optional<std::vector<std::int32_t>> order =
          reordering_of_items(current_items, current, items, labels)) {
    std::int32_t expected = 0;
    if (std::ranges::all_of(*order,
                            [&expected](std::int32_t from) { return from == expected++; })) {
      return {};
    }
    return {Kind::Reorder, 0, {}, std::move(*order)};
  }
  return plan_ready_list_fill(current, labels);
}

ReadyListFill plan_ready_list_fill(const std::vector<std::string>& current,
                                   const std::vector<std::string>& labels) {
  using Kind = ReadyListFill::Kind;
  ListUpdatePlan plan = plan_list_update(current, labels);
  if (plan.kind == ListUpdatePlan::Kind::SetDiffering) {
    if (std::vector<std::int32_t> order = reordering_of(current, labels); !order.empty()) {
      return {Kind::Reorder, 0, {}, std::move(order)};
    }
  }
  switch (plan.kind) {
    case ListUpdatePlan::Kind::Unchanged:
      return {};
    case ListUpdatePlan::Kind::Append:
      return {Kind::Append, 0, {}, {}};
    case ListUpdatePlan::Kind::DeleteAt:
      return {Kind::DeleteAt, plan.position, {}, {}};
    case ListUpdatePlan::Kind::SetDiffering:
      return {Kind::SetDiffering, 0, std::move(plan.differing), {}};
    case ListUpdatePlan::Kind::Refill:
      break;
  }
  return {Kind::Refill, 0, {}, {}};
}

}  // namespace velmor
