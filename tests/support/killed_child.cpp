/*
 * Runs work in a forked child and ends it from outside. The parent polls the child without
 * blocking until it ends or a deadline passes, then kills and reaps it. The plain kill is the
 * conditional one with a condition that holds at once, while the timing run waits for the child
 * with no kill.
 */
#include "support/killed_child.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace velmor::testing {
namespace {

[[noreturn]] void run_and_exit(const std::function<int()>& work) {
  // _exit: the child must not run the parent's exit handlers or flush its buffers twice.
  _exit(work());
}

ChildEnd wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  ChildEnd end;
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status))
    end.exit_code = WEXITSTATUS(status);
  return end;
}

}  // namespace

ChildEnd run_child_and_kill_after(const std::function<int()>& work,
                                  const std::function<bool()>& begun,
                                  std::chrono::microseconds pause) {
  const pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0)
    run_and_exit(work);
  // Stays empty until `begun` holds, so before that only the child's own end leaves the loop.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  int status = 0;
  while (!deadline || std::chrono::steady_clock::now() < *deadline) {
    // Once this returns the child's number the child is reaped, so the early return keeps the kill
    // from a number that may be reused.
    if (waitpid(child, &status, WNOHANG) == child) {
      ChildEnd end;
      end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return end;
    }
    if (!deadline && begun())
      deadline = std::chrono::steady_clock::now() + pause;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  // A child that ended since the last poll is still unreaped, and `wait_for` then reports its exit
  // code, not a kill.
  kill(child, SIGKILL);
  return wait_for(child);
}

ChildEnd run_child_and_kill(const std::function<int()>& work, std::chrono::microseconds pause) {
  return run_child_and_kill_after(
      work, [] { return true; }, pause);
}

std::chrono::microseconds time_in_child(const std::function<int()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0)
    run_and_exit(work);
  const ChildEnd end = wait_for(child);
  EXPECT_EQ(end.exit_code, 0) << "the child's work failed";
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

}  // namespace velmor::testing
