// Backups in the folder "backups": numbered deck copies listed in "index.txt", their pruning to
// the newest copy per deck, and the one retained copy per review database listed in
// "review-db-index.txt".
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/settings.hpp"
#include "platform/io_error.hpp"
#include "platform/path_text.hpp"
#include "store/error.hpp"

namespace velmor {

class ReviewStore;

// One line of "index.txt": the backup's file name, a tab, the path of the deck it copies.
struct BackupIndexEntry {
  std::string file_name;
  std::string deck_path;
  std::uint64_t number = 0;

  bool operator==(const BackupIndexEntry&) const = default;
};

// The number of "000042-deck.velmor-deck": exactly six ASCII digits before the first "-".
std::optional<std::uint64_t> parse_backup_number(std::string_view file_name);
std::optional<BackupIndexEntry> parse_backup_index_line(std::string_view line);

// The folder joined with the number (at least six digits), "-", the deck's stem ("deck" when it
// has none usable) and "." with the extension when it has one.
Path deck_backup_file_name(std::uint64_t number, const Path& deck, const Path& folder);

// Appends "file name, tab, canonical deck path" to the backup folder's "index.txt".
[[nodiscard]] std::expected<void, IoError> append_backup_index_line(const Path& deck,
                                                                    const Path& backup);

// A new numbered copy of the deck, listed in the index; nothing when the deck does not exist.
[[nodiscard]] std::expected<std::optional<Path>, IoError> create_deck_backup(const Path& deck,
                                                                             const Path& folder);

struct DeckBackupOutcome {
  std::optional<Path> backup;  // the copy made, as created
  // Under last-only, a prune that failed after the copy was made: the deck change goes on and
  // the caller shows this as a warning.
  std::optional<IoError> prune_warning;
};

[[nodiscard]] std::expected<DeckBackupOutcome, IoError> backup_deck_per_policy(
    const Path& deck, const Path& folder, DeckBackupPolicy policy);

struct PruneCounts {
  std::size_t removed = 0;
  std::size_t kept = 0;

  bool operator==(const PruneCounts&) const = default;
};

// Keeps the newest listed backup of each deck, renumbered 1, 2, ... in deck path order, and
// rewrites the index. A failure leaves every remaining backup listed under its own name.
[[nodiscard]] std::expected<PruneCounts, IoError> prune_deck_backups(const Path& folder);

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
