// The small helpers every review-database operation is written with: statements with numbered
// parameters, row loops, table probes and the one transaction convention. Internal to the
// store: only src/store/ and its tests include it.
#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/expected.hpp"
#include "platform/sqlite/connection.hpp"
#include "platform/sqlite/statement.hpp"
#include "store/error.hpp"
#include "store/store.hpp"

namespace velmor {

// Whether a table of exactly this name (letter case included) exists.
[[nodiscard]] std::expected<bool, StoreError> table_exists(ReviewStore& store,
                                                           std::string_view table_name);
// Whether the table card_reversals has a column of exactly this name.
[[nodiscard]] std::expected<bool, StoreError> column_exists(ReviewStore& store,
                                                            std::string_view column_name);

// ---- Helpers for review-database operations ----------------------------------------------

// Numbered parameters ?1, ?2, ... in order, e.g. {sqlite::text(key), sqlite::integer(now)}.
using SqlParams = std::initializer_list<sqlite::Value>;

inline StoreError sqlite_failure(sqlite::Error error) {
  return StoreError(store_error::Sqlite{std::move(error)});
}

// Lifts a result of the SQLite layer into the store's error type.
template <typename T>
[[nodiscard]] std::expected<T, StoreError> lift(std::expected<T, sqlite::Error> result) {
  if (!result)
    return std::unexpected(sqlite_failure(std::move(result.error())));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Puts a column read into `target`, or its failure into `failure`; false after a failure, so that
// a row's reads chain with && and stop at the first one that fails.
template <typename Target, typename Value>
bool read_into(std::expected<Value, sqlite::Error> read, Target& target,
               std::optional<StoreError>& failure) {
  if (!read) {
    failure = sqlite_failure(std::move(read.error()));
    return false;
  }
  target = std::move(*read);
  return true;
}

// Prepares one statement and binds its parameters.
[[nodiscard]] std::expected<sqlite::Statement, StoreError> prepare_bound(ReviewStore& store,
                                                                         std::string_view sql,
                                                                         SqlParams params = {});

// Runs one statement to its end.
[[nodiscard]] std::expected<void, StoreError> execute(ReviewStore& store, std::string_view sql,
                                                      SqlParams params = {});
// Runs one statement; returns the number of rows it changed.
[[nodiscard]] std::expected<std::uint64_t, StoreError> execute_counting(ReviewStore& store,
                                                                        std::string_view sql,
                                                                        SqlParams params = {});
// Runs one statement; returns the row id of its insert.
[[nodiscard]] std::expected<std::int64_t, StoreError> execute_insert(ReviewStore& store,
                                                                     std::string_view sql,
                                                                     SqlParams params = {});
// Runs statements separated by ";"; stops at the first failure.
[[nodiscard]] std::expected<void, StoreError> execute_batch(ReviewStore& store,
                                                            std::string_view sql);

// Calls on_row(const sqlite::Statement&) -> std::expected<void, StoreError> for every row, in
// order; the first failure ends the loop and is returned.
template <typename OnRow>
[[nodiscard]] std::expected<void, StoreError> for_each_row(ReviewStore& store, std::string_view sql,
                                                           SqlParams params, OnRow&& on_row) {
  auto statement = prepare_bound(store, sql, params);
  if (!statement)
    return std::unexpected(std::move(statement.error()));
  while (true) {
    const auto row = statement->step();
    if (!row)
      return std::unexpected(sqlite_failure(row.error()));
    if (!*row)
      return {};
    if (auto handled = on_row(std::as_const(*statement)); !handled)
      return handled;
  }
}

// Reads the first row with read_row(const sqlite::Statement&) -> std::expected<T, StoreError>;
// nothing when the query gives no row.
template <typename ReadRow>
[[nodiscard]] auto first_row(ReviewStore& store, std::string_view sql, SqlParams params,
                             ReadRow&& read_row)
    -> std::expected<std::optional<typename std::invoke_result_t<
                         ReadRow&, const sqlite::Statement&>::value_type>,
                     StoreError> {
  using Row = typename std::invoke_result_t<ReadRow&, const sqlite::Statement&>::value_type;
  auto statement = prepare_bound(store, sql, params);
  if (!statement)
    return std::unexpected(std::move(statement.error()));
  const auto row = statement->step();
  if (!row)
    return std::unexpected(sqlite_failure(row.error()));
  if (!*row)
    return std::optional<Row>();
  auto value = read_row(std::as_const(*statement));
  if (!value)
    return std::unexpected(std::move(value.error()));
  return std::optional<Row>(std::move(*value));
}

// How a writing operation opens its transaction.
enum class TransactionBegin { Immediate, ImmediateTransaction };

[[nodiscard]] std::expected<void, StoreError> begin_transaction(ReviewStore& store,
                                                                TransactionBegin begin);

// A savepoint inside the transaction that is already open: its changes join that transaction,
// or are taken back alone.
[[nodiscard]] std::expected<void, StoreError> begin_nested_transaction(ReviewStore& store);
[[nodiscard]] std::expected<void, StoreError> release_nested_transaction(ReviewStore& store);
void roll_back_nested_transaction(ReviewStore& store);

// The transaction convention, in one place: BEGIN IMMEDIATE (or BEGIN IMMEDIATE TRANSACTION),
// then body() -> std::expected<T, StoreError>. A failure to begin is returned at once; a failed
// body sends ROLLBACK (whose own failure is ignored) and its failure is returned; otherwise
// COMMIT. A failed COMMIT is returned, and when SQLite left the transaction open it is rolled
// back so that no later write joins it.
// Inside a transaction that is already open the body runs in a savepoint instead: a failure
// takes back the body's changes alone, a success leaves them to the outer commit.
template <typename Body>
[[nodiscard]] auto with_transaction(ReviewStore& store, TransactionBegin begin, Body&& body)
    -> std::invoke_result_t<Body&> {
  if (store.connection().in_transaction()) {
    VELMOR_TRY(begin_nested_transaction(store));
    auto result = body();
    if (!result) {
      roll_back_nested_transaction(store);
      return result;
    }
    if (auto released = release_nested_transaction(store); !released) {
      roll_back_nested_transaction(store);
      return std::unexpected(std::move(released.error()));
    }
    return result;
  }
  VELMOR_TRY(begin_transaction(store, begin));
  auto result = body();
  if (!result) {
    store.connection().rollback_ignoring_failure();
    return result;
  }
  if (auto committed = store.connection().commit(); !committed) {
    return std::unexpected(sqlite_failure(std::move(committed.error())));
  }
  return result;
}

}  // namespace velmor
