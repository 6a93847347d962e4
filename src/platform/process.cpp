/*
 * Answers questions about processes and ends this one, asking an override slot first where one
 * exists. Each slot is a function-local static, created on first use. The scoped classes exchange
 * their value into a slot and keep the old one, so nested overrides must end in reverse order of
 * their creation.
 */
#include "platform/process.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace velmor::platform {
namespace {

std::optional<std::uint32_t>& process_id_override() {
  static std::optional<std::uint32_t> id;
  return id;
}

// The outer optional tells whether an override is set, the inner one whether it has a folder. An
// override holding nothing therefore reports no folder instead of reading the real one.
std::optional<std::optional<Path>>& executable_folder_override() {
  static std::optional<std::optional<Path>> folder;
  return folder;
}

std::function<void(int)>& process_exit_override() {
  static std::function<void(int)> exit;
  return exit;
}

std::optional<Path> read_executable_path() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink neither ends the text with a zero nor reports truncation, so a completely filled
  // buffer is taken as a path that may be cut off.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
    return std::nullopt;
  return Path(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace

std::uint32_t current_process_id() {
  if (const auto& forced = process_id_override())
    return *forced;
  return static_cast<std::uint32_t>(::getpid());
}

bool process_is_running(std::uint32_t id) {
  // Zero and ids beyond pid_t's range would address process groups, not one process; no
  // process has them.
  if (id == 0 || id > static_cast<std::uint32_t>(INT_MAX))
    return false;
  // Signal 0 only checks and delivers nothing. A failure such as EPERM still proves that the
  // process exists; ESRCH alone means it does not.
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

std::optional<Path> executable_folder() {
  if (const auto& forced = executable_folder_override())
    return *forced;
  const std::optional<Path> executable = read_executable_path();
  if (!executable)
    return std::nullopt;
  return path_parent(*executable);
}

ScopedProcessIdOverride::ScopedProcessIdOverride(std::uint32_t id)
    : previous_(std::exchange(process_id_override(), id)) {}

ScopedProcessIdOverride::~ScopedProcessIdOverride() {
  process_id_override() = previous_;
}

ScopedExecutableFolderOverride::ScopedExecutableFolderOverride(std::optional<Path> folder)
    : previous_(std::exchange(executable_folder_override(), std::move(folder))) {}

ScopedExecutableFolderOverride::~ScopedExecutableFolderOverride() {
  executable_folder_override() = std::move(previous_);
}

// Under an override this returns to its caller, so code after the call does run then.
void exit_process_now(int code) {
  if (const auto& forced = process_exit_override()) {
    forced(code);
    return;
  }
  // _Exit need not flush stdio buffers, so pending output could be lost without this.
  std::fflush(nullptr);
  std::_Exit(code);
}

ScopedProcessExitOverride::ScopedProcessExitOverride(std::function<void(int)> exit)
    : previous_(std::exchange(process_exit_override(), std::move(exit))) {}

ScopedProcessExitOverride::~ScopedProcessExitOverride() {
  process_exit_override() = std::move(previous_);
}

}  // namespace velmor::platform
