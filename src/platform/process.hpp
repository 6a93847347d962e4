// Facts about the running process: its id and the folder of its executable, and its immediate
// end; each with a seam through which tests set the value or see the end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/path_text.hpp"

namespace velmor::platform {

std::uint32_t current_process_id();

// Whether a process of that id runs now; a process that this one may not signal still runs.
bool process_is_running(std::uint32_t id);

// The folder that holds the running executable; nothing when its path cannot be read or has no
// parent.
std::optional<Path> executable_folder();

// Replaces the process id for as long as it lives (tests only); nests.
class ScopedProcessIdOverride {
 public:
  explicit ScopedProcessIdOverride(std::uint32_t id);
  ~ScopedProcessIdOverride();
  ScopedProcessIdOverride(const ScopedProcessIdOverride&) = delete;
  ScopedProcessIdOverride& operator=(const ScopedProcessIdOverride&) = delete;

 private:
  std::optional<std::uint32_t> previous_;
};

// Replaces the executable's folder for as long as it lives (tests only); nothing stands for a
// folder that cannot be found. Nests.
class ScopedExecutableFolderOverride {
 public:
  explicit ScopedExecutableFolderOverride(std::optional<Path> folder);
  ~ScopedExecutableFolderOverride();
  ScopedExecutableFolderOverride(const ScopedExecutableFolderOverride&) = delete;
  ScopedExecutableFolderOverride& operator=(const ScopedExecutableFolderOverride&) = delete;

 private:
  std::optional<std::optional<Path>> previous_;
};

// Ends the process at once with the code: standard output and error are flushed, and no static
// destructor runs (the caller is inside a toolkit callback, with the toolkit still alive).
void exit_process_now(int code);

// Records the exit instead of ending the process, for as long as it lives (tests only); nests.
class ScopedProcessExitOverride {
 public:
  explicit ScopedProcessExitOverride(std::function<void(int code)> exit);
  ~ScopedProcessExitOverride();
  ScopedProcessExitOverride(const ScopedProcessExitOverride&) = delete;
  ScopedProcessExitOverride& operator=(const ScopedProcessExitOverride&) = delete;

 private:
  std::function<void(int)> previous_;
};

}  // namespace velmor::platform
