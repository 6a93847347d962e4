/*
 * Exercises the file helpers against real temporary folders: resolving paths beside the
 * executable, picking temporary names, atomic writes, replacement and exclusive creation. An
 * atomic write goes through a temporary sibling whose name holds the target name, a process id and
 * a counter, so tests that predict such names pin the process id first. Outcomes are checked
 * through the returned value or error, and often through the folder listing as well, which reveals
 * a temporary file left behind.
 */
#include "app/files/file_ops.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/folder_entries.hpp"
#include "platform/process.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::folder_entries;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(ResolveBesideExecutable, JoinsRelativePathsToTheExecutablesFolder) {
  {
    // The inner block ends this override before the one without a folder is set up, so the two
    // never overlap.
    const platform::ScopedExecutableFolderOverride folder(Path("/opt/velmor"));
    EXPECT_EQ(resolve_beside_executable("velmor.ini").native(), "/opt/velmor/velmor.ini");
    EXPECT_EQ(resolve_beside_executable("decks/deck.velmor-deck").native(),
              "/opt/velmor/decks/deck.velmor-deck");
    // An absolute path comes back unchanged instead of being joined to the folder.
    EXPECT_EQ(resolve_beside_executable("/home/u/velmor.ini").native(), "/home/u/velmor.ini");
  }
  // With no known executable folder, a relative path resolves against the current folder.
  const platform::ScopedExecutableFolderOverride unknown(std::nullopt);
  EXPECT_EQ(resolve_beside_executable("backups").native(), "./backups");
}

TEST(TempFileBeside, SkipsTakenCountersAndFallsBackForNonUnicodeNames) {
  TempDir dir;
  const platform::ScopedProcessIdOverride pid(4120);
  // The call only picks a free name and creates nothing, which the single entry in the final
  // listing confirms. Counter 1 comes up below only because a file is written under counter 0.
  EXPECT_EQ(temp_file_beside(dir / "velmor.ini").value(), dir / ".velmor.ini.4120.0.tmp");
  write_file(dir / ".velmor.ini.4120.0.tmp", "someone else's");
  EXPECT_EQ(temp_file_beside(dir / "velmor.ini").value(), dir / ".velmor.ini.4120.1.tmp");
  // The byte 0xFF never occurs in UTF-8, so a fixed stem stands in for the target's name. That
  // stem has no file yet, so its counter starts at 0.
  EXPECT_EQ(temp_file_beside(dir / "deck\xFF.velmor-deck").value(),
            dir / ".velmor-file.4120.0.tmp");
  // A bare file name has no parent, so the sibling is placed in the current folder.
  EXPECT_EQ(temp_file_beside(Path("velmor.ini")).value().native(), "./.velmor.ini.4120.0.tmp");
  EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{".velmor.ini.4120.0.tmp"});
  EXPECT_EQ(read_file(dir / ".velmor.ini.4120.0.tmp"), "someone else's");
}

TEST(WriteFileAtomically, CreatesMissingFoldersAndReplacesContent) {
  TempDir dir;
  const Path target = dir / "a/b/velmor.ini";
  ASSERT_TRUE(write_file_atomically(target, "first"));
  EXPECT_EQ(read_file(target), "first");
  // Empty content is still a real write: it must leave an empty file, not keep "first".
  ASSERT_TRUE(write_file_atomically(target, ""));
  EXPECT_EQ(read_file(target), "");
  EXPECT_EQ(folder_entries(dir / "a/b"), std::vector<std::string>{"velmor.ini"});
}

TEST(WriteFileAtomically, FailsWhenEveryTemporaryNameIsTaken) {
  TempDir dir;
  const platform::ScopedProcessIdOverride pid(77);
  write_file(dir / "velmor.ini", "kept");
  // Occupies counters 0 to 999 under the writer's own process id. The write must then give up with
  // an error and leave the target alone, not reuse a taken name.
  for (int n = 0; n < 1000; ++n)
    write_file(dir / (".velmor.ini.77." + std::to_string(n) + ".tmp"), "");
  const auto written = write_file_atomically(dir / "velmor.ini", "new");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(written.error().text, "could not allocate a temporary file name");
  EXPECT_EQ(read_file(dir / "velmor.ini"), "kept");
}

// One write that must fail. The 250-byte name passes a 255-byte limit itself, but its temporary
// name adds at least nine bytes (four dots, one digit each for process and counter, and "tmp"),
// giving 259.
struct ForcedFailureCase {
  const char* what;
  std::string target;  // relative to the test folder
  IoErrorKind kind;
};

// Failures that can be forced even when the tests run as root.
const ForcedFailureCase kForcedFailures[] = {
    {"a folder where the file should be", "folder", IoErrorKind::IsADirectory},
    {"a file where a folder should be", "file/velmor.ini", IoErrorKind::NotADirectory},
    {"a file where an ancestor folder should be", "file/sub/velmor.ini",
     IoErrorKind::NotADirectory},
    {"a name longer than 255 bytes", std::string(256, 'n'), IoErrorKind::InvalidFilename},
    // The target name fits, but its temporary sibling does not.
    {"a name whose temporary name is too long", std::string(250, 'n'),
     IoErrorKind::InvalidFilename},
};

TEST(WriteFileAtomically, ForcedFailuresLeaveEverythingAsItWas) {
  for (const auto& c : kForcedFailures) {
    // A fresh folder for each case keeps one case's leftovers out of the next one's listing.
    TempDir dir;
    fs::create_directory(dir / "folder");
    write_file(dir / "folder/inside", "inside");
    write_file(dir / "file", "file");
    const auto before = folder_entries(dir.path());
    const auto written = write_file_atomically(dir / c.target, "new");
    ASSERT_FALSE(written) << c.what;
    EXPECT_EQ(written.error().kind, c.kind) << c.what << ": " << written.error().text;
    // These failures must quote a system error number, unlike running out of temporary names,
    // whose exact text has none.
    EXPECT_NE(written.error().text.find("(os error "), std::string::npos) << c.what;
    EXPECT_EQ(folder_entries(dir.path()), before) << c.what;
    EXPECT_EQ(read_file(dir / "file"), "file") << c.what;
    EXPECT_EQ(folder_entries(dir / "folder"), std::vector<std::string>{"inside"}) << c.what;
  }
}

TEST(WriteFileAtomically, KeepsPermissionBitsOfTheReplacedFile) {
  TempDir dir;
  const Path target = dir / "private.velmor-deck";
  write_file(target, "old");
  // Owner-only access differs from what a new file gets under a common umask such as 022, so
  // finding it afterwards shows the bits were carried over.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(write_file_atomically(target, "new"));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteFileAtomically, ReplacesTheFileALinkPointsTo) {
  TempDir dir;
  fs::create_directory(dir / "real");
  write_file(dir / "real/deck.velmor-deck", "old");
  // Relative link targets resolve from the folder holding the link, so both point into "real"
  // whatever the working directory is.
  fs::create_symlink("real/deck.velmor-deck", dir / "linked.velmor-deck");
  fs::create_symlink("real/new.velmor-deck", dir / "dangling.velmor-deck");
  ASSERT_TRUE(write_file_atomically(dir / "linked.velmor-deck", "new"));
  ASSERT_TRUE(write_file_atomically(dir / "dangling.velmor-deck", "created"));
  // Renaming a temporary file onto the link path would turn the link into a regular file, so the
  // write has to resolve the link first, even when its target does not exist yet.
  EXPECT_TRUE(fs::is_symlink(dir / "linked.velmor-deck"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.velmor-deck"));
  EXPECT_EQ(read_file(dir / "real/deck.velmor-deck"), "new");
  EXPECT_EQ(read_file(dir / "real/new.velmor-deck"), "created");
  EXPECT_EQ(folder_entries(dir / "real"),
            (std::vector<std::string>{"deck.velmor-deck", "new.velmor-deck"}));
}

TEST(ReplaceFile, MovesOverTheTargetWithItsPermissions) {
  TempDir dir;
  write_file(dir / "source", "new");
  write_file(dir / "target", "old");
  // Only the target is restricted, so the final check proves that its bits win over those of the
  // source.
  fs::permissions(dir / "target", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(replace_file(dir / "source", dir / "target"));
  EXPECT_EQ(read_file(dir / "target"), "new");
  EXPECT_EQ(fs::status(dir / "target").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(replace_file(dir / "source", dir / "target"));  // the source is gone
}

TEST(CreateNewFileWith, CreatesOnlyAbsentFiles) {
  TempDir dir;
  // The "decks" folder does not exist yet, so creation has to make the parent too.
  ASSERT_TRUE(create_new_file_with(dir / "decks/deck.velmor-deck", "deck_version=2\n:::\n"));
  EXPECT_EQ(read_file(dir / "decks/deck.velmor-deck"), "deck_version=2\n:::\n");
  const auto again = create_new_file_with(dir / "decks/deck.velmor-deck", "other");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(read_file(dir / "decks/deck.velmor-deck"), "deck_version=2\n:::\n");
  const auto too_long = create_new_file_with(dir / std::string(256, 'x'), "x");
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().kind, IoErrorKind::InvalidFilename);
}

}  // namespace
}  // namespace velmor
