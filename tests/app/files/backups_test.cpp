/*
 * Checks deck backups, their pruning and the retained copies of review databases against real
 * files in temporary folders. Table tests pin down how numbers, names and index lines are parsed
 * and built; the fixtures then run whole operations on a folder. Folder tests mostly compare the
 * returned result, the files present and the exact index text, because numbered files and index
 * lines have to agree. Failures are provoked through the file system, for example by a file size
 * limit, a stray file or temporary names that are already taken, and the checks then look at what
 * is left behind.
 */
#include "app/files/backups.hpp"
#include "app/files/backup_prune.hpp"
#include "app/files/review_db_backup.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/folder_entries.hpp"
#include "platform/process.hpp"
#include "store/store.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::folder_entries;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The indexes record canonical paths, so expected lines are built the same way. The path must
// exist, because fs::canonical throws otherwise.
std::string canonical_text(const Path& path) {
  return fs::canonical(path).native();
}

struct NumberCase {
  std::string_view name;
  std::optional<std::uint64_t> number;
};

// A number is exactly six digits followed by a dash; zero counts, and nothing has to follow the
// dash. "12345-x" has five digits and "0000001-x" seven. "+00001-x" has the right length, but its
// sign, which a lenient integer parser might take, rules it out.
constexpr NumberCase kNumbers[] = {
    {"000007-spanish.velmor-deck", 7},
    {"000000-x", 0},
    {"999999-", 999999},
    {"12345-x.velmor-deck", std::nullopt},
    {"0000001-x.velmor-deck", std::nullopt},
    {"00a001-x", std::nullopt},
    {"+00001-x", std::nullopt},
    {"000001", std::nullopt},
    {"index.txt", std::nullopt},
};

TEST(BackupNames, SixDigitsBeforeTheFirstDash) {
  for (const auto& c : kNumbers)
    EXPECT_EQ(parse_backup_number(c.name), c.number) << c.name;
}

struct IndexLineCase {
  std::string_view line;
  std::optional<BackupIndexEntry> entry;
};

// Only the first tab separates, so "000002-a\t/d/with\ttab" gives the path "/d/with\ttab". An
// empty path is still an entry, but a name without a six-digit number is not: "1-a\t/d/a" has a
// tab and yields nothing.
const IndexLineCase kIndexLines[] = {
    {"000001-a.velmor-deck\t/d/a.velmor-deck",
     BackupIndexEntry{"000001-a.velmor-deck", "/d/a.velmor-deck", 1}},
    {"000002-a\t/d/with\ttab", BackupIndexEntry{"000002-a", "/d/with\ttab", 2}},
    {"000003-a\t", BackupIndexEntry{"000003-a", "", 3}},
    {"000001-a.velmor-deck /d/a", std::nullopt},
    {"1-a\t/d/a", std::nullopt},
    {"", std::nullopt},
};

TEST(BackupIndexLines, FileNameBeforeTheFirstTabAndEverythingAfterIt) {
  for (const auto& c : kIndexLines)
    EXPECT_EQ(parse_backup_index_line(c.line), c.entry) << c.line;
}

struct FileNameCase {
  std::uint64_t number;
  std::string deck;
  std::string name;
};

// Numbers are padded to six digits but never cut, so 1234567 keeps all seven. A missing or
// non-UTF-8 stem becomes "deck", while a non-UTF-8 extension is dropped: "good.bad\xFF" gives
// "good". A leading dot belongs to the stem, and a bare trailing dot disappears.
const FileNameCase kFileNames[] = {
    {7, "/d/spanish.velmor-deck", "000007-spanish.velmor-deck"},
    {1, "/d/notes", "000001-notes"},
    {1, "/d/notes.", "000001-notes"},
    {1, "/d/.hidden", "000001-.hidden"},
    {1, "/d/bad\xFF.velmor-deck", "000001-deck.velmor-deck"},
    {1, "/d/good.bad\xFF", "000001-good"},
    {1, "/", "000001-deck"},
    {1234567, "/d/a.b.c", "1234567-a.b.c"},
};

TEST(BackupNames, StemAndExtensionOfTheDeck) {
  for (const auto& c : kFileNames) {
    EXPECT_EQ(deck_backup_file_name(c.number, c.deck, "/b").native(), "/b/" + c.name) << c.deck;
  }
}

class DeckBackups : public ::testing::Test {
 protected:
  // The name may contain folders of its own, as in "tab\tfolder/deck.velmor-deck", which is why
  // the parent folders are created here.
  Path deck(std::string_view name, std::string_view content = "deck text") {
    const Path path = dir_ / "decks" / name;
    fs::create_directories(path.parent_path());
    write_file(path, content);
    return path;
  }
  // Only names the folder and does not create it, so tests can tell whether a backup call did.
  Path backups() const { return dir_ / "backups"; }
  std::string index() const { return read_file(backups() / "index.txt"); }

  TempDir dir_;
};

TEST_F(DeckBackups, FirstBackupCreatesTheFolderAndTheIndex) {
  const Path a = deck("spanish.velmor-deck", "cards");
  const auto backup = create_deck_backup(a, backups());
  ASSERT_TRUE(backup) << backup.error().text;
  EXPECT_EQ(backup->value(), backups() / "000001-spanish.velmor-deck");
  EXPECT_EQ(read_file(backups() / "000001-spanish.velmor-deck"), "cards");
  EXPECT_EQ(index(), "000001-spanish.velmor-deck\t" + canonical_text(a) + "\n");
}

TEST_F(DeckBackups, BackupKeepsThePermissionsOfAPrivateDeck) {
  const Path a = deck("private.velmor-deck");
  fs::permissions(a, fs::perms::owner_read | fs::perms::owner_write);
  const auto backup = create_deck_backup(a, backups());
  ASSERT_TRUE(backup && *backup);
  // The mask leaves the read, write and execute bits of owner, group and others, so a copy that
  // opened a private deck to other users would fail here.
  EXPECT_EQ(fs::status(**backup).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DeckBackups, MissingDeckMakesNoBackup) {
  const auto backup = create_deck_backup(dir_ / "decks/none.velmor-deck", backups());
  // A missing deck is not an error: the call succeeds with an empty optional, and the folder is
  // not created. Callers therefore have two things to check, the outer result and the inner value.
  ASSERT_TRUE(backup);
  EXPECT_FALSE(*backup);
  EXPECT_FALSE(fs::exists(backups()));
}

// The highest number that counts is 10, so the new backup gets 11. "000010-notes.txt" counts
// although it is no deck copy. The names without six digits and a dash are ignored, and so is
// "000050-\xFF", which is not valid UTF-8.
TEST_F(DeckBackups, NextNumberFollowsEveryNumberedFile) {
  fs::create_directories(backups());
  for (const char* name : {"000003-a.velmor-deck", "000010-notes.txt", "12345-x.velmor-deck",
                           "0000001-x.velmor-deck", "000050-\xFF", "999999x-y"}) {
    write_file(backups() / name, "");
  }
  const auto backup = create_deck_backup(deck("b.velmor-deck"), backups());
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->value(), backups() / "000011-b.velmor-deck");
}

// A line feed or carriage return anywhere in the deck path would end its index line early. A tab
// matters only in the file name, which becomes part of the backup's name in front of the
// separating tab.
TEST_F(DeckBackups, PathsThatWouldBreakIndexLinesAreRefused) {
  for (const char* name : {"line\nbreak/deck.velmor-deck", "carriage\rreturn/deck.velmor-deck",
                           "tab\tin name.velmor-deck"}) {
    const Path path = deck(name);
    const auto backup = create_deck_backup(path, backups());
    ASSERT_FALSE(backup) << name;
    EXPECT_EQ(backup.error().kind, IoErrorKind::InvalidInput) << name;
    EXPECT_FALSE(fs::exists(backups() / "index.txt")) << name;
  }
  // A tab inside a folder name is fine: the deck path is all the text after the first tab.
  const Path tabbed_folder = deck("tab\tfolder/deck.velmor-deck");
  ASSERT_TRUE(create_deck_backup(tabbed_folder, backups()));
  // The final line feed is cut off first, because the parser takes a line without its ending.
  EXPECT_EQ(parse_backup_index_line(index().substr(0, index().size() - 1))->deck_path,
            canonical_text(tabbed_folder));
}

TEST_F(DeckBackups, AFileWhereTheFolderShouldBeFails) {
  write_file(backups(), "a file");
  const auto backup = create_deck_backup(deck("a.velmor-deck"), backups());
  ASSERT_FALSE(backup);
  // The folder's path is taken by a regular file, which is reported and, as the next check shows,
  // neither replaced nor emptied.
  EXPECT_EQ(backup.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(backups()), "a file");
}

TEST_F(DeckBackups, PolicyDecidesWhatIsKept) {
  const Path a = deck("a.velmor-deck");
  ASSERT_FALSE(backup_deck_per_policy(a, backups(), DeckBackupPolicy::None)->backup);
  EXPECT_FALSE(fs::exists(backups()));
  ASSERT_TRUE(backup_deck_per_policy(a, backups(), DeckBackupPolicy::Full));
  ASSERT_TRUE(backup_deck_per_policy(a, backups(), DeckBackupPolicy::Full));
  EXPECT_EQ(
      folder_entries(backups()),
      (std::vector<std::string>{"000001-a.velmor-deck", "000002-a.velmor-deck", "index.txt"}));
  write_file(a, "newest");
  const auto last_only = backup_deck_per_policy(a, backups(), DeckBackupPolicy::LastOnly);
  ASSERT_TRUE(last_only);
  // The reported path is the name the copy was made under. The prune that follows renumbers the
  // file, so here 000003 is already gone and the same content stands at 000001; a caller must not
  // expect to open the reported path under LastOnly.
  EXPECT_EQ(last_only->backup, backups() / "000003-a.velmor-deck");  // as created
  EXPECT_FALSE(last_only->prune_warning);
  EXPECT_EQ(folder_entries(backups()),
            (std::vector<std::string>{"000001-a.velmor-deck", "index.txt"}));
  EXPECT_EQ(read_file(backups() / "000001-a.velmor-deck"), "newest");
}

// The stray file still counts for numbering, so the new backup becomes 000002. The prune then
// wants to move it to 000001, finds an unlisted file there and refuses. The backup itself has
// succeeded by then, so the outcome carries a warning beside its path instead of an error.
TEST_F(DeckBackups, FailedPruneUnderLastOnlyIsAWarning) {
  const Path a = deck("a.velmor-deck");
  fs::create_directories(backups());
  write_file(backups() / "000001-a.velmor-deck", "stray, not listed");
  const auto outcome = backup_deck_per_policy(a, backups(), DeckBackupPolicy::LastOnly);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->backup, backups() / "000002-a.velmor-deck");
  ASSERT_TRUE(outcome->prune_warning);
  EXPECT_EQ(outcome->prune_warning->text, "cannot renumber backups because " +
                                              (backups() / "000001-a.velmor-deck").native() +
                                              " already exists and is not listed in index.txt");
  EXPECT_EQ(read_file(backups() / "000002-a.velmor-deck"), "deck text");
}

// Limits the size of every file this process writes, as a full disk would: a write past the
// limit stops short and the next one fails.
class ScopedFileSizeLimit {
 public:
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // the write fails with an error code that the tested code can report.
  explicit ScopedFileSizeLimit(rlim_t bytes) : previous_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. An unprivileged process cannot raise a lowered hard limit
    // again, so the destructor could not restore that one.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit is lifted before the signal's old handling returns; in the other order, an oversized
  // write in between could end the process.
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_signal_);
  }
  // A copy would restore the limit and the signal handling a second time, possibly in the middle
  // of another limit's scope.
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_signal_)(int);
};

// In the first case the 200-byte index is within 300 bytes but the 400-byte deck is not, so the
// copy fails. In the second the 5-byte deck fits, but 211 leaves 11 bytes after the index, and the
// new line needs 21 for "000001-a.velmor-deck" and its tab alone.
struct FullDiskCase {
  const char* what;
  std::size_t deck_size;
  rlim_t room;  // the largest file this process may write
};

// The index already holds 200 bytes; the deck copy or the new index line does not fit.
const FullDiskCase kFullDisks[] = {
    {"the copy of the deck is cut short", 400, 300},
    {"the index line is cut short", 5, 211},
};

TEST_F(DeckBackups, AFullDiskLeavesNoBackupAndNoBrokenIndexLine) {
  for (const auto& c : kFullDisks) {
    const TempDir dir;
    const Path a = dir / "a.velmor-deck";
    const Path folder = dir / "backups";
    write_file(a, std::string(c.deck_size, 'd'));
    fs::create_directories(folder);
    const std::string listed = std::string(199, 'x') + "\n";
    write_file(folder / "index.txt", listed);
    {
      // The limit applies to the whole process, so it is confined to this block; the backup
      // further down has to succeed without it.
      const ScopedFileSizeLimit limit(c.room);
      const auto backup = create_deck_backup(a, folder);
      ASSERT_FALSE(backup) << c.what;
      EXPECT_EQ(backup.error().text, "File too large (os error 27)") << c.what;
    }
    // In the second case up to 11 bytes of the new line may have reached the file before the write
    // failed; none of them may remain.
    EXPECT_EQ(read_file(folder / "index.txt"), listed) << c.what;
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"index.txt"}) << c.what;
    // The next backup's line stands on a line of its own.
    ASSERT_TRUE(create_deck_backup(a, folder)) << c.what;
    // The number is 000001 again, because the failed attempt left no numbered file behind.
    EXPECT_EQ(read_file(folder / "index.txt"),
              listed + "000001-a.velmor-deck\t" + canonical_text(a) + "\n")
        << c.what;
  }
}

class PruneDeckBackups : public ::testing::Test {
 protected:
  void backup_file(std::string_view name, std::string_view content) {
    fs::create_directories(folder_);
    write_file(folder_ / name, content);
  }
  // Unlike backup_file, this does not create the folder, so tests call backup_file first.
  void index(std::string_view text) { write_file(folder_ / "index.txt", text); }
  std::string index() const { return read_file(folder_ / "index.txt"); }

  TempDir dir_;
  Path folder_ = dir_ / "backups";
};

// The newest copies are b2 and a4. Deck a sorts before b, so a4 takes 000001, a name that b's
// older backup held, and b2 keeps 000002. The index mixes "\r\n" with a last line that ends in a
// bare "\r"; those carriage returns must not become part of a path, and the rewritten index has
// plain line feeds.
TEST_F(PruneDeckBackups, KeepsTheNewestPerDeckRenumberedInPathOrder) {
  backup_file("000001-b.velmor-deck", "b1");
  backup_file("000002-b.velmor-deck", "b2");
  backup_file("000003-a.velmor-deck", "a3");
  backup_file("000004-a.velmor-deck", "a4");
  index(
      "000001-b.velmor-deck\t/d/b.velmor-deck\n000002-b.velmor-deck\t/d/b.velmor-deck\n"
      "000003-a.velmor-deck\t/d/a.velmor-deck\r\n000004-a.velmor-deck\t/d/a.velmor-deck\r");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_TRUE(counts) << counts.error().text;
  // The first count is the backups removed, here b1 and a3, and the second the backups kept.
  EXPECT_EQ(*counts, (PruneCounts{2, 2}));
  EXPECT_EQ(
      folder_entries(folder_),
      (std::vector<std::string>{"000001-a.velmor-deck", "000002-b.velmor-deck", "index.txt"}));
  EXPECT_EQ(read_file(folder_ / "000001-a.velmor-deck"), "a4");
  EXPECT_EQ(read_file(folder_ / "000002-b.velmor-deck"), "b2");
  EXPECT_EQ(index(),
            "000001-a.velmor-deck\t/d/a.velmor-deck\n000002-b.velmor-deck\t/d/b.velmor-deck\n");
}

// Both files of deck a carry number 5, so the later line decides and "000005-a.old" wins. Its new
// name is built from the deck path, which is how it gets the extension ".velmor-deck". The line of
// the missing file and the one without a tab vanish from the index, and neither adds to the
// removed count.
TEST_F(PruneDeckBackups, EqualNumbersKeepTheLaterLineAndMissingFilesDisappear) {
  backup_file("000005-a.velmor-deck", "five");
  backup_file("000005-a.old", "old five");
  index(
      "000005-a.velmor-deck\t/d/a.velmor-deck\n000009-gone\t/d/gone\nno tab here\n"
      "000005-a.old\t/d/a.velmor-deck\n");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_TRUE(counts);
  EXPECT_EQ(*counts, (PruneCounts{1, 1}));
  EXPECT_EQ(read_file(folder_ / "000001-a.velmor-deck"), "old five");
  EXPECT_EQ(index(), "000001-a.velmor-deck\t/d/a.velmor-deck\n");
}

TEST_F(PruneDeckBackups, NoIndexDoesNothingAndInvalidUtf8IsAnError) {
  backup_file("000003-a.velmor-deck", "");
  // Without an index the prune cannot tell which deck a file belongs to, so it succeeds with
  // nothing removed and leaves the numbered file alone.
  EXPECT_EQ(prune_deck_backups(folder_).value(), (PruneCounts{0, 0}));
  EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"000003-a.velmor-deck"});
  index("000003-a.velmor-deck\t/d/\xFF\n");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().text, "stream did not contain valid UTF-8");
}

// An index that cannot be read must not be taken for one that is absent: the latter gives zero
// counts, the former an error, and no backup is touched.
TEST_F(PruneDeckBackups, AFolderWhereTheIndexShouldBeIsAnError) {
  backup_file("000003-a.velmor-deck", "a3");
  fs::create_directory(folder_ / "index.txt");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().text, "Is a directory (os error 21)");
  EXPECT_EQ(read_file(folder_ / "000003-a.velmor-deck"), "a3");
}

TEST_F(PruneDeckBackups, UnlistedFileAtATargetStopsBeforeAnyChange) {
  backup_file("000001-a.velmor-deck", "stray");
  backup_file("000002-a.velmor-deck", "a2");
  backup_file("000003-a.velmor-deck", "a3");
  const std::string listed =
      "000002-a.velmor-deck\t/d/a.velmor-deck\n000003-a.velmor-deck\t/d/a.velmor-deck\n";
  index(listed);
  const auto counts = prune_deck_backups(folder_);
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(counts.error().text, "cannot renumber backups because " +
                                     (folder_ / "000001-a.velmor-deck").native() +
                                     " already exists and is not listed in index.txt");
  // This is the older of the two listed backups, which a completed prune would delete. That it is
  // still here shows that the target names are checked before the first deletion.
  EXPECT_EQ(read_file(folder_ / "000002-a.velmor-deck"), "a2");
  EXPECT_EQ(read_file(folder_ / "000003-a.velmor-deck"), "a3");
  EXPECT_EQ(index(), listed);
}

TEST_F(PruneDeckBackups, LinesNeverReachOutsideTheFolder) {
  write_file(dir_ / "victim", "must survive");
  // Both names resolve to existing files, one above the folder and one below it.
  fs::create_directories(folder_ / "000001-..");
  // These folders let the listed names resolve. From "000001-..", two steps up lead out of the
  // backups folder to the victim beside it; "000001-x/victim" stays inside but one level down.
  fs::create_directories(folder_ / "000001-x");
  write_file(folder_ / "000001-x/victim", "must survive too");
  backup_file("000004-a.velmor-deck", "a4");
  index(
      "000001-../../../victim\t/d/a.velmor-deck\n000001-x/victim\t/d/a.velmor-deck\n"
      "000004-a.velmor-deck\t/d/a.velmor-deck\n");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_TRUE(counts) << counts.error().text;
  // Both bad lines carry number 1 for the same deck as a4, so accepting them would make the
  // victims older backups to delete. They are dropped instead: nothing is removed and one backup
  // is kept.
  EXPECT_EQ(*counts, (PruneCounts{0, 1}));
  EXPECT_EQ(read_file(dir_ / "victim"), "must survive");
  EXPECT_EQ(read_file(folder_ / "000001-x/victim"), "must survive too");
  EXPECT_EQ(read_file(folder_ / "000001-a.velmor-deck"), "a4");
  EXPECT_EQ(index(), "000001-a.velmor-deck\t/d/a.velmor-deck\n");
}

TEST_F(PruneDeckBackups, AFileOfARefusedLineIsNeverRenumberedOnto) {
  // The last line of 000001 names a deck path that would give a backup name with a tab, so the
  // prune does not act on that file; it must not be deleted as an older backup of the deck of
  // its first line, nor overwritten by the renumbered backup of that deck.
  backup_file("000001-a.velmor-deck", "the only copy");
  backup_file("000004-a.velmor-deck", "a4");
  const std::string listed =
      "000001-a.velmor-deck\t/d/a.velmor-deck\n000001-a.velmor-deck\t/d/x\ty.velmor-deck\n"
      "000004-a.velmor-deck\t/d/a.velmor-deck\n";
  index(listed);
  const auto counts = prune_deck_backups(folder_);
  // Backup 4 would have to move to 000001. The file there counts as not listed, so the prune stops
  // just as it does for a stray file, and both backups and the index stay as they were.
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(folder_ / "000001-a.velmor-deck"), "the only copy");
  EXPECT_EQ(read_file(folder_ / "000004-a.velmor-deck"), "a4");
  EXPECT_EQ(index(), listed);
}

// File 3 is listed for deck a and then for deck b, so it is b's. Without that rule it would be
// deleted as older than a's file 5. Both are kept: 5 becomes 000001 for a, and 3 becomes 000002
// for b.
TEST_F(PruneDeckBackups, AFileListedForTwoDecksBelongsToItsLastLine) {
  backup_file("000003-x", "listed last for b");
  backup_file("000005-x", "newest of a");
  index("000003-x\t/d/a/x\n000005-x\t/d/a/x\n000003-x\t/d/b/x\n");
  const auto counts = prune_deck_backups(folder_);
  ASSERT_TRUE(counts) << counts.error().text;
  EXPECT_EQ(*counts, (PruneCounts{0, 2}));
  EXPECT_EQ(read_file(folder_ / "000001-x"), "newest of a");
  EXPECT_EQ(read_file(folder_ / "000002-x"), "listed last for b");
  EXPECT_EQ(index(), "000001-x\t/d/a/x\n000002-x\t/d/b/x\n");
}

TEST_F(PruneDeckBackups, FailedIndexWriteUndoesTheRenumbering) {
  // Fixes the process id that goes into temporary names, so the names taken below and those
  // checked at the end are known in advance. It has to stay in force during the prune.
  const platform::ScopedProcessIdOverride pid(31);
  backup_file("000002-a.velmor-deck", "a2");
  backup_file("000007-a.velmor-deck", "a7");
  backup_file("000009-b.velmor-deck", "b9");
  const std::string listed =
      "000002-a.velmor-deck\t/d/a.velmor-deck\n000007-a.velmor-deck\t/d/a.velmor-deck\n"
      "000009-b.velmor-deck\t/d/b.velmor-deck\n";
  index(listed);
  // Every temporary name of the new index is taken, so its write fails after the moves.
  for (int n = 0; n < 1000; ++n) {
    write_file(folder_ / (".index.txt.31." + std::to_string(n) + ".tmp"), "");
  }
  const auto counts = prune_deck_backups(folder_);
  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().text, "could not allocate a temporary file name");
  // The old index still lists 000002, whose file has already been deleted. That does no lasting
  // harm, because a later prune drops lines whose file is missing.
  EXPECT_EQ(index(), listed);
  // The obsolete backup is gone; every other file is back under the name the index lists.
  EXPECT_FALSE(fs::exists(folder_ / "000002-a.velmor-deck"));
  // Had the moves not been undone, a7 would stand at 000001 and b9 at 000002, while the index
  // still named 7 and 9.
  EXPECT_EQ(read_file(folder_ / "000007-a.velmor-deck"), "a7");
  EXPECT_EQ(read_file(folder_ / "000009-b.velmor-deck"), "b9");
  EXPECT_FALSE(fs::exists(folder_ / "000001-a.velmor-deck"));
  // A backup left under a temporary name would be one that no index line leads to.
  EXPECT_FALSE(fs::exists(folder_ / ".prune-31-0.tmp"));
  EXPECT_FALSE(fs::exists(folder_ / ".prune-31-1.tmp"));
}

class ReviewDbBackups : public ::testing::Test {
 protected:
  Path database(std::string_view name) {
    const Path path = dir_ / "decks" / name;
    fs::create_directories(path.parent_path());
    write_file(path, "database");
    return path;
  }
  // Stands in for the store's copy, which writes into a file that must not exist yet.
  static DatabaseCopier copier(std::string content) {
    return [content](const Path& target) -> std::expected<void, StoreError> {
      // At a database's second backup the retained file already exists, so this error exposes a
      // backup that hands over the final name instead of a new one.
      if (fs::exists(target))
        return std::unexpected(StoreError(store_error::ConsistencyCheckFailed{"target exists"}));
      write_file(target, content);
      return {};
    };
  }
  Path folder() const { return dir_ / "backups"; }

  TempDir dir_;
};

// The name is "review-db-", sixteen hash digits, a dash, the stem and ".sqlite3". The part before
// the stem is 10 + 16 + 1 = 27 characters long, hence substr(27). The name ".sqlite3" is all stem
// and so gets the extension added, and a stem that is not UTF-8 becomes "reviews".
TEST(ReviewDbBackupName, HashesTheCanonicalPathText) {
  EXPECT_EQ(review_db_backup_file_name("/home/user/decks/deck.reviews.sqlite3"),
            "review-db-ffd09a1bbffb2d06-deck.reviews.sqlite3");
  EXPECT_EQ(review_db_backup_file_name("/home/user/decks/.sqlite3").substr(27), ".sqlite3.sqlite3");
  EXPECT_EQ(review_db_backup_file_name("/home/user/decks/\xFF.sqlite3").substr(27),
            "reviews.sqlite3");
}

// The line without a tab is dropped, and of the two lines for /aaa/a.sqlite3 the later one stays.
// Lines whose backup file is missing are kept, unlike in a deck prune. The expected order relies
// on the temporary folder's path sorting between /aaa and /zzz.
TEST_F(ReviewDbBackups, OneFilePerDatabaseReplacedAndListedInPathOrder) {
  const Path db = database("deck.reviews.sqlite3");
  const std::string text = canonical_text(db);
  const std::string name = review_db_backup_file_name(db);
  fs::create_directories(folder());
  write_file(folder() / "review-db-index.txt",
             "review-db-1-z.sqlite3\t/zzz/z.sqlite3\r\nno tab\nold\t/aaa/a.sqlite3\n"
             "review-db-2-a.sqlite3\t/aaa/a.sqlite3\r");
  const std::string listed = "review-db-2-a.sqlite3\t/aaa/a.sqlite3\n" + name + "\t" + text +
                             "\nreview-db-1-z.sqlite3\t/zzz/z.sqlite3\n";
  ASSERT_TRUE(backup_review_database(db, folder(), copier("first")));
  EXPECT_EQ(read_file(folder() / "review-db-index.txt"), listed);
  const auto second = backup_review_database(db, folder(), copier("second"));
  ASSERT_TRUE(second) << display_text(second.error());
  EXPECT_EQ(*second, folder() / name);
  EXPECT_EQ(read_file(folder() / name), "second");
  // Replacing a database's copy also replaces its line, so a second backup leaves the index text
  // unchanged instead of adding a duplicate.
  EXPECT_EQ(read_file(folder() / "review-db-index.txt"), listed);
  EXPECT_EQ(folder_entries(folder()), (std::vector<std::string>{name, "review-db-index.txt"}));
}

TEST_F(ReviewDbBackups, CopiesTheOpenStoreIntoItsRetainedBackup) {
  const Path db = dir_ / "decks/deck.reviews.sqlite3";
  fs::create_directories(db.parent_path());
  auto store = open_review_store(db);
  ASSERT_TRUE(store) << display_text(store.error());
  ASSERT_TRUE(backup_review_database(db, folder(), *store));
  const auto second = backup_review_database(db, folder(), *store);
  ASSERT_TRUE(second) << display_text(second.error());
  EXPECT_EQ(folder_entries(folder()),
            (std::vector<std::string>{review_db_backup_file_name(db), "review-db-index.txt"}));
  // The length is given because the file header ends in a null byte, where a string built from the
  // literal alone would stop.
  EXPECT_EQ(read_file(*second).substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_TRUE(open_review_store(*second));
}

TEST_F(ReviewDbBackups, FailedCopyLeavesNoTemporaryFile) {
  const Path db = database("deck.reviews.sqlite3");
  const auto failing = [](const Path& target) -> std::expected<void, StoreError> {
    // Writes something before failing, so that there is a partial file to clean up.
    write_file(target, "partial");
    return std::unexpected(StoreError(store_error::Sqlite{sqlite::Error{10, "disk I/O error"}}));
  };
  const auto backup = backup_review_database(db, folder(), failing);
  ASSERT_FALSE(backup);
  EXPECT_EQ(backup.error().stage, ReviewDbBackupError::Stage::Copy);
  EXPECT_TRUE(std::holds_alternative<StoreError>(backup.error().cause));
  EXPECT_EQ(display_text(backup.error()), "review database error: disk I/O error");
  // The folder itself remains, but without the partial copy, a finished backup or an index: a
  // failed copy is never listed.
  EXPECT_TRUE(folder_entries(folder()).empty());
}

TEST_F(ReviewDbBackups, PathsThatWouldBreakIndexLinesAreRefused) {
  for (const char* name : {"line\nbreak/deck.reviews.sqlite3", "tab\tstem.reviews.sqlite3"}) {
    const auto backup = backup_review_database(database(name), folder(), copier("x"));
    ASSERT_FALSE(backup) << name;
    // std::get throws if the cause is a StoreError, so this also checks that the refusal is an I/O
    // error and not a failure of the copier.
    EXPECT_EQ(std::get<IoError>(backup.error().cause).kind, IoErrorKind::InvalidInput) << name;
    EXPECT_TRUE(folder_entries(folder()).empty()) << name;
  }
}

TEST_F(ReviewDbBackups, AFileWhereTheFolderShouldBeFails) {
  write_file(dir_ / "backups", "a file");
  const auto backup = backup_review_database(database("d.sqlite3"), folder(), copier("x"));
  ASSERT_FALSE(backup);
  EXPECT_EQ(std::get<IoError>(backup.error().cause).kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(dir_ / "backups"), "a file");
}

}  // namespace
}  // namespace velmor
