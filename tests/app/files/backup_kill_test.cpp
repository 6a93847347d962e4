#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/files/backup_prune.hpp"
#include "app/files/backups.hpp"
#include "app/folder_entries.hpp"
#include "support/killed_child.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::folder_entries;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Seeded, so that a failing round can be replayed; the seed is in every failure message.
constexpr std::uint32_t kSeed = 2112;

// The index's lines: file name to the deck of its last line, as the prune reads them.
std::map<std::string, std::string> listed_decks(const Path& folder) {
  std::map<std::string, std::string> listed;
  const std::string text = read_file(folder / "index.txt");
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (const auto entry =
            parse_backup_index_line(std::string_view(text).substr(start, end - start)))
      listed[entry->file_name] = entry->deck_path;
    start = end + 1;
  }
  return listed;
}

// Every file of the folder but the index and the temporary files of an atomic index write.
std::vector<std::string> backup_files(const Path& folder) {
  std::vector<std::string> files;
  for (const std::string& name : folder_entries(folder)) {
    if (name != "index.txt" && !name.starts_with(".index.txt."))
      files.push_back(name);
  }
  return files;
}

// Many decks whose backups all share one name stem, numbered in a shuffled order, so that the
// renumbering moves nearly every kept backup onto a name another one still has.
class PruneFolder {
 public:
  static constexpr int kDecks = 60;
  static constexpr int kBackupsPerDeck = 3;

  PruneFolder(const Path& folder, std::mt19937& random) : folder_(folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<int> numbers(kDecks * kBackupsPerDeck);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::string index;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const std::string deck = "/decks/" + std::to_string(100 + i % kDecks) + "/deck.velmor-deck";
      const std::string name = deck_backup_file_name(numbers[i], "deck.velmor-deck", "").native();
      const std::string content = deck + " copy " + std::to_string(numbers[i]);
      write_file(folder / name, content);
      index += name + "\t" + deck + "\n";
      if (numbers[i] > newest_number_[deck]) {
        newest_number_[deck] = numbers[i];
        newest_[deck] = content;
      }
    }
    write_file(folder / "index.txt", index);
  }

  // Every backup file is listed for the deck it copies, and each deck's newest copy is there.
  void expect_everything_listed(const std::string& round) const {
    const auto listed = listed_decks(folder_);
    std::set<std::string> newest_found;
    for (const std::string& name : backup_files(folder_)) {
      const auto line = listed.find(name);
      ASSERT_NE(line, listed.end()) << round << ": " << name << " is not listed";
      const std::string content = read_file(folder_ / name);
      EXPECT_TRUE(content.starts_with(line->second + " copy "))
          << round << ": " << name << " is listed for " << line->second << " but holds " << content;
      if (newest_.at(line->second) == content)
        newest_found.insert(line->second);
    }
    EXPECT_EQ(newest_found.size(), newest_.size()) << round << ": newest backups lost";
  }

  // After a prune that ran to its end: one backup per deck, numbered in deck path order.
  void expect_pruned(const std::string& round) const {
    std::vector<std::string> expected_files;
    std::map<std::string, std::string> expected_listing;
    int number = 1;
    for (const auto& [deck, content] : newest_) {
      const std::string name = deck_backup_file_name(number++, "deck.velmor-deck", "").native();
      expected_files.push_back(name);
      expected_listing[name] = deck;
      EXPECT_EQ(read_file(folder_ / name), content) << round;
    }
    std::vector<std::string> entries = expected_files;
    entries.push_back("index.txt");
    EXPECT_EQ(folder_entries(folder_), entries) << round;
    EXPECT_EQ(listed_decks(folder_), expected_listing) << round;
  }

 private:
  Path folder_;
  std::map<std::string, int> newest_number_;
  std::map<std::string, std::string> newest_;  // deck path to its newest copy's content
};

TEST(PruneKilled, EveryBackupStaysListedAndTheNextPruneFinishes) {
  const TempDir dir;
  const Path folder = dir / "backups";
  std::mt19937 random(kSeed);
  const auto prune = [&] { return prune_deck_backups(folder) ? 0 : 1; };
  PruneFolder timing(folder, random);
  const auto duration = testing::time_in_child(prune);
  timing.expect_pruned("untouched prune");

  int killed = 0;
  for (int round = 0; round < 16; ++round) {
    const std::string label = "seed " + std::to_string(kSeed) + " round " + std::to_string(round);
    const PruneFolder backups(folder, random);
    // Within the first three quarters of the time a whole prune took, as other tests running at
    // the same time may make this one faster or slower.
    const auto pause = std::chrono::microseconds(random() % (duration.count() * 3 / 4 + 1));
    const auto end = testing::run_child_and_kill(prune, pause);
    ASSERT_TRUE(end.killed || end.exit_code == 0) << label;
    killed += end.killed ? 1 : 0;
    backups.expect_everything_listed(label);
    const auto counts = prune_deck_backups(folder);
    ASSERT_TRUE(counts) << label << ": " << counts.error().text;
    backups.expect_pruned(label);
  }
  EXPECT_GE(killed, 4) << "too few kills landed inside the prune";
}

// Decks large enough that a kill often lands inside the copy.
std::vector<Path> big_decks(const TempDir& dir) {
  std::vector<Path> decks;
  for (const char* name : {"verbs", "nouns", "numbers"}) {
    decks.push_back(dir / "decks" / (std::string(name) + ".velmor-deck"));
    fs::create_directories(decks.back().parent_path());
    write_file(decks.back(), std::string(name) + "\n" + std::string(1 << 21, name[0]));
  }
  return decks;
}

TEST(DeckBackupKilled, NoUnlistedOrPartialBackupIsLeftAndPrunesGoOn) {
  const TempDir dir;
  const Path folder = dir / "backups";
  const std::vector<Path> decks = big_decks(dir);
  std::map<std::string, std::string> content_of;  // canonical deck path to its content
  for (const Path& deck : decks)
    content_of[fs::canonical(deck).native()] = read_file(deck);
  std::mt19937 random(kSeed);
  const auto one_backup = [&] { return create_deck_backup(decks[0], folder) ? 0 : 1; };
  const auto duration = testing::time_in_child(one_backup);
  const auto keep_backing_up = [&] {
    for (std::size_t i = 0;; ++i) {
      if (!create_deck_backup(decks[i % decks.size()], folder))
        return 1;
    }
  };

  for (int round = 0; round < 16; ++round) {
    const std::string label = "seed " + std::to_string(kSeed) + " round " + std::to_string(round);
    const auto pause = std::chrono::microseconds(random() % (3 * duration.count() + 1));
    const auto end = testing::run_child_and_kill(keep_backing_up, pause);
    ASSERT_TRUE(end.killed) << label << ": the child ended with " << end.exit_code;
    const auto listed = listed_decks(folder);
    std::set<std::string> decks_backed_up;
    for (const std::string& name : folder_entries(folder)) {
      if (name == "index.txt" || name.starts_with("."))
        continue;
      const auto line = listed.find(name);
      ASSERT_NE(line, listed.end()) << label << ": " << name << " is not listed";
      EXPECT_EQ(read_file(folder / name), content_of.at(line->second))
          << label << ": " << name << " is not a whole copy";
      decks_backed_up.insert(line->second);
    }
    const auto counts = prune_deck_backups(folder);
    ASSERT_TRUE(counts) << label << ": " << counts.error().text;
    EXPECT_EQ(counts->kept, decks_backed_up.size()) << label;
  }
  // The next backup clears what the killed copies left under temporary names.
  ASSERT_TRUE(create_deck_backup(decks[1], folder));
  for (const std::string& name : folder_entries(folder))
    EXPECT_FALSE(name.starts_with(".")) << name << " was left behind";
}

}  // namespace
}  // namespace velmor
