// The main of every interface test executable: starts the toolkit once on the X display, runs
// the tests inside an active event loop, turns the toolkit's assertions into test failures, and
// fails every test whose standard error tells of a borrow conflict.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

#include "support/borrow_conflict_output.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace {

class UiTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void fail_on_toolkit_assert(const wxString& file, int line, const wxString& function,
                            const wxString& condition, const wxString& message) {
  ADD_FAILURE() << "toolkit assertion " << velmor::from_wx(condition) << " ("
                << velmor::from_wx(message) << ") in " << velmor::from_wx(function) << " at "
                << velmor::from_wx(file) << ':' << line;
}

// While each test runs, standard error goes to a file, which is handed on when the test ends,
// or at once when the test crashes. A test that provokes a conflict on purpose captures
// standard error itself and checks the line, so the line never reaches this check.
int held_file = -1;
int saved_standard_error = -1;

void copy_held_output() {
  if (held_file < 0 || saved_standard_error < 0) {
    return;
  }
  ::lseek(held_file, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = ::read(held_file, buffer, sizeof buffer)) > 0;) {
    static_cast<void>(::write(saved_standard_error, buffer, static_cast<std::size_t>(got)));
  }
}

// Only calls that a signal handler may make.
extern "C" void hand_on_before_dying(int signal_number) {
  copy_held_output();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

class BorrowConflictCheck : public testing::EmptyTestEventListener {
 public:
  BorrowConflictCheck() {
    for (const int fatal : {SIGABRT, SIGSEGV, SIGTRAP, SIGBUS, SIGFPE, SIGILL}) {
      ::signal(fatal, hand_on_before_dying);
    }
  }

  void OnTestStart(const testing::TestInfo&) override {
    flush_standard_error();
    std::FILE* const file = std::tmpfile();
    if (file == nullptr) {
      return;
    }
    held_ = file;
    saved_standard_error = ::dup(STDERR_FILENO);
    held_file = ::fileno(file);
    ::dup2(held_file, STDERR_FILENO);
  }

  void OnTestEnd(const testing::TestInfo&) override {
    if (held_ == nullptr) {
      return;
    }
    flush_standard_error();
    ::dup2(saved_standard_error, STDERR_FILENO);
    copy_held_output();
    const std::string printed = read_all(held_);
    ::close(saved_standard_error);
    saved_standard_error = -1;
    held_file = -1;
    std::fclose(held_);
    held_ = nullptr;
    for (const std::string& line : velmor::testing::borrow_conflict_lines(printed)) {
      ADD_FAILURE() << "standard error tells of a borrow conflict: " << line;
    }
  }

 private:
  static void flush_standard_error() {
    std::cerr.flush();
    std::fflush(stderr);
  }

  static std::string read_all(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      text.append(buffer, got);
    }
    return text;
  }

  std::FILE* held_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (done at build time, without a display) needs no toolkit.
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  wxApp::SetInstance(new UiTestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the toolkit; is DISPLAY set?\n");
    return 1;
  }
  wxSetAssertHandler(fail_on_toolkit_assert);
  wxInitAllImageHandlers();
  // Appended after the result printer, so its end runs first and its failure counts.
  testing::UnitTest::GetInstance()->listeners().Append(new BorrowConflictCheck);
  int result = 0;
  {
    wxGUIEventLoop loop;
    const wxEventLoopActivator active(&loop);
    result = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
