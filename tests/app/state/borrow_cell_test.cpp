/*
 * Checks a cell that counts its borrows at run time: several read guards may live together, a
 * write guard only alone, and a conflict throws instead of waiting. The tests take guards, try a
 * further borrow or a move of the cell, and then check that the end of the guards frees it. The
 * refresh flag at the end follows the same pattern, raised for as long as a scope object lives.
 */
#include "app/state/borrow_cell.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/state/app_state.hpp"

namespace velmor {
namespace {

enum class Held { Nothing, OneRead, TwoReads, Write };
enum class Request { Read, Write };

struct BorrowCase {
  Held held;
  Request request;
  const char* conflict;  // nullptr when the borrow is granted
};

// Covers each of the four held states with both requests. A refused write says "already borrowed"
// even when the holder is a writer; only a refused read names the mutable borrow.
constexpr BorrowCase kBorrows[] = {
    {Held::Nothing, Request::Read, nullptr},
    {Held::Nothing, Request::Write, nullptr},
    {Held::OneRead, Request::Read, nullptr},
    {Held::OneRead, Request::Write, "already borrowed"},
    {Held::TwoReads, Request::Read, nullptr},
    {Held::TwoReads, Request::Write, "already borrowed"},
    {Held::Write, Request::Read, "already mutably borrowed"},
    {Held::Write, Request::Write, "already borrowed"},
};

TEST(BorrowCell, GrantsReadersTogetherAndAWriterAlone) {
  for (const BorrowCase& c : kBorrows) {
    // The number is the row's index in the table: a held write with a read request gives 3 * 2 + 0
    // = 6.
    SCOPED_TRACE(static_cast<int>(c.held) * 2 + static_cast<int>(c.request));
    // The cell is const and still lends write guards, so a value can be changed inside an object
    // that is only read.
    const BorrowCell<int> cell(7);
    // The optionals keep the guards alive beyond the `if` blocks that take them, up to the resets
    // below.
    std::optional<BorrowCell<int>::ReadGuard> first_read;
    std::optional<BorrowCell<int>::ReadGuard> second_read;
    std::optional<BorrowCell<int>::WriteGuard> write;
    if (c.held == Held::OneRead || c.held == Held::TwoReads) {
      first_read.emplace(cell.read());
    }
    if (c.held == Held::TwoReads) {
      second_read.emplace(cell.read());
    }
    if (c.held == Held::Write) {
      write.emplace(cell.write());
    }
    EXPECT_EQ(cell.is_borrowed(), c.held != Held::Nothing);
    try {
      if (c.request == Request::Read) {
        // The guard is a temporary and ends with its statement. In the other branch the write is
        // therefore over before the next line reads.
        EXPECT_EQ(*cell.read(), 7);
      } else {
        *cell.write() = 8;
        EXPECT_EQ(*cell.read(), 8);
      }
      EXPECT_EQ(c.conflict, nullptr);
    } catch (const BorrowConflict& conflict) {
      // Also catches a conflict in a row that expects none, before its null text is compared.
      ASSERT_NE(c.conflict, nullptr);
      EXPECT_STREQ(conflict.what(), c.conflict);
    }
    first_read.reset();
    second_read.reset();
    write.reset();
    EXPECT_FALSE(cell.is_borrowed());
  }
}

TEST(BorrowCell, GuardsGiveTheirBorrowBackWhenAnExceptionUnwinds) {
  const BorrowCell<std::vector<int>> cell;
  EXPECT_THROW(
      {
        const auto guard = cell.write();
        guard->push_back(1);
        throw std::runtime_error("handler failed");
      },
      std::runtime_error);
  EXPECT_FALSE(cell.is_borrowed());
  EXPECT_THROW(
      {
        const auto guard = cell.read();
        static_cast<void>(cell.write());
      },
      BorrowConflict);
  EXPECT_FALSE(cell.is_borrowed());
  // Unwinding returns the borrow but not the value: the element pushed before the exception stays.
  EXPECT_EQ(cell.read()->size(), 1u);
}

TEST(BorrowCell, AMovedGuardReleasesOnce) {
  const BorrowCell<int> cell(1);
  {
    auto guard = cell.read();
    const auto moved = std::move(guard);
    EXPECT_TRUE(cell.is_borrowed());
  }
  EXPECT_FALSE(cell.is_borrowed());
  // If the moved-from guard released as well, the count would be off by one and this write could
  // be refused.
  EXPECT_NO_THROW(static_cast<void>(cell.write()));
}

TEST(BorrowCell, ALentCellCannotBeMoved) {
  BorrowCell<std::string> cell(std::string("rows"));
  {
    const auto guard = cell.read();
    EXPECT_THROW(BorrowCell<std::string>(std::move(cell)), BorrowConflict);
    BorrowCell<std::string> other;
    // The target is free, so it is the lent source that stops the assignment. Both refused moves
    // leave the text in place, as the last line shows.
    EXPECT_THROW(other = std::move(cell), BorrowConflict);
  }
  const BorrowCell<std::string> moved(std::move(cell));
  EXPECT_EQ(*moved.read(), "rows");
}

// The rows and the refill flag live inside the state and are written while it is only read.
TEST(ListRefreshFlag, RaisedOnlyWhileItsScopeLivesEvenWhenTheRefillFails) {
  const ListRefreshFlag flag;
  EXPECT_FALSE(flag.is_raised());
  try {
    const auto refill = flag.raise();
    EXPECT_TRUE(flag.is_raised());
    { const auto nested = flag.raise(); }
    // The end of the nested scope must not lower a flag that the outer one still holds.
    EXPECT_TRUE(flag.is_raised());
    throw std::logic_error("refill failed");
  } catch (const std::logic_error&) {
  }
  EXPECT_FALSE(flag.is_raised());
}

}  // namespace
}  // namespace velmor
