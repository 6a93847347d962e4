// The main of every interface test executable: starts the toolkit once on the X display, runs
// the tests inside an active event loop, and turns the toolkit's assertions into test failures.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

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
