/*
 * Opens the SQLite review database and supplies the basic operations on it: existence checks,
 * statements with bound parameters, transactions and savepoints. Opening resolves the path,
 * connects, sets the lock timeout, checks the file and migrates the schema, stopping at the first
 * failure. The statement helpers build on each other, from preparing and binding to running and
 * then reading a change count or row id from the connection. Failures come back as StoreError
 * values, except that a failed savepoint rollback is dropped.
 */
#include "engine/review_store.hpp"

#include <chrono>
#include <string>
#include <system_error>

#include "engine/review_store_migrations.hpp"
#include "platform/expected.hpp"

namespace velmor {
namespace {

constexpr std::chrono::milliseconds kBusyTimeout{5000};

// The absolute form of the path (std::filesystem::absolute touches no file).
std::expected<std::string, StoreError> absolute_path_text(const std::filesystem::path& path) {
  // An empty path skips the resolution and goes to the open call as empty text.
  if (path.empty())
    return std::string();
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
  if (failure) {
    return std::unexpected(sqlite_failure(sqlite::Error{
        sqlite::kCannotOpen, "cannot resolve the database path: " + failure.message()}));
  }
  return absolute.native();
}

// The order matters. The timeout comes first so that the later steps wait up to 5 seconds for
// another connection's lock instead of failing at once, and the check precedes the migration so
// that a file found damaged is not migrated.
std::expected<void, StoreError> prepare_opened(ReviewStore& store) {
  if (auto timeout = lift(store.connection().set_busy_timeout(kBusyTimeout)); !timeout) {
    return timeout;
  }
  if (auto checked = check_integrity(store); !checked)
    return checked;
  return open_and_migrate(store);
}

StoreError integrity_failure(std::string text) {
  return StoreError(store_error::IntegrityCheckFailed{std::move(text)});
}

}  // namespace

std::expected<ReviewStore, StoreError> open_review_store(const std::filesystem::path& path) {
  const auto text = absolute_path_text(path);
  if (!text)
    return std::unexpected(text.error());
  auto connection = lift(sqlite::Connection::open(*text, sqlite::kReadWriteCreateNoMutex));
  if (!connection)
    return std::unexpected(std::move(connection.error()));
  ReviewStore store(std::move(*connection));
  if (auto prepared = prepare_opened(store); !prepared) {
    return std::unexpected(std::move(prepared.error()));
  }
  return store;
}

// SQLite answers quick_check with the single row "ok" for a sound file and with problem
// descriptions otherwise, so the first other text ends the loop and becomes the error. A failure
// to prepare, step or read is reported as a failed check as well.
std::expected<void, StoreError> check_integrity(ReviewStore& store) {
  auto statement = store.connection().prepare("PRAGMA quick_check");
  if (!statement)
    return std::unexpected(integrity_failure(statement.error().message));
  while (true) {
    const auto row = statement->step();
    if (!row)
      return std::unexpected(integrity_failure(row.error().message));
    // No further row: everything read so far was "ok".
    if (!*row)
      return {};
    auto text = statement->read_text(0);
    if (!text)
      return std::unexpected(integrity_failure(text.error().message));
    if (*text != "ok")
      return std::unexpected(integrity_failure(std::move(*text)));
  }
}

std::expected<bool, StoreError> table_exists(ReviewStore& store, std::string_view table_name) {
  // Only the presence of a row counts, so a constant is selected and one step decides. Views do
  // not match, and the name is compared case-sensitively.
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
                                // The scan goes on after a match, so the earlier result is kept
                                // with the or. The comparison is exact, including case.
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
  // Binding happens before the statement is handed out, so the caller receives it ready to step
  // and not yet run.
  if (auto bound = lift(statement->bind_all(std::span(params.begin(), params.size()))); !bound) {
    return std::unexpected(std::move(bound.error()));
  }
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
  if (auto ran = execute(store, sql, params); !ran)
    return std::unexpected(std::move(ran.error()));
  // SQLite keeps the count of the latest INSERT, UPDATE or DELETE on the connection, so it is read
  // right after the run. SQL of another kind would return the count of an earlier statement.
  return store.connection().changes();
}

std::expected<std::int64_t, StoreError> execute_insert(ReviewStore& store, std::string_view sql,
                                                       SqlParams params) {
  if (auto ran = execute(store, sql, params); !ran)
    return std::unexpected(std::move(ran.error()));
  // An insert that SQLite skips, as with OR IGNORE, leaves the previous row id in place, so the
  // result belongs to this call only if a row really went in.
  return store.connection().last_insert_rowid();
}

std::expected<void, StoreError> execute_batch(ReviewStore& store, std::string_view sql) {
  return lift(store.connection().execute_batch(sql));
}

std::expected<void, StoreError> begin_transaction(ReviewStore& store, TransactionBegin begin) {
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not at
  // the first write inside the transaction.
  return execute_batch(store, begin == TransactionBegin::Immediate ? "BEGIN IMMEDIATE"
                                                                   : "BEGIN IMMEDIATE TRANSACTION");
}

// Savepoints of one name nest: each statement acts on the innermost one of that name.
std::expected<void, StoreError> begin_nested_transaction(ReviewStore& store) {
  return execute_batch(store, "SAVEPOINT velmor_nested");
}

std::expected<void, StoreError> release_nested_transaction(ReviewStore& store) {
  // Inside an outer transaction this only merges the changes into it, and they still vanish if
  // that one rolls back.
  return execute_batch(store, "RELEASE velmor_nested");
}

// Takes the savepoint's changes back and ends it; the outer transaction stays open. A failure
// here leaves the outer transaction to its own rollback, which the failure that led here causes.
void roll_back_nested_transaction(ReviewStore& store) {
  // ROLLBACK TO undoes the changes but leaves the savepoint on the stack. Without the RELEASE, the
  // next statement using this name would act on the leftover savepoint instead of the enclosing
  // one.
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
  // The two numbers complement each other: total_changes counts rows changed through this
  // connection, while data_version moves when another connection commits. Going from 12 to 14 in
  // the first means two row changes made here. Marks are comparable only when taken on the same
  // connection.
  return StoreWriteMark{store.connection().total_changes(), version->value_or(0)};
}

}  // namespace velmor
