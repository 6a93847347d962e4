/*
 * Drives the resident tray's state changes against a fake desktop and icon, then checks three
 * records of each step: the calls made on the fakes, the messages appended to a trace file, and
 * the visibility and icon held in the tray cell. The fakes share one call log, so the order of
 * icon and frame calls can be compared as a single list. Reading the log or the trace also empties
 * it, so a test must drain both before the step it wants to look at alone. The poll decision and
 * the icon's pixels are checked separately, without the fixture.
 */
#include "ui/model/resident_tray_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using Lines = std::vector<std::string>;

// Holds references to the desktop's log and show_works, not copies. A test can therefore make an
// icon that already exists start refusing, and the desktop must be alive whenever the icon is
// called.
struct FakeIcon final : TrayIcon {
  FakeIcon(Lines& shared_log, bool& show_result) : log(shared_log), show_works(show_result) {}
  bool show(const std::string& tooltip) override {
    // Logged before the result is known, so a refused show still leaves its line.
    log.push_back("show " + tooltip);
    return show_works;
  }
  void set_menu(Language language) override {
    log.push_back("menu " + std::string(language_code(language)));
  }
  void remove() override { log.push_back("remove"); }
  Lines& log;
  bool& show_works;
};

struct FakeDesktop final : TrayDesktop {
  bool tray_available() override { return tray; }
  // The attempt is logged even when the bitmap fails; a null pointer is how that failure reaches
  // the caller.
  std::shared_ptr<TrayIcon> make_icon() override {
    log.push_back("make icon");
    if (!bitmap_works) {
      return nullptr;
    }
    return std::make_shared<FakeIcon>(log, show_works);
  }
  void hide_frame() override { log.push_back("hide frame"); }
  void show_frame() override { log.push_back("show frame"); }
  bool close_frame() override {
    log.push_back("close frame");
    return close_accepted;
  }
  // Only logs and returns, so the code after it still runs and a test can read the cell after an
  // "exit".
  void exit_process() override { log.push_back("exit"); }

  // Leaves the log empty, so the next check sees only the calls made since this one.
  Lines take_log() { return std::exchange(log, {}); }

  bool tray = true;
  bool bitmap_works = true;
  bool show_works = true;
  bool close_accepted = true;
  Lines log;
};

// Every test reads the real trace file the steps append to.
class TrayMachine : public ::testing::Test {
 protected:
  // Returns the messages written since the last call and deletes the file, so indexes into the
  // result start again at 0 for the next step. No file means nothing was traced and gives an empty
  // list.
  Lines take_trace() {
    if (!std::filesystem::exists(trace_file)) {
      return {};
    }
    std::istringstream text(testing::read_file(trace_file));
    std::filesystem::remove(trace_file);
    Lines messages;
    for (std::string line; std::getline(text, line);) {
      // Keeps what follows the first tab. A line without a tab is kept whole, because npos + 1
      // wraps round to 0.
      messages.push_back(line.substr(line.find('\t') + 1));
    }
    return messages;
  }

  // The order of these members matters: the trace path needs the folder, and the environment
  // override needs the path.
  testing::TempDir dir;
  std::filesystem::path trace_file = dir / "trace.txt";
  platform::ScopedEnvironmentOverride trace{"VELMOR_TRAY_TRACE", trace_file.string()};
  TrayCell tray = make_tray_cell();
  FakeDesktop desktop;
};

// Three switches for the fake desktop and what one first minimise must do with them. The hidden
// field serves as the expected return value and also decides the expected visibility and whether
// the cell holds an icon.
struct FirstMinimizeCase {
  const char* name;
  bool tray;
  bool bitmap_works;
  bool show_works;
  bool hidden;
  Lines desktop;
  std::string last_trace;
};

TEST_F(TrayMachine, FirstMinimiseMakesTheIconOnlyWhereATrayCanShowIt) {
  const FirstMinimizeCase cases[] = {
      {"tray present",
       true,
       true,
       true,
       true,
       {"make icon", "show Repaso de Velmor", "menu es", "hide frame"},
       "minimize_to_resident_tray: created tray and hid frame"},
      {"no tray: the window stays",
       false,
       true,
       true,
       false,
       {},
       "minimize_to_resident_tray: initial set_icon failed"},
      {"bitmap fails",
       true,
       false,
       true,
       false,
       {"make icon"},
       "minimize_to_resident_tray: icon bitmap failed"},
      {"show fails",
       true,
       true,
       false,
       false,
       {"make icon", "show Repaso de Velmor"},
       "minimize_to_resident_tray: initial set_icon failed"},
  };
  for (const FirstMinimizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cell for each row, since an icon kept from the row before would turn this into a reuse
    // instead of a first minimise.
    tray = make_tray_cell();
    desktop.tray = c.tray;
    desktop.bitmap_works = c.bitmap_works;
    desktop.show_works = c.show_works;
    EXPECT_EQ(minimize_to_resident_tray(tray, desktop, Language::Spanish), c.hidden);
    // Tells apart two failures that share a trace message: without a tray the log is empty, while
    // a refused show has already logged "make icon" and "show".
    EXPECT_EQ(desktop.take_log(), c.desktop);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(take_trace(), (Lines{"minimize_to_resident_tray: requested", c.last_trace}));
    EXPECT_EQ(tray->read()->visibility, c.hidden ? TrayVisibility::InTray : TrayVisibility::None);
    // A failed first attempt must leave no icon in the cell, even when one was made and then
    // refused to show.
    EXPECT_EQ(tray->read()->icon != nullptr, c.hidden);
  }
}

TEST_F(TrayMachine, RestoreThenMinimiseReusesTheIconInTheNewLanguage) {
  ASSERT_TRUE(minimize_to_resident_tray(tray, desktop, Language::English));
  // Minimising again while in the tray still counts as success.
  EXPECT_TRUE(minimize_to_resident_tray(tray, desktop, Language::English));
  desktop.take_log();
  // Each of the two calls traced two messages, so index 3 is the last one of the second call.
  EXPECT_EQ(take_trace()[3], "minimize_to_resident_tray: tray already visible");

  restore_from_resident_tray(tray, desktop);
  EXPECT_EQ(desktop.take_log(), (Lines{"remove", "show frame"}));
  EXPECT_EQ(
      take_trace(),
      (Lines{"restore_from_resident_tray: requested", "hide_resident_tray_icon: removing icon",
             "hide_resident_tray_icon: icon removed", "restore_from_resident_tray: frame shown"}));
  // Shown, not None: the icon has been removed from view, but the cell keeps it for the next
  // minimise.
  EXPECT_EQ(tray->read()->visibility, TrayVisibility::Shown);

  EXPECT_TRUE(minimize_to_resident_tray(tray, desktop, Language::Galician));
  // No "make icon" here, which proves the reuse; the menu is set again so that it follows the new
  // language.
  EXPECT_EQ(desktop.take_log(), (Lines{"show Repaso de Velmor", "menu gl", "hide frame"}));
  EXPECT_EQ(take_trace()[1], "minimize_to_resident_tray: reused tray and hid frame");
}

TEST_F(TrayMachine, ReuseFailsWhenTheTrayIsGoneOrRefuses) {
  ASSERT_TRUE(minimize_to_resident_tray(tray, desktop, Language::English));
  restore_from_resident_tray(tray, desktop);
  // The first round has no tray at all, the second has one whose icon refuses to show. Both must
  // end with the same message and leave the visibility at Shown, so the second round starts from
  // the same state as the first.
  for (const bool tray_present : {false, true}) {
    desktop.tray = tray_present;
    desktop.show_works = false;
    desktop.take_log();
    take_trace();
    EXPECT_FALSE(minimize_to_resident_tray(tray, desktop, Language::English));
    EXPECT_EQ(take_trace().back(), "minimize_to_resident_tray: set_icon failed");
    const Lines log = desktop.take_log();
    // The rounds may differ in their other calls, so only the one that would lose the window is
    // ruled out.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hide frame"), 0);
    EXPECT_EQ(tray->read()->visibility, TrayVisibility::Shown);
  }
}

struct PollCase {
  TrayPollFacts facts;
  TrayPollAction action;
};

TEST(TrayPoll, MinimisesOnlyWithTheSettingAndRestoresWhenTheTrayWentAway) {
  using V = TrayVisibility;
  // The two rows with InTray and both leading facts true differ only in the last fact, which alone
  // turns Nothing into Restore. The final row restores with the leading facts false as well, so a
  // hidden frame comes back whatever they say.
  const PollCase cases[] = {
      {{true, true, V::None, true}, TrayPollAction::Minimize},
      {{true, true, V::Shown, true}, TrayPollAction::Minimize},
      {{false, true, V::None, true}, TrayPollAction::Nothing},
      {{true, false, V::Shown, true}, TrayPollAction::Nothing},
      {{true, true, V::InTray, true}, TrayPollAction::Nothing},
      {{true, true, V::InTray, false}, TrayPollAction::Restore},
      {{false, false, V::InTray, false}, TrayPollAction::Restore},
  };
  for (const PollCase& c : cases) {
    EXPECT_EQ(tray_poll_action(c.facts), c.action)
        << c.facts.minimize_to_tray << c.facts.iconized << static_cast<int>(c.facts.visibility)
        << c.facts.tray_available;
  }
}

TEST_F(TrayMachine, QuitClosesOrComesBackWithoutTheIcon) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    tray = make_tray_cell();
    ASSERT_TRUE(minimize_to_resident_tray(tray, desktop, Language::English));
    desktop.take_log();
    take_trace();
    desktop.close_accepted = accepted;
    quit_from_resident_tray(tray, desktop);
    // A rejected close logs "remove" twice: once for the quit and once more for the restore that
    // follows, so removing an icon that is already gone has to be harmless.
    const Lines expected_log = accepted ? Lines{"remove", "close frame", "exit"}
                                        : Lines{"remove", "close frame", "remove", "show frame"};
    EXPECT_EQ(desktop.take_log(), expected_log);
    const Lines trace_lines = take_trace();
    EXPECT_EQ(trace_lines[0], "quit_from_resident_tray: requested");
    // Messages 1 and 2, between the request and the outcome, are not compared here.
    EXPECT_EQ(trace_lines[3], accepted
                                  ? "quit_from_resident_tray: close accepted; exiting process"
                                  : "quit_from_resident_tray: close rejected; restoring frame");
    EXPECT_EQ(tray->read()->visibility, TrayVisibility::Shown);
  }
}

TEST_F(TrayMachine, ReleaseAtShutdownSaysWhetherAnIconWasMade) {
  EXPECT_FALSE(release_resident_tray_icon_for_shutdown(tray));
  EXPECT_EQ(take_trace(), Lines{"release_resident_tray_icon_for_shutdown: no resident tray"});
  hide_resident_tray_icon(tray);
  EXPECT_EQ(take_trace(), Lines{"hide_resident_tray_icon: no resident tray"});

  ASSERT_TRUE(minimize_to_resident_tray(tray, desktop, Language::English));
  // After a restore the icon is out of sight but still held, and that is enough for the release to
  // return true and remove it again.
  restore_from_resident_tray(tray, desktop);
  take_trace();
  desktop.take_log();
  EXPECT_TRUE(release_resident_tray_icon_for_shutdown(tray));
  EXPECT_EQ(desktop.take_log(), Lines{"remove"});
  EXPECT_EQ(take_trace(),
            (Lines{"release_resident_tray_icon_for_shutdown: removing icon",
                   "release_resident_tray_icon_for_shutdown: leaving taskbar object to process "
                   "teardown"}));
  EXPECT_EQ(tray->read()->visibility, TrayVisibility::None);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

TEST(TrayIcon, BorderSquareAndMarkInTheirColours) {
  const std::vector<std::uint8_t> pixels = tray_icon_rgba();
  // Must stop the test on a wrong size, since the lookups below do no range check. 4096 is 32 rows
  // of 32 pixels at 4 bytes each.
  ASSERT_EQ(pixels.size(), 4096U);
  const auto at = [&pixels](int row, int column) {
    // Row 7, column 24 gives (7 * 32 + 24) * 4 = 992, the first of that pixel's four bytes.
    const std::size_t i = static_cast<std::size_t>(row * 32 + column) * 4;
    return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  };
  const std::vector<int> dark{24, 78, 112, 255};
  const std::vector<int> light{36, 118, 155, 255};
  const std::vector<int> white{255, 255, 255, 255};
  for (const int edge : {0, 2, 29, 31}) {
    for (int along = 0; along < 32; ++along) {
      EXPECT_EQ(at(edge, along), dark);
      EXPECT_EQ(at(along, edge), dark);
    }
  }
  int white_pixels = 0;
  for (int row = 3; row < 29; ++row) {
    for (int column = 3; column < 29; ++column) {
      // An 18 by 18 box, 7 to 24 in both directions. White may appear only inside it, and any
      // other inner pixel must be exactly the light colour, so a blended edge fails.
      const bool inside_box = row >= 7 && row <= 24 && column >= 7 && column <= 24;
      if (at(row, column) == white) {
        ++white_pixels;
        EXPECT_TRUE(inside_box) << row << "," << column;
      } else {
        EXPECT_EQ(at(row, column), light) << row << "," << column;
      }
    }
  }
  // Two strokes 4 pixels wide on each of the mark's 18 rows.
  EXPECT_EQ(white_pixels, 18 * 8);
  // The count and the box alone would accept a mark whose top row starts further in; these two
  // pixels pin its upper ends to the box's corners.
  EXPECT_EQ(at(7, 7), white);
  EXPECT_EQ(at(7, 24), white);
}

}  // namespace
}  // namespace velmor
