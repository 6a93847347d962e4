// Which borrow conflicts the user is shown: each kind once in a run, so that a timer meeting the
// same conflict every minute cannot flood the screen with boxes; standard error gets every one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor {

enum class BorrowConflictKind : std::uint8_t { AlreadyBorrowed = 0, AlreadyMutablyBorrowed = 1 };

// The kind a conflict's fixed text names; none for any other text.
std::optional<BorrowConflictKind> borrow_conflict_kind(std::string_view text);

class BorrowConflictNotices {
 public:
  // True the first time the kind is met in the notices' life, false after.
  bool first_of_kind(BorrowConflictKind kind);

 private:
  std::array<bool, 2> shown_{};
};

}  // namespace velmor
