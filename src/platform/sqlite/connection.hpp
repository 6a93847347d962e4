// One SQLite connection: opening a file, the busy timeout, batches of statements, prepared
// statements, and the commit and rollback that the transaction convention is built from.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>

#include "platform/sqlite/sqlite_error.hpp"
#include "platform/sqlite/statement.hpp"

struct sqlite3;

namespace velmor::sqlite {

// Read-write, create when missing, no connection mutex (the connection stays on one thread).
// URI file names are off: a path is always a plain file name.
inline constexpr int kReadWriteCreateNoMutex = 0x00000002 | 0x00000004 | 0x00008000;

class Connection {
 public:
  // Opens the file named by the UTF-8 path with SQLite's open flags and turns on extended result
  // codes. An empty path, or one that is not UTF-8 or holds a NUL character, fails before SQLite
  // sees it (SQLite would take an empty name for a private temporary database).
  [[nodiscard]] static std::expected<Connection, Error> open(std::string_view utf8_path, int flags);

  // Every statement waits up to this long for a lock held by another connection.
  [[nodiscard]] std::expected<void, Error> set_busy_timeout(std::chrono::milliseconds timeout);

  // Runs statements separated by ";" in order; stops at the first failure.
  [[nodiscard]] std::expected<void, Error> execute_batch(std::string_view sql);

  // Prepares exactly one statement; text after it other than blanks and ";" is refused. A
  // statement of the same text prepared before and since dropped is reused.
  [[nodiscard]] std::expected<Statement, Error> prepare(std::string_view sql);

  std::int64_t last_insert_rowid() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  std::uint64_t changes() const;
  // Rows changed by every INSERT, UPDATE and DELETE of this connection since it opened, trigger
  // programs included and rolled-back changes not taken back.
  std::uint64_t total_changes() const;
  // True while a transaction is open (SQLite is out of autocommit mode).
  bool in_transaction() const;

  // "COMMIT". When it fails and leaves the transaction open (SQLite keeps it on SQLITE_BUSY),
  // the transaction is rolled back, so that later writes do not silently join it and vanish at
  // close; the COMMIT's own failure is returned.
  [[nodiscard]] std::expected<void, Error> commit();
  // "ROLLBACK" when a transaction is open; a failure of the rollback itself is ignored, as the
  // failure that led here is the one to report.
  void rollback_ignoring_failure();

  sqlite3* handle() const { return connection_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* connection) const;
  };

  explicit Connection(sqlite3* connection)
      : connection_(connection), cache_(std::make_shared<StatementCache>()) {}

  std::unique_ptr<sqlite3, Closer> connection_;
  // Declared after the connection, so that the kept statements are finalized before it closes.
  std::shared_ptr<StatementCache> cache_;
};

}  // namespace velmor::sqlite
