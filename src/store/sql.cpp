/*
 * Implements the statement, probe and transaction helpers that the store's operations share. Most
 * calls go through prepare_bound, which lifts SQLite errors into StoreError; execute adds the run,
 * and the counting and inserting forms then read a result off the connection. The nested functions
 * work on one savepoint name and need a transaction that is already open.
 */
#include "store/sql.hpp"

#include <string>

#include "platform/expected.hpp"

namespace velmor {
// The comparison respects letter case, although SQLite itself ignores case when it resolves table
// names. Views and indexes do not count.
std::expected<bool, StoreError> table_exists(ReviewStore& store, std::string_view table_name) {
  auto statement =
      prepare_bound(store, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                    {sqlite::text(table_name)});
  if (!statement)
    return std::unexpected(std::move(statement.error()));
  return lift(statement->step());
}

std::expected<bool, StoreError> column_exists(ReviewStore& store, std::string_view column_name) {
  bool found = false;
  auto scanned = for_each_row(store, "SELECT name FROM pragma_table_info(?1)",
                              {sqlite::text("card_reversals")},
                              [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                                auto name = lift(row.read_text(0));
                                if (!name)
                                  return std::unexpected(std::move(name.error()));
                                // The scan goes on after a match, since for_each_row stops early
                                // on failure alone. A missing table gives no rows and so false.
                                found = found || *name == column_name;
                                return {};
                              });
  if (!scanned)
    return std::unexpected(std::move(scanned.error()));
  return found;
}

std::expected<sqlite::Statement, StoreError> prepare_bound(ReviewStore& store, std::string_view sql,
                                                           SqlParams params) {
  auto statement = lift(store.connection().prepare(sql));
  if (!statement)
    return statement;
  VELMOR_TRY(lift(statement->bind_all(std::span(params.begin(), params.size()))));
  return statement;
}

std::expected<void, StoreError> execute(ReviewStore& store, std::string_view sql,
                                        SqlParams params) {
  auto statement = prepare_bound(store, sql, params);
  if (!statement)
    return std::unexpected(std::move(statement.error()));
  return lift(statement->run());
}

std::expected<std::uint64_t, StoreError> execute_counting(ReviewStore& store, std::string_view sql,
                                                          SqlParams params) {
  VELMOR_TRY(execute(store, sql, params));
  // The count belongs to the connection and not to the statement, so it must be read before
  // another write runs. Rows skipped by OR IGNORE are not counted.
  return store.connection().changes();
}

std::expected<std::int64_t, StoreError> execute_insert(ReviewStore& store, std::string_view sql,
                                                       SqlParams params) {
  VELMOR_TRY(execute(store, sql, params));
  // Meaningful just after an insert that added a row: one skipped by OR IGNORE would leave the id
  // of an earlier insert here.
  return store.connection().last_insert_rowid();
}

std::expected<void, StoreError> execute_batch(ReviewStore& store, std::string_view sql) {
  return lift(store.connection().execute_batch(sql));
}

std::expected<void, StoreError> begin_transaction(ReviewStore& store, TransactionBegin begin) {
  // Both forms mean the same to SQLite. IMMEDIATE takes the write lock at the start, so what the
  // body reads cannot be changed by another connection before it writes.
  return execute_batch(store, begin == TransactionBegin::Immediate ? "BEGIN IMMEDIATE"
                                                                   : "BEGIN IMMEDIATE TRANSACTION");
}

// Savepoints of one name nest: each statement acts on the innermost one of that name.
std::expected<void, StoreError> begin_nested_transaction(ReviewStore& store) {
  return execute_batch(store, "SAVEPOINT velmor_nested");
}

std::expected<void, StoreError> release_nested_transaction(ReviewStore& store) {
  return execute_batch(store, "RELEASE velmor_nested");
}

// Takes the savepoint's changes back and ends it; the outer transaction stays open. A failure
// here leaves the outer transaction to its own rollback, which the failure that led here causes.
void roll_back_nested_transaction(ReviewStore& store) {
  // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must follow to remove it.
  ignore_failure(execute_batch(store, "ROLLBACK TO velmor_nested; RELEASE velmor_nested"));
}

std::expected<StoreWriteMark, StoreError> store_write_mark(ReviewStore& store) {
  const auto version = first_row(store, "PRAGMA data_version", {},
                                 [](const sqlite::Statement& row) {
                                   return lift(row.read_int64(0));
                                 });
  if (!version) {
    return std::unexpected(version.error());
  }
  // Two counters are needed: total_changes grows with this connection's row changes, while
  // data_version moves when another connection commits. Three rows inserted here turn a total of
  // 120 into 123 and leave data_version alone.
  return StoreWriteMark{store.connection().total_changes(), version->value_or(0)};
}

}  // namespace velmor
