/*
 * Tests where a user's private folder lies, how it is created or refused, and how files are
 * written into it. The folder tests override environment variables to fix the path, then either
 * let the folder be created in a fresh temporary directory or prepare an unacceptable one and
 * expect an error. The file tests write through write_private_file and then look at the contents,
 * the mode and what else is left in the directory.
 */
#include "platform/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/environment.hpp"
#include "support/temp_dir.hpp"

namespace velmor::platform {
namespace {

namespace fs = std::filesystem;

// lstat looks at the path itself, so a symbolic link would report its own mode, not its target's.
// The mask drops the file type, which lets the result be compared directly with 0700 or 0600.
mode_t mode_of(const Path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(PrivateFolder, PathFromTheRuntimeFolderElseTheTemporaryFolder) {
  {
    const ScopedEnvironmentOverride runtime("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(private_folder_path(), Path("/run/user/1234/velmor"));
  }
  // An empty XDG_RUNTIME_DIR counts as unset, so the path falls back to TMPDIR. The user id in the
  // name keeps users of a shared folder apart: user 1000 gets /var/tmp/velmor-1000.
  const ScopedEnvironmentOverride runtime("XDG_RUNTIME_DIR", "");
  const ScopedEnvironmentOverride temp("TMPDIR", "/var/tmp");
  EXPECT_EQ(private_folder_path(), Path("/var/tmp/velmor-" + std::to_string(::getuid())));
}

TEST(PrivateFolder, CreatedForTheUserAlone) {
  const testing::TempDir dir;
  const Path folder = dir / "velmor";
  const auto made = ensure_private_folder(folder);
  ASSERT_TRUE(made) << made.error().text;
  EXPECT_EQ(*made, folder);
  EXPECT_EQ(mode_of(folder), 0700U);
  EXPECT_TRUE(ensure_private_folder(folder)) << "an existing private folder is used again";
}

struct RefusedCase {
  const char* name;
  std::function<void(const Path& folder, const Path& elsewhere)> prepare;
  uid_t owner_offset;  // the folder is judged for another user when not 0
};

TEST(PrivateFolder, RefusedWhenAnotherCouldReachIt) {
  const RefusedCase cases[] = {
      {"a link to a folder",
       [](const Path& folder, const Path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       },
       0},
      {"open to the group",
       [](const Path& folder, const Path&) {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0750);
       },
       0},
      {"open to others",
       [](const Path& folder, const Path&) {
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0701);
       },
       0},
      {"another user's", [](const Path& folder, const Path&) { fs::create_directory(folder); }, 1},
      {"a plain file",
       [](const Path& folder, const Path&) { testing::write_file(folder, "planted"); }, 0},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir dir;
    // The link's target is itself a 0700 folder of this user, so in that case only the link can be
    // the ground for refusal.
    const testing::TempDir elsewhere;
    ::chmod(elsewhere.path().c_str(), 0700);
    const Path folder = dir / "velmor";
    c.prepare(folder, elsewhere.path());
    // The offset changes the expected owner instead of the real one, which would need root: with
    // offset 1, user 1000 has the folder judged for user 1001.
    EXPECT_FALSE(ensure_private_folder(folder, ::getuid() + c.owner_offset));
  }
}

TEST(PrivateFile, WrittenWholeForTheOwnerOnly) {
  const testing::TempDir dir;
  const Path target = dir / "sound.wav";
  ASSERT_TRUE(write_private_file(target, "first"));
  ASSERT_TRUE(write_private_file(target, "second, longer"));
  EXPECT_EQ(testing::read_file(target), "second, longer");
  EXPECT_EQ(mode_of(target), 0600U);
  // Counts the directory's entries: the target alone gives 1, and a temporary file left beside it
  // would give 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

TEST(PrivateFile, APlantedLinkIsReplacedNotFollowed) {
  const testing::TempDir dir;
  const testing::TempDir elsewhere;
  const Path victim = elsewhere / "victim.txt";
  testing::write_file(victim, "keep me");
  const Path target = dir / "sound.wav";
  fs::create_symlink(victim, target);
  ASSERT_TRUE(write_private_file(target, "sound"));
  // Writing through the link would have changed this file. The link itself has to give way to a
  // regular file at the target path.
  EXPECT_EQ(testing::read_file(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(testing::read_file(target), "sound");
}

TEST(PrivateFile, FailsInAMissingFolder) {
  const testing::TempDir dir;
  EXPECT_FALSE(write_private_file(dir / "missing" / "sound.wav", "sound"));
}

}  // namespace
}  // namespace velmor::platform
