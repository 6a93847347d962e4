/*
 * Checks the file helpers against real files in a temporary folder: creating, copying, reading,
 * listing, renaming, and following or refusing links. Each test makes its own TempDir and sets up
 * the entries it needs, so the tests share no files. Failures are checked by error kind, at times
 * by the full system message, and some tests also confirm that a refused call left the existing
 * files as they were.
 */
#include "platform/file_system.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace velmor::platform {
namespace {

using velmor::testing::read_file;
using velmor::testing::TempDir;
using velmor::testing::write_file;

TEST(ExclusiveCreation, RefusesAnyExistingName) {
  TempDir dir;
  write_file(dir / "taken", "old");
  // The target does not exist, so a check that follows links would find this name free; creation
  // must still refuse it.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  for (const char* name : {"taken", "dangling"}) {
    const auto file = open_for_exclusive_creation(dir / name);
    ASSERT_FALSE(file) << name;
    EXPECT_EQ(file.error().kind, IoErrorKind::AlreadyExists) << name;
    EXPECT_EQ(file.error().text, "File exists (os error 17)") << name;
  }
  EXPECT_EQ(read_file(dir / "taken"), "old");
  // Nothing may have been created through the link.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(WholeWrites, WriteCopyAndReadBack) {
  TempDir dir;
  // Long enough that a transfer cut short by a partial read or write would show in the final
  // comparison.
  const std::string contents(200'000, 'x');
  {
    auto file = open_for_exclusive_creation(dir / "a");
    ASSERT_TRUE(file);
    ASSERT_TRUE(write_all(*file, contents));
    ASSERT_TRUE(flush_to_disk(*file));
    ASSERT_TRUE(close_file(std::move(*file)));
  }
  auto from = open_for_reading(dir / "a");
  auto to = open_for_exclusive_creation(dir / "b");
  ASSERT_TRUE(from && to);
  ASSERT_TRUE(copy_contents(*from, *to));
  ASSERT_TRUE(close_file(std::move(*to)));
  EXPECT_EQ(read_whole_file(dir / "b"), contents);
}

TEST(Utf8Reading, RefusesInvalidBytesAndReportsMissingFiles) {
  TempDir dir;
  write_file(dir / "bad", "ok\xFF");
  const auto bad = read_utf8_file(dir / "bad");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind, IoErrorKind::InvalidData);
  EXPECT_EQ(bad.error().text, "stream did not contain valid UTF-8");
  const auto missing = read_utf8_file(dir / "missing");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, IoErrorKind::NotFound);
  EXPECT_EQ(missing.error().text, "No such file or directory (os error 2)");
  // On Linux a folder can be opened for reading, and it is the read itself that then fails.
  const auto folder = read_utf8_file(dir.path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind, IoErrorKind::IsADirectory);
}

TEST(Folders, CreatesAncestorsAndRefusesAFileInTheWay) {
  TempDir dir;
  ASSERT_TRUE(create_folder_with_ancestors(dir / "a/b/c"));
  EXPECT_TRUE(is_folder(dir / "a/b/c"));
  EXPECT_TRUE(create_folder_with_ancestors(dir / "a/b/c"));  // existing: no error
  write_file(dir / "file", "x");
  // A file at the last name and a file in the middle of the path fail differently: in the first
  // case the name is taken, in the second it cannot be entered.
  const auto onto_file = create_folder_with_ancestors(dir / "file");
  ASSERT_FALSE(onto_file);
  EXPECT_EQ(onto_file.error().kind, IoErrorKind::AlreadyExists);
  const auto under_file = create_folder_with_ancestors(dir / "file/sub");
  ASSERT_FALSE(under_file);
  EXPECT_EQ(under_file.error().kind, IoErrorKind::NotADirectory);
}

TEST(Listing, NamesEveryEntryButDotAndDotDot) {
  TempDir dir;
  write_file(dir / "one", "");
  // A name that is not valid UTF-8 must come back byte for byte, as Linux file names are plain
  // bytes.
  write_file(dir / "two\xFF", "");
  std::filesystem::create_directory(dir / "sub");
  auto names = list_directory(dir.path());
  ASSERT_TRUE(names);
  // The system lists entries in no fixed order.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"one", "sub", "two\xFF"}));
  EXPECT_FALSE(list_directory(dir / "missing"));
}

TEST(DurableRename, ReplacesTheTargetAndFailsOntoAFolder) {
  TempDir dir;
  write_file(dir / "new", "new");
  write_file(dir / "target", "old");
  ASSERT_TRUE(rename_durably(dir / "new", dir / "target"));
  EXPECT_EQ(read_file(dir / "target"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));

  write_file(dir / "again", "again");
  std::filesystem::create_directory(dir / "folder");
  // A file cannot replace a folder, and the source must survive the failed call.
  const auto onto_folder = rename_durably(dir / "again", dir / "folder");
  ASSERT_FALSE(onto_folder);
  EXPECT_EQ(onto_folder.error().kind, IoErrorKind::IsADirectory);
  EXPECT_EQ(read_file(dir / "again"), "again");
}

TEST(DurableRename, WithoutReplacingRefusesAnyTakenName) {
  TempDir dir;
  write_file(dir / "new", "new");
  write_file(dir / "taken", "old");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  // A plain rename would replace the link itself, so the dangling name shows that a taken name is
  // detected without following it. The source is checked in each round because the next attempts
  // use it again.
  for (const char* name : {"taken", "dangling"}) {
    const auto renamed = rename_durably_without_replacing(dir / "new", dir / name);
    ASSERT_FALSE(renamed) << name;
    EXPECT_EQ(renamed.error().kind, IoErrorKind::AlreadyExists) << name;
    EXPECT_EQ(read_file(dir / "new"), "new") << name;
  }
  EXPECT_EQ(read_file(dir / "taken"), "old");
  ASSERT_TRUE(rename_durably_without_replacing(dir / "new", dir / "free"));
  EXPECT_EQ(read_file(dir / "free"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST(NoFollow, ALinkInTheLastComponentIsRefused) {
  TempDir dir;
  write_file(dir / "outside", "outside");
  std::filesystem::create_symlink(dir / "outside", dir / "link");
  const auto read = read_utf8_file_no_follow(dir / "link");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().text, "Too many levels of symbolic links (os error 40)");
  EXPECT_FALSE(open_for_appending_no_follow(dir / "link"));
  EXPECT_EQ(read_file(dir / "outside"), "outside");
  // Appending creates a missing file, which is why the read below finds it empty.
  ASSERT_TRUE(open_for_appending_no_follow(dir / "plain"));
  EXPECT_EQ(read_utf8_file_no_follow(dir / "plain").value(), "");
  EXPECT_TRUE(is_regular_file_itself(dir / "plain"));
  // The link leads to a regular file but is not one itself.
  EXPECT_FALSE(is_regular_file_itself(dir / "link"));
}

TEST(Permissions, CopiedFromAnotherFile) {
  TempDir dir;
  write_file(dir / "private", "");
  write_file(dir / "open", "");
  // Sets the source mode explicitly, so the expected 0600 does not depend on the umask.
  std::filesystem::permissions(
      dir / "private", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(copy_permissions(dir / "private", dir / "open"));
  EXPECT_EQ(std::filesystem::status(dir / "open").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Links, FinalTargetFollowsChainsAndCanonicalResolves) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  write_file(dir / "real/deck", "x");
  // A relative target counts from the folder that holds the link, not from the working directory.
  // So second leads to first, and first to real/deck inside dir.
  std::filesystem::create_symlink("real/deck", dir / "first");
  std::filesystem::create_symlink(dir / "first", dir / "second");
  std::filesystem::create_symlink("gone", dir / "dangling");
  const auto target = final_link_target(dir / "second");
  ASSERT_TRUE(target);
  EXPECT_TRUE(std::filesystem::equivalent(*target, dir / "real/deck"));
  // A target that does not exist is still reported, joined to the link's folder.
  EXPECT_EQ(final_link_target(dir / "dangling").value(), dir.path() / "gone");
  EXPECT_EQ(final_link_target(dir / "real/deck").value(), dir / "real/deck");

  // The temporary folder's own path may contain links, so the expected value starts from its
  // canonical form.
  const Path canonical_dir = std::filesystem::canonical(dir.path());
  EXPECT_EQ(canonical_or_unchanged(dir / "second"), canonical_dir / "real/deck");
  EXPECT_EQ(canonical_or_unchanged(dir / "missing/x"), dir / "missing/x");
}

TEST(Existence, DanglingLinksExistButHaveNoInformation) {
  TempDir dir;
  std::filesystem::create_symlink("gone", dir / "dangling");
  // entry_exists looks at the name itself while file_exists follows it, so the same dangling link
  // gives true and then false.
  EXPECT_TRUE(entry_exists(dir / "dangling").value());
  EXPECT_FALSE(file_exists(dir / "dangling").value());
  EXPECT_FALSE(file_information_readable(dir / "dangling"));
  EXPECT_FALSE(entry_exists(dir / "missing").value());
  write_file(dir / "file", "");
  EXPECT_TRUE(file_exists(dir / "file").value());
  // A missing name is a plain false, but a path that runs through a file is an error, so the
  // result holds no value. The last check tests for that missing value, not for a stored false.
  const auto through_file = entry_exists(dir / "file/x");
  ASSERT_FALSE(through_file);
  EXPECT_EQ(through_file.error().kind, IoErrorKind::NotADirectory);
  EXPECT_FALSE(file_exists(dir / "file/x"));
}

}  // namespace
}  // namespace velmor::platform
