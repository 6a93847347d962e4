/*
 * Opens a SQLite connection, runs SQL on it and turns each failed call into an Error value. A path
 * is checked before SQLite gets it. A prepared statement comes from the connection's cache when an
 * idle one has the same text, otherwise it is compiled; either way it carries a shared pointer to
 * the cache and returns there when dropped. Whether a transaction is open is asked of SQLite each
 * time, so no flag here can drift from the real state.
 */
#include "platform/sqlite/connection.hpp"

#include <sqlite3.h>

#include <string>

#include "platform/path_text.hpp"

namespace velmor::sqlite {
namespace {

// The headers spell these numbers out so that their users need not include sqlite3.h; a value that
// differs from SQLite's stops the build here.
static_assert(kReadWriteCreateNoMutex ==
              (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX));
static_assert(kCannotOpen == SQLITE_CANTOPEN && kMismatch == SQLITE_MISMATCH &&
              kMisuse == SQLITE_MISUSE && kRange == SQLITE_RANGE);

Error connection_error(sqlite3* connection) {
  return Error{sqlite3_extended_errcode(connection), sqlite3_errmsg(connection)};
}

bool only_blanks_and_semicolons(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v;") == std::string_view::npos;
}

}  // namespace

void Connection::Closer::operator()(sqlite3* connection) const {
  // The v2 close waits for statements not yet finalized, so a Statement that outlives its
  // Connection still has a valid handle until it is released.
  sqlite3_close_v2(connection);
}

std::expected<Connection, Error> Connection::open(std::string_view utf8_path, int flags) {
  if (utf8_path.empty()) {
    return std::unexpected(Error{kCannotOpen, "database path is empty"});
  }
  if (utf8_path.find('\0') != std::string_view::npos) {
    return std::unexpected(Error{kCannotOpen, "database path holds a NUL character"});
  }
  if (!is_valid_utf8(utf8_path)) {
    return std::unexpected(Error{kCannotOpen, "database path is not valid UTF-8"});
  }
  sqlite3* raw = nullptr;
  const std::string path(utf8_path);
  const int result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Ownership is taken before the result is looked at, because SQLite usually hands out a handle
  // even when opening fails, and that handle must be closed too.
  Connection connection(raw);
  // Without a handle there is no connection to ask for a message, so the code's general text is
  // used.
  if (raw == nullptr)
    return std::unexpected(Error{result, sqlite3_errstr(result)});
  sqlite3_extended_result_codes(raw, 1);
  if (result != SQLITE_OK)
    return std::unexpected(connection_error(raw));
  return connection;
}

std::expected<void, Error> Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
  if (sqlite3_busy_timeout(handle(), static_cast<int>(timeout.count())) != SQLITE_OK) {
    return std::unexpected(connection_error(handle()));
  }
  return {};
}

std::expected<void, Error> Connection::execute_batch(std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  const int result = sqlite3_exec(handle(), text.c_str(), nullptr, nullptr, &message);
  if (result == SQLITE_OK)
    return {};
  Error error{sqlite3_extended_errcode(handle()),
              message != nullptr ? message : sqlite3_errstr(result)};
  // The message is SQLite's own allocation; Error has copied it by now, and freeing a null pointer
  // does nothing.
  sqlite3_free(message);
  return std::unexpected(std::move(error));
}

std::expected<Statement, Error> Connection::prepare(std::string_view sql) {
  std::string text(sql);
  if (sqlite3_stmt* kept = cache_->take(text)) {
    return Statement(handle(), kept, cache_, std::move(text));
  }
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int result = sqlite3_prepare_v3(handle(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  if (result != SQLITE_OK)
    return std::unexpected(connection_error(handle()));
  // Text that is empty or only a comment compiles without an error but gives no statement.
  if (raw == nullptr) {
    return std::unexpected(Error{kMisuse, "statement text holds no statement"});
  }
  // For "SELECT 1; ;" the rest is " ;" and passes; for "SELECT 1; SELECT 2" it is " SELECT 2" and
  // is refused, as is a comment after the semicolon.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (!only_blanks_and_semicolons(rest)) {
    sqlite3_finalize(raw);
    return std::unexpected(Error{kMisuse, "statement text holds more than one statement"});
  }
  return Statement(handle(), raw, cache_, std::move(text));
}

std::int64_t Connection::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(handle());
}

std::uint64_t Connection::changes() const {
  return static_cast<std::uint64_t>(sqlite3_changes64(handle()));
}

std::uint64_t Connection::total_changes() const {
  return static_cast<std::uint64_t>(sqlite3_total_changes64(handle()));
}

bool Connection::in_transaction() const {
  return sqlite3_get_autocommit(handle()) == 0;
}

std::expected<void, Error> Connection::commit() {
  auto committed = execute_batch("COMMIT");
  if (!committed)
    rollback_ignoring_failure();
  return committed;
}

void Connection::rollback_ignoring_failure() {
  // SQLite ends the transaction by itself on some errors, and a ROLLBACK outside a transaction
  // would only fail.
  if (in_transaction()) {
    sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace velmor::sqlite
