// The end-to-end harness: a private X server with a window manager, the real program run from
// a fresh folder and home, the X tools that find its windows and type into it, bounded waits,
// and screenshots of the whole screen for people to look at.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace velmor::e2e {

using namespace std::chrono_literals;
using Environment = std::map<std::string, std::string>;

// Polls until the check holds or the time is up; the check's last answer.
bool wait_until(const std::function<bool()>& check, std::chrono::milliseconds limit = 10s);

// A child process with its own environment; killed when the handle ends, unless it has exited.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const Environment& environment,
        const std::filesystem::path& folder, const std::filesystem::path& output);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit code once it ended within the limit (128 + signal for a killed child).
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  bool running();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

enum class WindowManager { Icewm, Openbox };

// Xvfb on a display it chooses itself (-displayfd), 1280 x 1024, with the window manager.
class XSession {
 public:
  explicit XSession(WindowManager manager);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& display() const { return display_; }
  // The environment of a child on this display, with the home folder.
  Environment environment(const std::filesystem::path& home) const;

  // Runs an X tool (xdotool, xprop, xwininfo, import) on this display; its standard output.
  std::string tool(const std::vector<std::string>& argv) const;
  // The ids of the windows whose name matches the pattern.
  std::vector<std::string> windows_named(const std::string& pattern) const;
  std::optional<std::string> wait_for_window(const std::string& pattern,
                                             std::chrono::milliseconds limit = 15s) const;
  bool viewable(const std::string& window) const;
  // The WM_STATE of the window: "Normal", "Iconic", or "" when it has none (withdrawn).
  std::string wm_state(const std::string& window) const;
  // A screenshot of the whole screen as <language>/<name>.png in the screenshot folder.
  void screenshot(const std::string& language, const std::string& name) const;

 private:
  testing::TempDir folder_;
  std::optional<Child> server_;
  std::optional<Child> manager_;
  std::string display_;
};

// The real program copied into a fresh folder, with a fresh home, private runtime folder and a
// tray trace file.
class ProgramRun {
 public:
  explicit ProgramRun(XSession& session);
  // Ends the program and fails the test when its standard error tells of a borrow conflict.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path trace_file() const { return home_ / "trace.txt"; }
  // The messages of the trace file, in order, without their time stamps.
  std::vector<std::string> trace() const;

  void start();
  std::optional<int> wait_exit(std::chrono::milliseconds limit = 15s) {
    return child_->wait_exit(limit);
  }
  bool running() { return child_->running(); }
  // The main window's id once it is shown.
  std::string main_window();

 private:
  XSession& session_;
  testing::TempDir root_;
  std::filesystem::path folder_;
  std::filesystem::path home_;
  std::optional<Child> child_;
};

}  // namespace velmor::e2e
