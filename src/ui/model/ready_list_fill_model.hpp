// How the ready list's items become the new labels, decided without the toolkit: nothing, one
// item appended or deleted, a few items relabelled, the rows already there put in a new order,
// or a refill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmor {

struct ReadyListFill {
  enum class Kind : std::uint8_t { Unchanged, Append, DeleteAt, SetDiffering, Reorder, Refill };
  Kind kind = Kind::Unchanged;
  std::size_t position = 0;            // DeleteAt
  std::vector<std::size_t> differing;  // SetDiffering: the positions whose text changes
  // Reorder: for each new position, the current position of the item that moves there.
  std::vector<std::int32_t> new_order;

  bool operator==(const ReadyListFill&) const = default;
};

// The same labels in another order (a sort change) move the items already there: far cheaper
// than relabelling or re-inserting each of them, and the window then shows them as after a
// refill. Every other change takes the fewest item changes, as plan_list_update decides.
ReadyListFill plan_ready_list_fill(const std::vector<std::string>& current,
                                   const std::vector<std::string>& labels);

// As above, with the item each row shows, before and after: a sort change (the same items in
// another order, each with its label) is read from the items, with no label matched by its text.
// Anything else is decided from the labels alone.
ReadyListFill plan_ready_list_fill(std::span<const std::size_t> current_items,
                                   const std::vector<std::string>& current,
                                   std::span<const std::size_t> items,
                                   const std::vector<std::string>& labels);

// For each new row, the current row showing its item; none unless the new rows hold the current
// items in some order, each item once and with the label it shows now.
std::optional<std::vector<std::int32_t>> reordering_of_items(
    std::span<const std::size_t> current_items, const std::vector<std::string>& current,
    std::span<const std::size_t> items, const std::vector<std::string>& labels);

// The positions of `current` in the order of `labels`, equal labels taken in their current
// order; empty unless the two hold the same labels equally often.
std::vector<std::int32_t> reordering_of(const std::vector<std::string>& current,
                                        const std::vector<std::string>& labels);

}  // namespace velmor
