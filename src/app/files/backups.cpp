#include "app/files/backups.hpp"

#include <algorithm>
#include <utility>

#include "app/files/backup_index.hpp"
#include "app/files/backup_prune.hpp"
#include "app/files/file_ops.hpp"
#include "app/files/stale_temp_files.hpp"
#include "engine/deck_format.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"

namespace velmor {
namespace {

constexpr int kBackupNameAttempts = 1000;
constexpr std::size_t kBackupNumberDigits = 6;

std::optional<std::string> usable_text(std::optional<std::string> part) {
  if (!part || part->empty() || !is_valid_utf8(*part))
    return std::nullopt;
  return part;
}

std::string padded_number(std::uint64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < kBackupNumberDigits) {
    digits.insert(0, kBackupNumberDigits - digits.size(), '0');
  }
  return digits;
}

// The index line for a backup, refused when the deck path or the backup's name would break it.
[[nodiscard]] std::expected<std::string, IoError> index_line(const Path& deck, const Path& backup) {
  const std::string name =
      usable_text(path_file_name(backup)).value_or(std::string("unknown-backup"));
  const std::string deck_text = path_display_text(platform::canonical_or_unchanged(deck));
  if (!backup_index::is_plain_file_name(name)) {
    return std::unexpected(backup_index::unlistable_path_error("backup file name", backup));
  }
  if (!backup_index::is_single_line(deck_text)) {
    return std::unexpected(backup_index::unlistable_path_error("deck path", deck));
  }
  return name + "\t" + deck_text + "\n";
}

[[nodiscard]] std::expected<std::uint64_t, IoError> next_backup_number(const Path& folder) {
  auto names = platform::list_directory(folder);
  if (!names)
    return std::unexpected(names.error());
  std::uint64_t highest = 0;
  for (const std::string& name : *names) {
    if (!is_valid_utf8(name))
      continue;
    highest = std::max(highest, parse_backup_number(name).value_or(0));
  }
  return highest + 1;
}

// Copies the deck into the new backup file with the deck's permission bits, so that a private
// deck does not leave readable copies behind; a partly written backup is removed, because an
// unlisted file would later stop a prune from renumbering onto its name.
[[nodiscard]] std::expected<void, IoError> copy_into(const Path& deck,
                                                     const platform::FileHandle& deck_file,
                                                     platform::FileHandle backup_file,
                                                     const Path& backup) {
  auto copied = platform::copy_permissions(deck, backup_file);
  if (copied)
    copied = platform::copy_contents(deck_file, backup_file);
  if (copied)
    copied = platform::flush_to_disk(backup_file);
  auto closed = platform::close_file(std::move(backup_file));
  if (copied)
    copied = closed;
  // The copy's own failure is the one reported; a partial backup that cannot be removed is
  // only an unlisted file.
  if (!copied)
    ignore_failure(platform::delete_file(backup));
  return copied;
}

// The copy is written under a temporary name and listed before it takes its numbered name, so
// that a kill at any moment leaves either a temporary file (removed later) or a listed name
// without its file (which a prune drops), never an unlisted numbered file that would stop every
// later renumbering onto its name. False when another program took the name meanwhile; the line
// already written for it then names that program's file, as its own line does.
std::expected<bool, IoError> copy_then_list(const Path& deck, const Path& backup) {
  VELMOR_ASSIGN_OR_RETURN(platform::FileHandle deck_file, platform::open_for_reading(deck));
  VELMOR_ASSIGN_OR_RETURN(const Path temp, temp_file_beside(backup));
  VELMOR_ASSIGN_OR_RETURN(platform::FileHandle temp_file,
                          platform::open_for_exclusive_creation(temp));
  VELMOR_TRY(copy_into(deck, deck_file, std::move(temp_file), temp));
  auto placed = append_backup_index_line(deck, backup);
  if (placed)
    placed = platform::rename_durably_without_replacing(temp, backup);
  if (placed)
    return true;
  ignore_failure(platform::delete_file(temp));
  if (placed.error().kind == IoErrorKind::AlreadyExists)
    return false;
  return std::unexpected(placed.error());
}

}  // namespace

std::optional<std::uint64_t> parse_backup_number(std::string_view file_name) {
  const std::size_t dash = file_name.find('-');
  if (dash != kBackupNumberDigits)
    return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : file_name.substr(0, dash)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

std::optional<BackupIndexEntry> parse_backup_index_line(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos)
    return std::nullopt;
  const std::string_view file_name = line.substr(0, tab);
  const std::optional<std::uint64_t> number = parse_backup_number(file_name);
  if (!number)
    return std::nullopt;
  return BackupIndexEntry{std::string(file_name), std::string(line.substr(tab + 1)), *number};
}

Path deck_backup_file_name(std::uint64_t number, const Path& deck, const Path& folder) {
  std::string name =
      padded_number(number) + "-" + usable_text(path_file_stem(deck)).value_or(std::string("deck"));
  if (const auto extension = usable_text(path_extension(deck)))
    name += "." + *extension;
  return join_path(folder, name);
}

std::expected<void, IoError> append_backup_index_line(const Path& deck, const Path& backup) {
  VELMOR_ASSIGN_OR_RETURN(const std::string line, index_line(deck, backup));
  const Path index = join_path(parent_or_current(backup), backup_index::kDeckIndexName);
  // The index is the program's own file: a link in its place is refused, never written through.
  VELMOR_ASSIGN_OR_RETURN(platform::FileHandle file, platform::open_for_appending_no_follow(index));
  VELMOR_ASSIGN_OR_RETURN(const std::uint64_t size_before, platform::file_size(file));
  auto written = platform::write_all(file, line);
  if (written)
    written = platform::flush_to_disk(file);
  // A line cut short would swallow the next backup's line, leaving that backup unlisted.
  if (!written)
    ignore_failure(platform::truncate_file(file, size_before));
  auto closed = platform::close_file(std::move(file));
  if (!written)
    return written;
  return closed;
}

std::expected<std::optional<Path>, IoError> create_deck_backup(const Path& deck,
                                                               const Path& folder) {
  VELMOR_ASSIGN_OR_RETURN(const bool exists, platform::file_exists(deck));
  if (!exists)
    return std::nullopt;
  // Refuse before copying, so that no backup is left without its line.
  VELMOR_TRY(index_line(deck, deck_backup_file_name(1, deck, folder)));
  VELMOR_TRY(platform::create_folder_with_ancestors(folder));
  VELMOR_ASSIGN_OR_RETURN(std::uint64_t number, next_backup_number(folder));
  // The folder is the program's own, so the copies that a killed run left under temporary
  // names go here, whichever deck they were for.
  remove_stale_temp_files(folder, std::nullopt);
  for (int attempt = 0; attempt < kBackupNameAttempts; ++attempt, ++number) {
    const Path backup = deck_backup_file_name(number, deck, folder);
    VELMOR_ASSIGN_OR_RETURN(const bool taken, platform::entry_exists(backup));
    if (taken)
      continue;
    VELMOR_ASSIGN_OR_RETURN(const bool made, copy_then_list(deck, backup));
    if (made)
      return backup;
  }
  return std::unexpected(
      io_error(IoErrorKind::AlreadyExists, "could not allocate a deck backup file name"));
}

std::expected<DeckBackupOutcome, IoError> backup_deck_per_policy(const Path& deck,
                                                                 const Path& folder,
                                                                 DeckBackupPolicy policy) {
  if (policy == DeckBackupPolicy::None)
    return DeckBackupOutcome{};
  auto backup = create_deck_backup(deck, folder);
  if (!backup)
    return std::unexpected(backup.error());
  DeckBackupOutcome outcome{*backup, std::nullopt};
  if (policy == DeckBackupPolicy::LastOnly && outcome.backup) {
    // The new backup exists, so the deck is safe to change even when the prune fails.
    if (auto pruned = prune_deck_backups(folder); !pruned)
      outcome.prune_warning = pruned.error();
  }
  return outcome;
}

}  // namespace velmor
