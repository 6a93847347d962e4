// The one retained copy per review database in the folder "backups", listed in
// "review-db-index.txt".
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <variant>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"
#include "store/error.hpp"

namespace velmor {

class ReviewStore;

// "review-db-", the hash of the database's canonical path text, "-", its stem, ".sqlite3".
std::string review_db_backup_file_name(const Path& database);

// Writes a complete copy of the open database into a target file that does not exist yet.
using DatabaseCopier = std::function<std::expected<void, StoreError>(const Path& target)>;

// Why a review-database backup failed: the step, the file it concerned, and its cause (the
// system's error for a file step, the store's error for the copy itself).
struct ReviewDbBackupError {
  enum class Stage : std::uint8_t { Prepare, Copy, Replace, List };
  Stage stage = Stage::Copy;
  Path path;
  std::variant<IoError, StoreError> cause;
};

// The cause's own text.
std::string display_text(const ReviewDbBackupError& error);

// Replaces the database's retained backup in the folder with a fresh copy and lists it.
[[nodiscard]] std::expected<Path, ReviewDbBackupError> backup_review_database(
    const Path& database, const Path& folder, const DatabaseCopier& copy_database);
[[nodiscard]] std::expected<Path, ReviewDbBackupError> backup_review_database(const Path& database,
                                                                              const Path& folder,
                                                                              ReviewStore& store);

}  // namespace velmor
