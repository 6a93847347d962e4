// The main of every interface test executable: starts the toolkit once on the X display, runs
// the tests inside an active event loop, turns the toolkit's assertions into test failures, and
// fails every test whose standard error tells of a borrow conflict.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

#include "support/borrow_conflict_output.hpp"
#include "ui/wx_text.hpp"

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

// Standard error goes to a file while each test runs and is passed on when it ends. A test that
// provokes a conflict on purpose captures standard error itself and checks the line, so the
// line never reaches this check.
class BorrowConflictCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    flush_standard_error();
    held_ = std::tmpfile();
    saved_ = held_ == nullptr ? -1 : ::dup(STDERR_FILENO);
    if (saved_ >= 0) {
      ::dup2(::fileno(held_), STDERR_FILENO);
    }
  }

  void OnTestEnd(const testing::TestInfo&) override {
    if (saved_ < 0) {
      return;
    }
    flush_standard_error();
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    const std::string printed = read_all(held_);
    std::fclose(held_);
    held_ = nullptr;
    std::cerr << printed << std::flush;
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
  int saved_ = -1;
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
