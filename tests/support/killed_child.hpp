// Runs work in a forked child and kills it with SIGKILL after a pause, as a power cut or the
// out-of-memory killer would, so that a test can look at what the work left on the disk.
#pragma once

#include <chrono>
#include <functional>

namespace velmor::testing {

struct ChildEnd {
  bool killed = false;  // SIGKILL ended it
  int exit_code = -1;   // the code it ended with by itself, when it was not killed
};

// Forks; the child runs `work` and exits with its result (0 to 255). The parent kills the child
// after `pause` unless it has ended by then, and waits for it.
ChildEnd run_child_and_kill(const std::function<int()>& work, std::chrono::microseconds pause);

// The same, but the pause begins only once `begun` holds, which is asked every few microseconds
// while the child runs (has the work replaced a file yet, say); a child that ends first is left
// to end by itself.
ChildEnd run_child_and_kill_after(const std::function<int()>& work,
                                  const std::function<bool()>& begun,
                                  std::chrono::microseconds pause);

// How long the work takes in a child that is left to end by itself.
std::chrono::microseconds time_in_child(const std::function<int()>& work);

}  // namespace velmor::testing
