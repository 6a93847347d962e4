#include "store/sql.hpp"

#include <string>

#include "platform/expected.hpp"

namespace velmor {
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
  return store.connection().changes();
}

std::expected<std::int64_t, StoreError> execute_insert(ReviewStore& store, std::string_view sql,
                                                       SqlParams params) {
  VELMOR_TRY(execute(store, sql, params));
  return store.connection().last_insert_rowid();
}

std::expected<void, StoreError> execute_batch(ReviewStore& store, std::string_view sql) {
  return lift(store.connection().execute_batch(sql));
}

std::expected<void, StoreError> begin_transaction(ReviewStore& store, TransactionBegin begin) {
  return execute_batch(store, begin == TransactionBegin::Immediate ? "BEGIN IMMEDIATE"
                                                                   : "BEGIN IMMEDIATE TRANSACTION");
}

}  // namespace velmor
