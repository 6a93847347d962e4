// Transactions inside transactions, the write mark that tells a cache whether anything was
// written, and the two reads kept for a cache: deferral end times and the one-pass schedule scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/sql.hpp"
#include "store/store.hpp"
#include "store/store_fixture.hpp"
#include "platform/expected.hpp"

namespace velmor {
namespace {

using testing::ReviewStoreTest;

// Writes through the store's own connection, so the row joins whatever transaction is open there.
// plant could not stand in for it inside a transaction, because it uses a second connection. The
// key is bound as ?1, and the state type is fixed.
std::expected<void, StoreError> insert_key(ReviewStore& store, std::string_view key) {
  return execute(store, "INSERT INTO card_states (datum_key, state_type) VALUES (?1, 'flag')",
                 {sqlite::text(key)});
}

// An error made only so that a callback can ask for a rollback. The tests look at whether the
// result holds a value, not at the text "stop".
std::expected<void, StoreError> failure() {
  return std::unexpected(StoreError(store_error::ConsistencyCheckFailed{"stop"}));
}

// Runs the same nested pair of writes with a different part failing each time. In the second case
// "outer" is inserted, "inner" is inserted and taken back, and the outer callback still succeeds,
// so {"outer"} remains. In the third the inner part succeeds, but the outer failure removes both
// rows.
TEST_F(ReviewStoreTest, AnInnerTransactionIsASavepointOfTheOuterOne) {
  struct NestingCase {
    const char* name;
    bool inner_fails;
    bool outer_fails;
    std::vector<std::string> kept;
  };
  const NestingCase cases[] = {
      {"both succeed", false, false, {"inner", "outer"}},
      {"a failed inner part is taken back alone", true, false, {"outer"}},
      {"a failed outer part takes the inner part back too", false, true, {}},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the rows of the previous case must go first. This write
    // from a second connection is possible because no transaction is open on the store between
    // cases.
    plant("DELETE FROM card_states;");
    const auto outer = with_transaction(
        store_, TransactionBegin::Immediate, [&]() -> std::expected<void, StoreError> {
          VELMOR_TRY(insert_key(store_, "outer"));
          const auto inner = with_transaction(
              store_, TransactionBegin::Immediate, [&]() -> std::expected<void, StoreError> {
                VELMOR_TRY(insert_key(store_, "inner"));
                return c.inner_fails ? failure() : std::expected<void, StoreError>();
              });
          EXPECT_EQ(inner.has_value(), !c.inner_fails);
          // However the inner part ended, the outer transaction must still be open here. A full
          // rollback or commit by the inner one would already have closed it.
          EXPECT_TRUE(store_.connection().in_transaction());
          return c.outer_fails ? failure() : std::expected<void, StoreError>();
        });
    EXPECT_EQ(outer.has_value(), !c.outer_fails);
    EXPECT_FALSE(store_.connection().in_transaction());
    // Read on a second connection, so only committed rows can show up. Sorting by key puts "inner"
    // before "outer", the order used in the expected lists.
    EXPECT_EQ(texts("SELECT datum_key FROM card_states ORDER BY datum_key"), c.kept);
  }
}

// The mark has two parts that move separately: own_changes for writes through this store,
// data_version for commits made by other connections. A cache has to compare both to notice every
// write.
TEST_F(ReviewStoreTest, TheWriteMarkMovesWithOwnWritesAndOtherConnectionsCommits) {
  const auto start = store_write_mark(store_);
  ASSERT_TRUE(start);
  // Taking the mark must not move it, or a cache would look stale each time it was checked.
  EXPECT_EQ(*store_write_mark(store_), *start);

  ASSERT_TRUE(set_card_flag(store_, "card:1", true));
  const auto after_own = store_write_mark(store_);
  ASSERT_TRUE(after_own);
  EXPECT_GT(after_own->own_changes, start->own_changes);
  EXPECT_EQ(after_own->data_version, start->data_version);

  plant("INSERT INTO card_states (datum_key, state_type) VALUES ('card:2', 'suspended');");
  const auto after_other = store_write_mark(store_);
  ASSERT_TRUE(after_other);
  EXPECT_EQ(after_other->own_changes, after_own->own_changes);
  // Only a difference is required here, not growth, since SQLite gives data_version a meaning only
  // when two values read on the same connection are compared.
  EXPECT_NE(after_other->data_version, after_own->data_version);
}

TEST_F(ReviewStoreTest, DeferralEndsListEveryDeferralWithAnEnd) {
  ASSERT_TRUE(defer_card_until(store_, "card:1", 500));
  ASSERT_TRUE(defer_card_until(store_, "card:2", 100));
  ASSERT_TRUE(set_card_flag(store_, "card:3", true));
  auto ends = deferral_end_times(store_);
  ASSERT_TRUE(ends);
  // The test relies on no order from the read, so it sorts by key. That puts card:1 with 500
  // before card:2 with 100; card:3 has a flag and no deferral, so it must be absent.
  std::ranges::sort(*ends, {}, &DeferralEnd::datum_key);
  EXPECT_EQ(*ends, (std::vector<DeferralEnd>{{"card:1", 500}, {"card:2", 100}}));
}

TEST_F(ReviewStoreTest, TheScheduleScanReadsOnlyTheKeysItIsAskedFor) {
  ASSERT_TRUE(record_review(store_, "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000));
  ASSERT_TRUE(record_review(store_, "card:2", RecallFeedback::Again, PromptGuess::NoGuess, 1000));
  // A broken row of a key nobody asks for fails nothing.
  plant("UPDATE card_schedules SET memory_state = 'lost' WHERE datum_key = 'card:2';");
  std::vector<CardSchedule> taken;
  const auto scanned = for_each_stored_schedule(
      store_, [](std::string_view key) { return key == "card:1"; },
      [&](CardSchedule schedule) { taken.push_back(std::move(schedule)); });
  ASSERT_TRUE(scanned);
  ASSERT_EQ(taken.size(), 1u);
  // The first dereference unwraps the result, the second the schedule inside it. The scan must
  // produce the same schedule as the single-key read.
  EXPECT_EQ(taken.front(), **schedule_for_key(store_, "card:1"));
  // Asking for every key brings the planted card:2 row into the scan. This proves that the row
  // really is unreadable and that the first scan succeeded by skipping it.
  const auto broken = for_each_stored_schedule(
      store_, [](std::string_view) { return true; }, [](CardSchedule) {});
  ASSERT_FALSE(broken);
  EXPECT_EQ(display_text(broken.error()), "invalid stored memory state: lost");
}

}  // namespace
}  // namespace velmor
