/*
 * Copies a review database into a backup folder under a name derived from its path, then records
 * the copy in a text index. The main function makes the folder, checks that the names fit the
 * index, copies into a temporary file, moves that over the previous backup and rewrites the index
 * last. One canonical path text feeds both the hash in the file name and the index key. A failing
 * step ends the run and is reported with its stage, path and cause.
 */
#include "app/files/review_db_backup.hpp"

#include <map>

#include "app/files/backup_index.hpp"
#include "app/files/backups.hpp"
#include "app/files/file_ops.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/siphash.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

// The text that names a database: its canonical path, shown as text.
std::string database_path_text(const Path& database) {
  return path_display_text(platform::canonical_or_unchanged(database));
}

std::string backup_file_name_for(const Path& database, std::string_view path_text) {
  // The appended 0xFF byte is part of the hash input: changing it, or the path text, gives the
  // database a new file name, and its earlier copy would stay in the folder instead of being
  // replaced.
  const std::uint64_t hash = platform::siphash13(std::string(path_text) + '\xFF');
  std::optional<std::string> stem = path_file_stem(database);
  if (!stem || stem->empty() || !is_valid_utf8(*stem))
    stem = "reviews";
  return "review-db-" + platform::hex16(hash) + "-" + *stem + ".sqlite3";
}

// Database path text to backup file name; a later line wins for the same path.
std::map<std::string, std::string> read_review_db_index(const Path& index) {
  std::map<std::string, std::string> entries;
  // A missing or unreadable index only loses the lines of other databases.
  const auto text = platform::read_utf8_file_no_follow(index);
  if (!text)
    return entries;
  for (const std::string_view line : backup_index::index_lines(*text)) {
    // The first tab ends the file name, so a later tab stays in the path. The line "a.sqlite3",
    // tab, "/x/r.db" is kept under the key "/x/r.db".
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
      continue;
    entries[std::string(line.substr(tab + 1))] = std::string(line.substr(0, tab));
  }
  return entries;
}

[[nodiscard]] std::expected<void, IoError> list_review_db_backup(const Path& backup,
                                                                 std::string path_text) {
  const Path index = join_path(parent_or_current(backup), backup_index::kReviewDbIndexName);
  std::map<std::string, std::string> entries = read_review_db_index(index);
  const std::optional<std::string> name = path_file_name(backup);
  entries[std::move(path_text)] =
      name && is_valid_utf8(*name) ? *name : std::string("unknown-review-db-backup");
  std::string text;
  // The map yields its entries in order of path text, so the same entries give the same bytes
  // whatever order they were added in.
  for (const auto& [database, file_name] : entries)
    text += file_name + "\t" + database + "\n";
  // The index is the program's own file: a link in its place is replaced, never written through.
  return write_own_file_atomically(index, text);
}

}  // namespace

std::string review_db_backup_file_name(const Path& database) {
  return backup_file_name_for(database, database_path_text(database));
}

std::string display_text(const ReviewDbBackupError& error) {
  return std::visit([](const auto& cause) -> std::string { return display_text(cause); },
                    error.cause);
}

std::expected<Path, ReviewDbBackupError> backup_review_database(
    const Path& database, const Path& folder, const DatabaseCopier& copy_database) {
  using Stage = ReviewDbBackupError::Stage;
  const auto failure = [](Stage stage, const Path& path, auto cause) {
    return std::unexpected(ReviewDbBackupError{stage, path, std::move(cause)});
  };
  if (auto made = platform::create_folder_with_ancestors(folder); !made)
    return failure(Stage::Prepare, folder, std::move(made.error()));
  std::string path_text = database_path_text(database);
  const Path backup = join_path(folder, backup_file_name_for(database, path_text));
  // Checked before the copy starts: the index is read back line by line, so a path with a line
  // break would not come back whole.
  if (!backup_index::is_single_line(path_text)) {
    return failure(Stage::Prepare, database,
                   backup_index::unlistable_path_error("review database path", database));
  }
  if (!backup_index::is_plain_file_name(*path_file_name(backup))) {
    return failure(Stage::Prepare, backup,
                   backup_index::unlistable_path_error("backup file name", backup));
  }
  // The copier needs a target that does not exist yet, and the old backup must survive a failed
  // copy, so the copy goes to a free sibling name first.
  auto temp = temp_file_beside(backup);
  if (!temp)
    return failure(Stage::Prepare, backup, std::move(temp.error()));
  if (auto copied = copy_database(*temp); !copied) {
    ignore_failure(platform::delete_file(*temp));
    return failure(Stage::Copy, database, std::move(copied.error()));
  }
  if (auto replaced = replace_file(*temp, backup); !replaced) {
    ignore_failure(platform::delete_file(*temp));
    return failure(Stage::Replace, backup, std::move(replaced.error()));
  }
  // The new backup already stands at this point, so a failure here leaves the copy in place and
  // only the index without its update.
  if (auto listed = list_review_db_backup(backup, std::move(path_text)); !listed)
    return failure(Stage::List, backup, std::move(listed.error()));
  return backup;
}

std::expected<Path, ReviewDbBackupError> backup_review_database(const Path& database,
                                                                const Path& folder,
                                                                ReviewStore& store) {
  return backup_review_database(database, folder, [&store](const Path& target) {
    return backup_review_database_to(store, target);
  });
}

}  // namespace velmor
