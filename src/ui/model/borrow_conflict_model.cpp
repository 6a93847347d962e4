/*
 * Turns a conflict's text into its kind and remembers which kinds were already met.
 */
#include "ui/model/borrow_conflict_model.hpp"

#include <utility>

#include "app/state/borrow_cell.hpp"

namespace velmor {

std::optional<BorrowConflictKind> borrow_conflict_kind(std::string_view text) {
  if (text == kAlreadyBorrowed) {
    return BorrowConflictKind::AlreadyBorrowed;
  }
  if (text == kAlreadyMutablyBorrowed) {
    return BorrowConflictKind::AlreadyMutablyBorrowed;
  }
  return std::nullopt;
}

bool BorrowConflictNotices::first_of_kind(BorrowConflictKind kind) {
  // exchange marks the kind and yields the old flag: false on the first call gives true, true
  // afterwards gives false.
  return !std::exchange(shown_[std::to_underlying(kind)], true);
}

}  // namespace velmor
