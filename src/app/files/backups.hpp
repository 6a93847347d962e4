// Deck backups in the folder "backups": numbered deck copies listed in "index.txt". Their
// pruning is in app/backup_prune.hpp, the review database's copy in app/review_db_backup.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/settings.hpp"
#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor {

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

}  // namespace velmor
