#include "app/files/backup_prune.hpp"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/files/backup_index.hpp"
#include "app/files/backups.hpp"
#include "app/files/file_ops.hpp"
#include "app/files/stale_temp_files.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"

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

// The names a kept backup has during the renumbering. A backup that moves goes first to a
// parking name numbered above every file of the folder and then to its target, so that no kept
// backup overwrites another.
struct KeptNames {
  std::string current;
  std::string parking;
  std::string target;

  bool moves() const { return current != target; }
};

std::string listed_name(const Path& path) {
  const std::optional<std::string> name = path_file_name(path);
  return name && is_valid_utf8(*name) ? *name : std::string("unknown-backup");
}

// The number above every numbered file of the folder and every renumbering target.
std::expected<std::uint64_t, IoError> first_parking_number(const Path& folder,
                                                           std::size_t kept_count) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::string> names, platform::list_directory(folder));
  std::uint64_t highest = kept_count;
  for (const std::string& name : names)
    highest = std::max(highest, parse_backup_number(name).value_or(0));
  return highest + 1;
}

std::expected<std::vector<KeptNames>, IoError> plan_names(const Path& folder,
                                                          const PrunePlan& plan) {
  VELMOR_ASSIGN_OR_RETURN(std::uint64_t parking, first_parking_number(folder, plan.kept.size()));
  std::vector<KeptNames> names;
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    const BackupIndexEntry& entry = plan.kept[i];
    KeptNames kept{entry.file_name, "", listed_name(renumbered_path(folder, i, entry))};
    if (kept.moves())
      kept.parking = listed_name(deck_backup_file_name(parking++, entry.deck_path, folder));
    names.push_back(std::move(kept));
  }
  return names;
}

// One move of every moving backup, from one of its names to the next.
struct Step {
  std::string KeptNames::*from;
  std::string KeptNames::*to;
};

constexpr Step kToParking{&KeptNames::current, &KeptNames::parking};
constexpr Step kToTarget{&KeptNames::parking, &KeptNames::target};

// The index with each moving backup listed under the given names: while it moves from one to
// the other the index lists both, so that it is listed whichever name it has when the process
// dies, and the next prune drops the line of the name that does not exist.
std::string index_text(const PrunePlan& plan, const std::vector<KeptNames>& names,
                       std::initializer_list<std::string KeptNames::*> members) {
  std::string text;
  for (std::size_t i = 0; i < plan.kept.size(); ++i) {
    for (std::string KeptNames::*member : members) {
      const std::string& name = names[i].moves() ? names[i].*member : names[i].current;
      text += name + "\t" + plan.kept[i].deck_path + "\n";
      if (!names[i].moves())
        break;
    }
  }
  return text;
}

// Moves every moving backup one step; on a failure the moves of this step are undone.
std::expected<void, IoError> move_step(const Path& folder, const std::vector<KeptNames>& names,
                                       Step step) {
  std::vector<const KeptNames*> moved;
  for (const KeptNames& kept : names) {
    if (!kept.moves())
      continue;
    auto renamed = platform::rename_durably(join_path(folder, kept.*step.from),
                                            join_path(folder, kept.*step.to));
    if (!renamed) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        ignore_failure(platform::rename_durably(join_path(folder, (*it)->*step.to),
                                                join_path(folder, (*it)->*step.from)));
      }
      return renamed;
    }
    moved.push_back(&kept);
  }
  return {};
}

// Renumbers the kept backups. Before every step the index lists each backup under every name
// it can have until the next index write, so that a kill at any moment leaves every backup
// listed. A failure puts the files back under their old names and the old index back, going
// backwards through the same listings.
class Renumbering {
 public:
  Renumbering(const Path& folder, const PrunePlan& plan, std::vector<KeptNames> names,
              std::string old_index)
      : folder_(folder),
        index_(join_path(folder, backup_index::kDeckIndexName)),
        plan_(plan),
        names_(std::move(names)),
        old_index_(std::move(old_index)) {}

  std::expected<void, IoError> run() {
    if (std::ranges::none_of(names_, &KeptNames::moves))
      return list({&KeptNames::target});
    VELMOR_TRY(list({&KeptNames::current, &KeptNames::parking}));
    if (auto parked = move_step(folder_, names_, kToParking); !parked)
      return restore_old_index(parked.error());
    if (auto listed = list({&KeptNames::parking, &KeptNames::target}); !listed)
      return unpark(listed.error());
    if (auto placed = move_step(folder_, names_, kToTarget); !placed)
      return back_from_parking(placed.error());
    if (auto listed = list({&KeptNames::target}); !listed) {
      if (auto back = move_step(folder_, names_, Step{kToTarget.to, kToTarget.from}); !back)
        return std::unexpected(listed.error());
      return back_from_parking(listed.error());
    }
    return {};
  }

 private:
  std::expected<void, IoError> list(std::initializer_list<std::string KeptNames::*> members) {
    return write_own_file_atomically(index_, index_text(plan_, names_, members));
  }

  // Every backup stands under its parking name, listed under it and its target.
  std::unexpected<IoError> back_from_parking(IoError error) {
    if (!list({&KeptNames::current, &KeptNames::parking}))
      return std::unexpected(std::move(error));
    return unpark(std::move(error));
  }

  // Every backup stands under its parking name, listed under it and its old name.
  std::unexpected<IoError> unpark(IoError error) {
    if (!move_step(folder_, names_, Step{kToParking.to, kToParking.from}))
      return std::unexpected(std::move(error));
    return restore_old_index(std::move(error));
  }

  std::unexpected<IoError> restore_old_index(IoError error) {
    ignore_failure(write_own_file_atomically(index_, old_index_));
    return std::unexpected(std::move(error));
  }

  Path folder_;
  Path index_;
  const PrunePlan& plan_;
  std::vector<KeptNames> names_;
  std::string old_index_;
};

}  // namespace

std::expected<PruneCounts, IoError> prune_deck_backups(const Path& folder) {
  const Path index = join_path(folder, backup_index::kDeckIndexName);
  // A link in the index's place is refused: the prune rewrites the index, and must never write
  // outside the folder.
  auto text = platform::read_utf8_file_no_follow(index);
  if (!text) {
    if (text.error().kind == IoErrorKind::NotFound)
      return PruneCounts{};
    return std::unexpected(text.error());
  }
  remove_stale_temp_files(folder, std::nullopt);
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
  auto names = plan_names(folder, *plan);
  if (!names)
    return std::unexpected(names.error());
  Renumbering renumbering(folder, *plan, std::move(*names), std::move(*text));
  if (auto renumbered = renumbering.run(); !renumbered)
    return std::unexpected(renumbered.error());
  return PruneCounts{*removed, plan->kept.size()};
}

}  // namespace velmor
