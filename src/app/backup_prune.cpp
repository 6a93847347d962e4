#include "app/backup_prune.hpp"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/backup_index.hpp"
#include "app/backups.hpp"
#include "app/file_ops.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"

namespace velmor {
namespace {

struct IndexContents {
  std::vector<BackupIndexEntry> entries;  // the lines a prune may act on, in file order
  // The file names of those lines: a renumbered backup may take such a name, because its file
  // is either moved away or deleted first (or is missing). The file of a refused line is
  // neither, so its name counts as unlisted.
  std::set<std::string> listed_names;
};

// A line may act only on a file inside the folder, and the deck's name must give a backup name
// that a new index line can carry.
bool is_safe_entry(const BackupIndexEntry& entry) {
  const std::string target = deck_backup_file_name(1, entry.deck_path, "").native();
  return backup_index::is_plain_file_name(entry.file_name) &&
         backup_index::is_plain_file_name(target);
}

IndexContents read_index_lines(std::string_view text) {
  IndexContents contents;
  std::map<std::string, std::size_t> last_line_of_name;
  std::vector<BackupIndexEntry> parsed;
  for (const std::string_view line : backup_index::index_lines(text)) {
    auto entry = parse_backup_index_line(line);
    if (!entry)
      continue;
    last_line_of_name[entry->file_name] = parsed.size();
    parsed.push_back(std::move(*entry));
  }
  // A file listed for two decks belongs to the deck of its last line only, and is left alone
  // when that line is refused.
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (last_line_of_name[parsed[i].file_name] != i || !is_safe_entry(parsed[i]))
      continue;
    contents.listed_names.insert(parsed[i].file_name);
    contents.entries.push_back(std::move(parsed[i]));
  }
  return contents;
}

struct PrunePlan {
  std::vector<BackupIndexEntry> kept;  // in deck path order; the k-th gets number k
  std::vector<BackupIndexEntry> obsolete;
};

[[nodiscard]] std::expected<PrunePlan, IoError> plan_prune(const Path& folder,
                                                           std::vector<BackupIndexEntry> entries) {
  std::map<std::string, BackupIndexEntry> newest_by_deck;  // byte order of the path text
  PrunePlan plan;
  for (BackupIndexEntry& entry : entries) {
    auto exists = platform::entry_exists(join_path(folder, entry.file_name));
    if (!exists)
      return std::unexpected(exists.error());
    if (!*exists)
      continue;
    auto [slot, inserted] = newest_by_deck.try_emplace(entry.deck_path, entry);
    if (inserted)
      continue;
    if (slot->second.number > entry.number) {
      plan.obsolete.push_back(std::move(entry));
    } else {
      plan.obsolete.push_back(std::exchange(slot->second, std::move(entry)));
    }
  }
  for (auto& [deck_path, entry] : newest_by_deck)
    plan.kept.push_back(std::move(entry));
  return plan;
}

Path renumbered_path(const Path& folder, std::size_t position, const BackupIndexEntry& entry) {
  return deck_backup_file_name(position + 1, entry.deck_path, folder);
}

// Renumbering must never overwrite a file that the index does not know.
[[nodiscard]] std::expected<void, IoError> check_targets(
    const Path& folder, const PrunePlan& plan, const std::set<std::string>& listed_names) {
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    const Path target = renumbered_path(folder, i, plan.kept[i]);
    if (paths_equal(target, join_path(folder, plan.kept[i].file_name)))
      continue;
    auto exists = platform::entry_exists(target);
    if (!exists)
      return std::unexpected(exists.error());
    if (*exists && !listed_names.contains(*path_file_name(target))) {
      return std::unexpected(io_error(IoErrorKind::AlreadyExists,
                                      "cannot renumber backups because " +
                                          path_display_text(target) +
                                          " already exists and is not listed in index.txt"));
    }
  }
  return {};
}

[[nodiscard]] std::expected<std::size_t, IoError> delete_obsolete(const Path& folder,
                                                                  const PrunePlan& plan) {
  std::size_t removed = 0;
  for (const BackupIndexEntry& entry : plan.obsolete) {
    const Path file = join_path(folder, entry.file_name);
    auto exists = platform::entry_exists(file);
    if (!exists)
      return std::unexpected(exists.error());
    if (!*exists)
      continue;
    VELMOR_TRY(platform::delete_file(file));
    ++removed;
  }
  return removed;
}

// The renames done so far, so that a failure can put every file back under the name that the
// old index lists.
class MoveLog {
 public:
  std::expected<void, IoError> move(const Path& from, const Path& to) {
    auto moved = platform::rename_durably(from, to);
    if (moved)
      done_.emplace_back(from, to);
    return moved;
  }

  void undo() {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      // Undoing after a failure that is already being reported: a file that cannot go back
      // keeps its temporary name, and the remaining ones are still put back.
      ignore_failure(platform::rename_durably(it->second, it->first));
    }
    done_.clear();
  }

 private:
  std::vector<std::pair<Path, Path>> done_;
};

// Two steps through temporary names, so that no kept backup overwrites another.
[[nodiscard]] std::expected<void, IoError> move_kept(const Path& folder, const PrunePlan& plan,
                                                     MoveLog& log) {
  const std::string process_id = std::to_string(platform::current_process_id());
  std::vector<Path> temporary;
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    temporary.push_back(
        join_path(folder, ".prune-" + process_id + "-" + std::to_string(i) + ".tmp"));
    auto moved = log.move(join_path(folder, plan.kept[i].file_name), temporary.back());
    if (!moved)
      return moved;
  }
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    auto moved = log.move(temporary[i], renumbered_path(folder, i, plan.kept[i]));
    if (!moved)
      return moved;
  }
  return {};
}

std::string renumbered_index_text(const Path& folder, const PrunePlan& plan) {
  std::string text;
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    const std::optional<std::string> name =
        path_file_name(renumbered_path(folder, i, plan.kept[i]));
    text += name && is_valid_utf8(*name) ? *name : std::string("unknown-backup");
    text += "\t" + plan.kept[i].deck_path + "\n";
  }
  return text;
}

}  // namespace

std::expected<PruneCounts, IoError> prune_deck_backups(const Path& folder) {
  const Path index = join_path(folder, backup_index::kDeckIndexName);
  auto text = platform::read_utf8_file(index);
  if (!text) {
    if (text.error().kind == IoErrorKind::NotFound)
      return PruneCounts{};
    return std::unexpected(text.error());
  }
  IndexContents contents = read_index_lines(*text);
  auto plan = plan_prune(folder, std::move(contents.entries));
  if (!plan)
    return std::unexpected(plan.error());
  VELMOR_TRY(check_targets(folder, *plan, contents.listed_names));
  // Deleting first frees the names of obsolete backups for the renumbering; a failure here
  // leaves every remaining file listed under its name.
  auto removed = delete_obsolete(folder, *plan);
  if (!removed)
    return std::unexpected(removed.error());
  MoveLog log;
  auto finished = move_kept(folder, *plan, log);
  if (finished)
    finished = write_file_atomically(index, renumbered_index_text(folder, *plan));
  if (!finished) {
    log.undo();
    return std::unexpected(finished.error());
  }
  return PruneCounts{*removed, plan->kept.size()};
}

}  // namespace velmor
