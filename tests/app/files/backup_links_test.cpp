/*
 * Puts a symbolic link where a backup index belongs and checks that the file behind the link keeps
 * its bytes. The table test builds a new LinkedIndex for each case, runs one operation on it, then
 * compares the outcome, the canary and the folder's listing. The deck index must make the
 * operation fail, while the database index is replaced by a real file, whose text the second test
 * examines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/files/backup_prune.hpp"
#include "app/files/backups.hpp"
#include "app/files/review_db_backup.hpp"
#include "app/folder_entries.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::folder_entries;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The line parses and names a backup that the folder lacks, so a prune that followed the link
// would have a line to drop and these bytes would change.
constexpr std::string_view kCanary = "000001-a.velmor-deck\t/elsewhere/a.velmor-deck\n";

// A backups folder whose index file is a link to a canary file outside it.
struct LinkedIndex {
  explicit LinkedIndex(std::string_view index_name) {
    fs::create_directories(folder);
    write_file(canary, kCanary);
    fs::create_symlink(canary, folder / index_name);
    write_file(deck, "deck text");
    write_file(database, "database");
  }

  // Must stay the first member: the initialisers below read it, and members are initialised in
  // declaration order, before the constructor's body runs.
  TempDir dir;
  Path folder = dir / "backups";
  Path canary = dir / "canary.txt";
  Path deck = dir / "a.velmor-deck";
  Path database = dir / "a.reviews.sqlite3";
};

DatabaseCopier writing(std::string content) {
  return [content](const Path& target) -> std::expected<void, StoreError> {
    write_file(target, content);
    return {};
  };
}

std::vector<std::string> only_the_index(const LinkedIndex&) {
  return {"index.txt"};
}

TEST(BackupIndexLinks, NothingOutsideTheFolderIsWritten) {
  const struct {
    const char* what;
    std::string_view index_name;
    std::function<bool(const LinkedIndex&)> run;  // whether the operation succeeded
    bool succeeds;
    // A function instead of a list, because the database case derives a file name from the
    // fixture's own path, known only once the fixture is built.
    std::function<std::vector<std::string>(const LinkedIndex&)> entries;  // the folder afterwards
  } cases[] = {
      {"a deck backup refuses to append through the link", "index.txt",
       [](const LinkedIndex& f) { return create_deck_backup(f.deck, f.folder).has_value(); }, false,
       only_the_index},
      {"a prune refuses to rewrite through the link", "index.txt",
       [](const LinkedIndex& f) { return prune_deck_backups(f.folder).has_value(); }, false,
       only_the_index},
      {"a database backup replaces the link with its own index", "review-db-index.txt",
       [](const LinkedIndex& f) {
         return backup_review_database(f.database, f.folder, writing("copy")).has_value();
       },
       true,
       [](const LinkedIndex& f) {
         return std::vector<std::string>{review_db_backup_file_name(f.database),
                                         "review-db-index.txt"};
       }},
  };
  for (const auto& c : cases) {
    const LinkedIndex fixture(c.index_name);
    EXPECT_EQ(c.run(fixture), c.succeeds) << c.what;
    // Read by its own path, not through the folder, so the check also works once the link has been
    // replaced.
    EXPECT_EQ(read_file(fixture.canary), kCanary) << c.what;
    EXPECT_EQ(folder_entries(fixture.folder), c.entries(fixture)) << c.what;
  }
}

TEST(BackupIndexLinks, TheReplacedDatabaseIndexListsOnlyThisDatabase) {
  const LinkedIndex fixture("review-db-index.txt");
  const auto backup = backup_review_database(fixture.database, fixture.folder, writing("copy"));
  ASSERT_TRUE(backup.has_value());
  const Path index = fixture.folder / "review-db-index.txt";
  EXPECT_FALSE(fs::is_symlink(index));
  // The whole file is one line, so nothing of the canary's text was carried over into the new
  // index.
  EXPECT_EQ(read_file(index), review_db_backup_file_name(fixture.database) + "\t" +
                                  fs::canonical(fixture.database).native() + "\n");
}

}  // namespace
}  // namespace velmor
