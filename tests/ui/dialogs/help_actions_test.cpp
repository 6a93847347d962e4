// The Help menu's actions with the real main window and state: the guide of each language
// beside the executable, handed to the browser launcher as one argument whatever its folder is
// called, and one error box when it is missing or nothing can open it. The launcher is a stub
// "xdg-open" first on PATH, and the desktop's own handlers are out of reach (empty XDG folders).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/files/file_ops.hpp"
#include "platform/process.hpp"
#include "support/dialog_driver.hpp"
#include "texts/message_builders.hpp"
#include "ui/dialogs/help_actions.hpp"
#include "ui/main_window_fixture.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Starts the help actions against a replaced environment and reads back what they tried to launch.
// The constructor redirects the lookup variables into a temporary folder and puts a recording
// script first on PATH; then it loads the window and shares the state. A test picks a language,
// may create a guide file, and calls an action. Success is judged by the arguments the script
// wrote down, failure by the boxes a DialogDriver caught. The environment is process-wide, so it
// must be set before an action starts a launcher, which inherits it.
class HelpActionsTest : public ::testing::Test {
 protected:
  HelpActionsTest() : deck_({"apple"}) {
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      const Path empty = env_ / name;
      std::filesystem::create_directories(empty);
      setenv(name, empty.c_str(), 1);
    }
    // BROWSER can name a program to open pages with, which would bypass the stub.
    unsetenv("BROWSER");
    // Copied into a string because the pointer from getenv may not survive the later setenv; an
    // unset PATH is kept as empty text.
    saved_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    std::filesystem::create_directories(stub_dir());
    // The script writes the number of its arguments and then each one on its own line. Started
    // with one path, it leaves "1" followed by that path, so a path split at a blank would show as
    // a higher count.
    testing::write_file(stub_dir() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                                     (env_ / "launched.txt").string() + "\"\n");
    // Without the execute permission the stub would be passed over in the PATH search.
    std::filesystem::permissions(stub_dir() / "xdg-open", std::filesystem::perms::owner_all);
    use_launcher(true);
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    shared_ = make_shared_app_state(std::move(deck_.state()));
  }

  ~HelpActionsTest() override {
    setenv("PATH", saved_path_.c_str(), 1);
    // Runs while beside_ is still in force, since members are destroyed after this body, so it
    // removes the docs folder of the test and not one beside the real executable.
    std::filesystem::remove_all(resolve_beside_executable("docs"));
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    testing::process_pending_events();
  }

  Path stub_dir() const { return env_ / "bin"; }

  // The stub first on PATH, or a PATH on which no launcher can be found.
  void use_launcher(bool present) {
    // The folder "nothing" is not created by the fixture, so a search along that PATH finds no
    // program at all.
    const std::string path =
        present ? stub_dir().string() + ":/usr/bin:/bin" : (env_ / "nothing").string();
    setenv("PATH", path.c_str(), 1);
  }

  // The write access is a temporary that ends with this statement, before an action reads the same
  // state.
  void set_language(Language language) { shared_->write()->language = language; }

  // Returns the full path it wrote, which is the argument the launcher is expected to receive.
  Path put_guide(std::string_view name) {
    const Path guide = resolve_beside_executable(Path("docs") / name);
    std::filesystem::create_directories(guide.parent_path());
    testing::write_file(guide, "<html></html>");
    return guide;
  }

  // The arguments the stub was started with; empty when it never ran.
  std::vector<std::string> launched_arguments() {
    const Path log = env_ / "launched.txt";
    // The launcher is a separate process, so its file appears some time after the action returns.
    // The loop waits up to 150 times 20 ms, about 3 seconds; a test that expects no launch spends
    // all of that time.
    for (int wait = 0; wait < 150 && !std::filesystem::exists(log); ++wait) {
      testing::process_pending_events();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The shell creates the file before printf fills it, so a file that has just appeared may
    // still be empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(log)) {
      return {};
    }
    std::vector<std::string> lines;
    std::istringstream text(testing::read_file(log));
    for (std::string line; std::getline(text, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  // Must stay ahead of beside_, whose initialiser uses its path. Destruction runs in reverse, so
  // the override is lifted before this folder object goes.
  testing::TempDir env_;
  // The guides these tests put beside the program stay out of the folder other tests share.
  platform::ScopedExecutableFolderOverride beside_{env_.path() / "program"};
  std::string saved_path_;
  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState shared_;
};

// No guide is created here. The expected path ends in user-guide-gl.html, so the message must name
// the file for the chosen language.
TEST_F(HelpActionsTest, AMissingGuideShowsTheBoxAndStartsNothing) {
  set_language(Language::Galician);
  testing::DialogDriver driver;
  open_user_guide(window_, shared_);
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].caption, translate("gl", "Could not open user guide"));
  EXPECT_EQ(driver.boxes()[0].message,
            msg_user_guide_missing(Language::Galician,
                                   resolve_beside_executable("docs/user-guide-gl.html")));
  EXPECT_EQ(driver.boxes()[0].style, wxOK | wxICON_ERROR);
  EXPECT_TRUE(launched_arguments().empty());
}

TEST_F(HelpActionsTest, SpanishOpensItsOwnGuide) {
  set_language(Language::Spanish);
  const Path guide = put_guide("user-guide-es.html");
  testing::DialogDriver driver;
  open_user_guide(window_, shared_);
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_THAT(launched_arguments(), ElementsAre("1", guide.string()));
}

TEST_F(HelpActionsTest, AFolderNameThatAShellWouldRunReachesTheLauncherAsOneArgument) {
  // The name holds blanks, both kinds of quote, a semicolon and two command substitutions. If a
  // shell parsed it, the argument would change or the files x and y would appear.
  const Path folder = env_ / "My Docs \"q' ; $(touch x) `touch y`";
  std::filesystem::create_directories(folder);
  const Path guide = folder / "user-guide.html";
  testing::write_file(guide, "<html></html>");
  const auto cwd = std::filesystem::current_path();
  // A result that tests false means the launcher was started; a failure tests true, as in the last
  // check of this test.
  EXPECT_FALSE(open_path_in_browser(guide.string()));
  EXPECT_THAT(launched_arguments(), ElementsAre("1", guide.string()));
  for (const char* made : {"x", "y"}) {
    // A relative touch writes to the working directory, so that is searched as well as the
    // temporary folder.
    EXPECT_FALSE(std::filesystem::exists(cwd / made)) << made;
    EXPECT_FALSE(std::filesystem::exists(env_ / made)) << made;
  }
  // The length 8 is given because a view made from the literal alone would stop at the zero byte.
  // Such a path must be refused: a program argument ends at the first zero, so the launcher would
  // get "/tmp/a".
  EXPECT_TRUE(open_path_in_browser(std::string_view("/tmp/a\0b", 8)));
}

TEST_F(HelpActionsTest, WithoutAnyLauncherExactlyOneBox) {
  // The guide exists, so the box can only be about the launcher and not about a missing file.
  put_guide("user-guide.html");
  use_launcher(false);
  testing::DialogDriver driver;
  open_user_guide(window_, shared_);
  // Gives a late second box the chance to appear before the count is checked.
  testing::process_pending_events();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].caption, "Could not open user guide");
  // The failure, then what the desktop's launcher said of it.
  const std::string failure = msg_user_guide_open_failed(
      Language::English, resolve_beside_executable("docs/user-guide.html"));
  EXPECT_THAT(driver.boxes()[0].message, StartsWith(failure + "\n\n"));
  // More than the failure text and its two line breaks, so some explanation must follow; its
  // wording is left open because it comes from the desktop.
  EXPECT_GT(driver.boxes()[0].message.size(), failure.size() + 2);

  // A new driver starts with an empty list, so the box for the guide is not counted again.
  testing::DialogDriver wiki_driver;
  open_project_wiki(window_, shared_);
  testing::process_pending_events();
  ASSERT_EQ(wiki_driver.boxes().size(), 1u);
  EXPECT_EQ(wiki_driver.boxes()[0].caption, "Could not open project wiki");
  EXPECT_THAT(
      wiki_driver.boxes()[0].message,
      StartsWith(msg_wiki_open_failed(Language::English,
                                      "https://velmor.example.org/velmor.cgi/wiki?name=home") +
                 "\n\n"));
}

TEST_F(HelpActionsTest, TheWebPagesOpenTheLanguagesAddressAndAboutInforms) {
  set_language(Language::Galician);
  open_project_wiki(window_, shared_);
  // The address holds a question mark and an equals sign and must still arrive whole, as one
  // argument.
  EXPECT_THAT(launched_arguments(),
              ElementsAre("1", "https://velmor.example.org/velmor.cgi/wiki?name=home-gl"));
  testing::DialogDriver driver;
  // The language is passed in directly here, whereas the actions above take it from the shared
  // state.
  show_about_dialog(window_.window.get(), Language::Galician);
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].caption, translate("gl", "About Velmor"));
  EXPECT_EQ(driver.boxes()[0].message, msg_about_text(Language::Galician));
  EXPECT_EQ(driver.boxes()[0].style, wxOK | wxICON_INFORMATION);
}

}  // namespace
}  // namespace velmor
