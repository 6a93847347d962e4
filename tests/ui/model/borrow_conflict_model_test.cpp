// The borrow-conflict box: shown for the first conflict of each kind in a run, never again.
#include "ui/model/borrow_conflict_model.hpp"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(BorrowConflictKind, OnlyTheTwoFixedTextsAreConflicts) {
  EXPECT_EQ(borrow_conflict_kind("already borrowed"), BorrowConflictKind::AlreadyBorrowed);
  EXPECT_EQ(borrow_conflict_kind("already mutably borrowed"),
            BorrowConflictKind::AlreadyMutablyBorrowed);
  for (const std::string_view other :
       {"", "already borrowed ", "Already borrowed", "current index is kept in range"}) {
    EXPECT_EQ(borrow_conflict_kind(other), std::nullopt) << other;
  }
}

TEST(BorrowConflictNotices, EachKindOnceWhateverTheOrder) {
  BorrowConflictNotices notices;
  EXPECT_TRUE(notices.first_of_kind(BorrowConflictKind::AlreadyMutablyBorrowed));
  EXPECT_FALSE(notices.first_of_kind(BorrowConflictKind::AlreadyMutablyBorrowed));
  EXPECT_TRUE(notices.first_of_kind(BorrowConflictKind::AlreadyBorrowed));
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_FALSE(notices.first_of_kind(BorrowConflictKind::AlreadyBorrowed));
    EXPECT_FALSE(notices.first_of_kind(BorrowConflictKind::AlreadyMutablyBorrowed));
  }
  // A new run starts with nothing shown.
  EXPECT_TRUE(BorrowConflictNotices{}.first_of_kind(BorrowConflictKind::AlreadyBorrowed));
}

}  // namespace
}  // namespace velmor
