#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "store/records.hpp"
#include "store/store.hpp"
#include "store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::query_rows;
using Rows = std::vector<std::string>;

// Runs in the child: records reviews without end, telling the parent each event id once its
// recording has returned success. Never returns.
[[noreturn]] void record_until_killed(const std::filesystem::path& path, int report_fd,
                                      std::int64_t first_time) {
  auto store = open_review_store(path);
  if (!store)
    _exit(2);
  for (std::int64_t i = 0;; ++i) {
    const auto recorded =
        record_review(*store, "card:" + std::to_string(i % 37),
                      static_cast<RecallFeedback>(1 + i % 4), PromptGuess::NoGuess, first_time + i);
    if (!recorded)
      _exit(3);
    const std::int64_t id = recorded->id;
    if (write(report_fd, &id, sizeof id) != static_cast<ssize_t>(sizeof id))
      _exit(4);
  }
}

// Collects the ids the child reported; kills it after `before_kill` of them (and a short pause
// that moves the kill to another point of a recording), then drains what it sent before dying.
std::set<std::int64_t> run_and_kill(const std::filesystem::path& path, int before_kill,
                                    std::chrono::microseconds pause, std::int64_t first_time) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    record_until_killed(path, fds[1], first_time);
  }
  close(fds[1]);
  std::set<std::int64_t> acknowledged;
  std::int64_t id = 0;
  while (static_cast<int>(acknowledged.size()) < before_kill &&
         read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) {
    acknowledged.insert(id);
  }
  std::this_thread::sleep_for(pause);
  kill(child, SIGKILL);
  while (read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) {
    acknowledged.insert(id);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child stopped by itself with " << status;
  return acknowledged;
}

TEST(RecordingKilled, EveryReviewThatReturnedSurvivesInAWholeFile) {
  const velmor::testing::TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  ASSERT_TRUE(open_review_store(path).has_value());

  std::set<std::int64_t> acknowledged;
  for (int round = 0; round < 6; ++round) {
    const auto reported = run_and_kill(path, 15 + 5 * round, std::chrono::microseconds(700 * round),
                                       1'000'000 + 100'000 * round);
    EXPECT_GE(reported.size(), 15u + 5 * round);
    acknowledged.insert(reported.begin(), reported.end());

    auto store = open_review_store(path);
    ASSERT_TRUE(store.has_value()) << "round " << round << ": " << display_text(store.error());
    ASSERT_TRUE(check_integrity(*store)) << round;
  }

  EXPECT_EQ(query_rows(path, "PRAGMA integrity_check"), Rows{"ok"});
  std::set<std::int64_t> stored;
  for (const std::string& id : query_rows(path, "SELECT id FROM review_events")) {
    stored.insert(std::stoll(id));
  }
  for (const std::int64_t id : acknowledged) {
    EXPECT_TRUE(stored.contains(id)) << "review " << id << " was lost";
  }
  // Each event came with its schedule: every key's schedule holds its latest review.
  EXPECT_EQ(query_rows(path,
                       "SELECT count(*) FROM card_schedules s WHERE last_reviewed_at_unix_seconds "
                       "IS NOT (SELECT max(reviewed_at_unix_seconds) FROM review_events e WHERE "
                       "e.datum_key = s.datum_key)"),
            Rows{"0"});
  EXPECT_EQ(query_rows(path, "SELECT count(DISTINCT datum_key) FROM review_events"),
            query_rows(path, "SELECT count(*) FROM card_schedules"));
}

}  // namespace
}  // namespace velmor
