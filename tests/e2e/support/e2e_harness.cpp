/*
 * Runs child processes with fork and exec and builds on them: an X server with its window manager,
 * and the tested program running on that display. What is known of the screen comes from running X
 * tools to their end and searching the text they print. Waiting means polling such checks up to a
 * limit. A session must outlive the program runs that refer to it, because they take their display
 * and environment from it.
 */
#include "support/e2e_harness.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/borrow_conflict_output.hpp"

namespace velmor::e2e {
namespace {

// The pointers lead into the strings passed in, so that vector must stay alive and unchanged while
// they are used. The closing null pointer marks the end of the list for execvpe.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> environment_lines(const Environment& environment) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : environment) {
    lines.push_back(name + "=" + value);
  }
  return lines;
}

// Runs the program to its end and returns what it wrote to standard output.
std::string run_to_end(const std::vector<std::string>& argv, const Environment& environment) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  // execvpe takes pointers to non-const characters, so the constant inputs are copied first.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment_lines(environment);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::close(pipe_ends[0]);
    ::execvpe(args[0].c_str(), c_strings(args).data(), c_strings(env).data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  // The parent has closed its own write end, since otherwise read would never report the end of
  // the data with 0. Reading comes before waitpid because a tool that fills the pipe would block
  // and never exit.
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return output;
}

// Just these variables are passed on, so a DISPLAY or HOME of the surrounding desktop cannot leak
// into a run. An unset variable is left out rather than passed as empty.
Environment base_environment() {
  Environment environment;
  for (const char* name : {"PATH", "LANG", "TMPDIR"}) {
    if (const char* value = std::getenv(name)) {
      environment[name] = value;
    }
  }
  return environment;
}

}  // namespace

// The deadline is looked at only after a failed check, so the check runs even with a limit of
// zero, and a slow check can overrun the limit.
bool wait_until(const std::function<bool()>& check, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!check()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return check();
    }
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

Child::Child(const std::vector<std::string>& argv, const Environment& environment,
             const std::filesystem::path& folder, const std::filesystem::path& output) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment_lines(environment);
  pid_ = ::fork();
  // The child leads its own process group, so the destructor can end it together with what it
  // started. The log is opened before chdir, so a relative output path counts from the caller's
  // folder. Exit code 126 means the folder could not be entered, 127 that the program could not be
  // executed.
  if (pid_ == 0) {
    ::setpgid(0, 0);
    const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    if (::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    ::execvpe(args[0].c_str(), c_strings(args).data(), c_strings(env).data());
    ::_exit(127);
  }
}

Child::~Child() {
  // The first kill reaches the whole group; the second covers a child that has not yet got as far
  // as setpgid. A failed fork leaves -1, which must not be negated into a real process id.
  if (pid_ > 0 && !status_) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

// A status can be collected just once, so it is stored and later calls answer from it. The
// destructor then leaves the process id alone, which the system may have reused.
bool Child::running() {
  if (status_) {
    return false;
  }
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    // An exit with 3 is stored as 3, a death by SIGKILL (9) as 128 + 9 = 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

// Empty when the child still runs at the limit; it is not killed here, so the caller may wait
// again.
std::optional<int> Child::wait_exit(std::chrono::milliseconds limit) {
  wait_until([this] { return !running(); }, limit);
  return status_;
}

XSession::XSession(WindowManager manager) {
  int display_pipe[2];
  if (::pipe(display_pipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  // Xvfb inherits the write end and writes its display number there, followed by a newline. The
  // parent closes its own copy, so a server that dies early ends the read loop instead of blocking
  // it.
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(display_pipe[1]),
                                           "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  base_environment(), folder_.path(), folder_ / "xvfb.log");
  ::close(display_pipe[1]);
  std::string number;
  char c = 0;
  while (::read(display_pipe[0], &c, 1) == 1 && c != '\n') {
    number.push_back(c);
  }
  ::close(display_pipe[0]);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb gave no display";
    return;
  }
  // environment() hands out this value, so it must be set before the window manager starts. The
  // number 99 becomes ":99".
  display_ = ":" + number;
  const std::vector<std::string> command =
      manager == WindowManager::Icewm ? std::vector<std::string>{"icewm"}
                                      : std::vector<std::string>{"openbox", "--sm-disable"};
  manager_.emplace(command, environment(folder_.path()), folder_.path(), folder_ / "wm.log");
  // The manager is ready once it has taken the root window's supporting-WM property.
  EXPECT_TRUE(wait_until([this] {
    return tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
  }));
}

XSession::~XSession() {
  // The window manager is a client of the server, so it goes first.
  manager_.reset();
  server_.reset();
}

Environment XSession::environment(const std::filesystem::path& home) const {
  Environment environment = base_environment();
  environment["DISPLAY"] = display_;
  environment["HOME"] = home.string();
  return environment;
}

std::string XSession::tool(const std::vector<std::string>& argv) const {
  return run_to_end(argv, environment(folder_.path()));
}

std::vector<std::string> XSession::windows_named(const std::string& pattern) const {
  std::istringstream ids(tool({"xdotool", "search", "--name", pattern}));
  std::vector<std::string> windows;
  for (std::string id; ids >> id;) {
    windows.push_back(id);
  }
  return windows;
}

// Each poll lists the matches afresh and takes the first viewable one, passing over windows that
// exist but are not shown.
std::optional<std::string> XSession::wait_for_window(const std::string& pattern,
                                                     std::chrono::milliseconds limit) const {
  std::optional<std::string> found;
  wait_until(
      [&] {
        for (const std::string& id : windows_named(pattern)) {
          if (viewable(id)) {
            found = id;
            return true;
          }
        }
        return false;
      },
      limit);
  return found;
}

bool XSession::viewable(const std::string& window) const {
  return tool({"xwininfo", "-id", window}).find("IsViewable") != std::string::npos;
}

std::string XSession::wm_state(const std::string& window) const {
  const std::string text = tool({"xprop", "-id", window, "WM_STATE"});
  for (const char* state : {"Normal", "Iconic", "Withdrawn"}) {
    if (text.find(std::string("window state: ") + state) != std::string::npos) {
      return state;
    }
  }
  return "";
}

void XSession::screenshot(const std::string& language, const std::string& name) const {
  const std::filesystem::path folder = std::filesystem::path(VELMOR_E2E_SCREENSHOT_DIR) / language;
  std::filesystem::create_directories(folder);
  tool({"import", "-window", "root", (folder / (name + ".png")).string()});
}

// root_ is declared before the two paths, so it is ready when their initialisers use it. The
// runtime folder gets mode 0700, as XDG_RUNTIME_DIR requires.
ProgramRun::ProgramRun(XSession& session)
    : session_(session), folder_(root_ / "program"), home_(root_ / "home") {
  std::filesystem::create_directories(folder_);
  std::filesystem::create_directories(home_ / "runtime");
  std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
  std::filesystem::copy_file(VELMOR_EXECUTABLE, folder_ / "velmor");
}

ProgramRun::~ProgramRun() {
  // The program must have ended before its log is read, or its last lines could be missed.
  child_.reset();
  const std::filesystem::path log = root_ / "velmor.log";
  if (!std::filesystem::exists(log)) {
    return;
  }
  for (const std::string& line : testing::borrow_conflict_lines(testing::read_file(log))) {
    ADD_FAILURE() << "standard error tells of a borrow conflict: " << line;
  }
}

std::vector<std::string> ProgramRun::trace() const {
  std::vector<std::string> messages;
  if (!std::filesystem::exists(trace_file())) {
    return messages;
  }
  std::istringstream text(testing::read_file(trace_file()));
  for (std::string line; std::getline(text, line);) {
    // Without a tab, find gives npos, and npos + 1 wraps to 0, so the whole line is kept.
    messages.push_back(line.substr(line.find('\t') + 1));
  }
  return messages;
}

void ProgramRun::start() {
  Environment environment = session_.environment(home_);
  environment["XDG_RUNTIME_DIR"] = (home_ / "runtime").string();
  environment["VELMOR_TRAY_TRACE"] = trace_file().string();
  // A second start first destroys the earlier Child, which kills it if it still runs.
  child_.emplace(std::vector<std::string>{(folder_ / "velmor").string()}, environment, folder_,
                 root_ / "velmor.log");
}

std::string ProgramRun::main_window() {
  const auto window = session_.wait_for_window("^Velmor Review$|^Repaso de Velmor$");
  EXPECT_TRUE(window) << "the main window did not appear";
  return window.value_or("");
}

}  // namespace velmor::e2e
