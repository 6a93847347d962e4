#include "store/store.hpp"

#include <chrono>
#include <string>
#include <system_error>

#include "platform/expected.hpp"
#include "platform/sqlite/database_file.hpp"
#include "store/migrations.hpp"
#include "store/sql.hpp"

namespace velmor {
namespace {

constexpr std::chrono::milliseconds kBusyTimeout{5000};

// The absolute form of the path (std::filesystem::absolute touches no file).
[[nodiscard]] std::expected<std::string, StoreError> absolute_path_text(
    const std::filesystem::path& path) {
  if (path.empty())
    return std::string();
  // The overload with an error code reports a failure to resolve the path here instead of
  // throwing.
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
  if (failure) {
    return std::unexpected(sqlite_failure(sqlite::Error{
        sqlite::kCannotOpen, "cannot resolve the database path: " + failure.message()}));
  }
  return absolute.native();
}

// The order matters: the timeout comes first so that the later steps wait for a lock held
// elsewhere, and the check precedes the migration so that a file found damaged is not migrated.
[[nodiscard]] std::expected<void, StoreError> prepare_opened(ReviewStore& store) {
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

// A check that could not read the file because another program holds it locked says so: the
// file may be sound, and the user's remedy is to close that program, not to restore a backup.
StoreError integrity_failure(sqlite::Error error) {
  if (sqlite::is_busy(error))
    return sqlite_failure(std::move(error));
  return integrity_failure(std::move(error.message));
}

}  // namespace

std::expected<ReviewStore, StoreError> open_review_store(const std::filesystem::path& path) {
  const auto text = absolute_path_text(path);
  if (!text)
    return std::unexpected(text.error());
  // Refused before SQLite sees it, which would rewrite a file cut to one byte as a new empty
  // database and so lose the whole history.
  if (auto fault = sqlite::database_file_fault(*text))
    return std::unexpected(integrity_failure(std::move(*fault)));
  auto connection = lift(sqlite::Connection::open(*text, sqlite::kReadWriteCreateNoMutex));
  if (!connection)
    return std::unexpected(std::move(connection.error()));
  ReviewStore store(std::move(*connection));
  VELMOR_TRY(prepare_opened(store));
  return store;
}

std::expected<void, StoreError> check_integrity(ReviewStore& store) {
  auto statement = store.connection().prepare("PRAGMA quick_check");
  if (!statement)
    return std::unexpected(integrity_failure(statement.error()));
  while (true) {
    const auto row = statement->step();
    if (!row)
      return std::unexpected(integrity_failure(row.error()));
    if (!*row)
      return {};
    auto text = statement->read_text(0);
    if (!text)
      return std::unexpected(integrity_failure(text.error()));
    if (*text != "ok")
      return std::unexpected(integrity_failure(std::move(*text)));
  }
}

std::expected<bool, StoreError> commit_if(ReviewStore& store, const std::function<bool()>& body) {
  bool declined = false;
  auto committed = with_transaction(
      store, TransactionBegin::Immediate, [&]() -> std::expected<void, StoreError> {
        if (body())
          return {};
        // Only rolls the transaction back; never reaches the caller.
        declined = true;
        return std::unexpected(
            sqlite_failure(sqlite::Error{sqlite::kMisuse, "declined by the caller"}));
      });
  if (declined)
    return false;
  VELMOR_TRY(committed);
  return true;
}

}  // namespace velmor
