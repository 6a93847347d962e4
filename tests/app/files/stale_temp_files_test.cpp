/*
 * Checks that an atomic write also clears temporary files left beside its target by ended
 * processes. One test plants matching and nearly matching names by hand; the other kills children
 * in the middle of real writes. Both then make one ordinary write and inspect the folder. The
 * process id inside a name decides whether its owner still runs, so real children supply the ids.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/files/file_ops.hpp"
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

// A child that has already ended, so that its process id runs no more.
pid_t ended_process() {
  const pid_t child = fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // process.
  if (child == 0)
    _exit(0);
  // Until it is waited for, an ended child remains a zombie and its id still counts as existing.
  waitpid(child, nullptr, 0);
  return child;
}

// A child that runs until the test ends.
class RunningProcess {
 public:
  RunningProcess() : id_(fork()) {
    // The child sleeps here and must never return into the test body, hence the _exit should pause
    // come back.
    if (id_ == 0) {
      pause();
      _exit(0);
    }
  }
  ~RunningProcess() {
    // The kill has to come first, since waiting for a child that is still paused would block
    // forever.
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }
  // A copy would kill and wait for the same process a second time.
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  pid_t id() const { return id_; }

 private:
  pid_t id_;
};

// The counter is text so that malformed ones can be built: "velmor.ini", 4120 and "x" give
// ".velmor.ini.4120.x.tmp".
std::string temp_name(std::string_view target, pid_t process, std::string_view counter) {
  return "." + std::string(target) + "." + std::to_string(process) + "." + std::string(counter) +
         ".tmp";
}

TEST(StaleTempFiles, OnlyRegularFilesOfEndedProcessesForThisTargetAreRemoved) {
  const TempDir dir;
  const pid_t ended = ended_process();
  const RunningProcess running;
  write_file(dir / "canary", "outside");
  const std::vector<std::string> removed = {temp_name("velmor.ini", ended, "0"),
                                            temp_name("velmor.ini", ended, "7")};
  // Each name misses one condition for removal: an ended owner, a regular file, this target, a
  // numeric counter or the leading dot. The loop below picks the link and the folder by index, so
  // entries 2 and 3 must keep their places.
  const std::vector<std::string> kept = {
      temp_name("velmor.ini", running.id(), "0"),    temp_name("velmor.ini", getpid(), "5"),
      temp_name("velmor.ini", ended, "1"),  // a link
      temp_name("velmor.ini", ended, "2"),  // a folder
      temp_name("deck.velmor-deck", ended, "0"),     temp_name("velmor.ini", ended, "x"),
      temp_name("velmor.ini", ended, "0").substr(1),
  };
  for (const std::string& name : removed)
    write_file(dir / name, "left by a killed write");
  for (const std::string& name : kept) {
    if (name == kept[2])
      fs::create_symlink(dir / "canary", dir / name);
    else if (name == kept[3])
      fs::create_directory(dir / name);
    else
      write_file(dir / name, "not ours to remove");
  }

  ASSERT_TRUE(write_file_atomically(dir / "velmor.ini", "[settings]\n"));

  std::vector<std::string> expected = kept;
  expected.push_back("canary");
  expected.push_back("velmor.ini");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries(dir.path()), expected);
  // Clean-up must not reach through the link to the file it points to.
  EXPECT_EQ(read_file(dir / "canary"), "outside");
  EXPECT_EQ(read_file(dir / "velmor.ini"), "[settings]\n");
}

std::vector<std::string> temp_files_of(const Path& folder, std::string_view target) {
  std::vector<std::string> temps;
  for (const std::string& name : folder_entries(folder)) {
    if (name.starts_with("." + std::string(target) + "."))
      temps.push_back(name);
  }
  return temps;
}

TEST(StaleTempFiles, WritesKilledHalfWayLeaveNothingAfterTheNextWrite) {
  const TempDir dir;
  const Path deck = dir / "deck.velmor-deck";
  // 8 << 20 is 8,388,608 bytes, which gives a kill time to land inside the write.
  const std::string big(8 << 20, 'c');
  const auto write_big = [&] { return write_file_atomically(deck, big) ? 0 : 1; };
  const auto duration = testing::time_in_child(write_big);
  // The fixed seed repeats the same random numbers, though where a kill lands still depends on
  // timing.
  std::mt19937 random(4120);
  // At least six kills, and more (bounded) until one has landed inside a write: on a loaded
  // machine a kill can keep missing the writes.
  for (int round = 0;
       round < 60 && (round < 6 || temp_files_of(dir.path(), "deck.velmor-deck").empty());
       ++round) {
    // Adding 1 keeps the divisor above zero and lets the pause reach the full duration: a count of
    // 3000 gives 0 to 3000 microseconds.
    const auto pause = std::chrono::microseconds(random() % (duration.count() + 1));
    testing::run_child_and_kill(
        [&] {
          // The child writes until it is killed, and returns 1 only if a write fails.
          while (write_big() == 0) {
          }
          return 1;
        },
        pause);
  }
  // Without a leftover here, the empty listing after the next write would prove nothing.
  ASSERT_FALSE(temp_files_of(dir.path(), "deck.velmor-deck").empty())
      << "no kill landed inside a write";
  ASSERT_TRUE(write_file_atomically(deck, "small"));
  EXPECT_EQ(temp_files_of(dir.path(), "deck.velmor-deck"), std::vector<std::string>{});
  EXPECT_EQ(read_file(deck), "small");
}

}  // namespace
}  // namespace velmor
