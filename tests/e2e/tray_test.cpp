// The tray on two desktops: icewm has a system tray, openbox has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/files/app_config.hpp"
#include "support/e2e_harness.hpp"
#include "support/temp_dir.hpp"

namespace velmor::e2e {
namespace {

using Lines = std::vector<std::string>;

// Call this before run.start(), so that the file already lies beside the program when it launches.
void write_tray_settings(const ProgramRun& run, Language language) {
  Settings settings;
  settings.minimize_to_tray = true;
  settings.language = language;
  testing::write_file(
      run.folder() / "velmor.ini",
      render_config_text(settings, std::nullopt, {}, ReadyCardFilter::All, ReadyCardSort::DeckOrder,
                         ReadyCardSortDirection::Ascending));
}

// A viewable window of the program other than the ones named: the tray icon, then its menu.
std::optional<std::string> other_program_window(const XSession& x, const Lines& known) {
  // Callers widen the known list as they go: with the frame named, the icon is found; with frame
  // and icon named, the menu. Empty after the default limit of wait_until.
  std::optional<std::string> found;
  wait_until([&] {
    std::istringstream ids(x.tool({"xdotool", "search", "--classname", "velmor"}));
    for (std::string id; ids >> id;) {
      if (std::find(known.begin(), known.end(), id) == known.end() && x.viewable(id)) {
        found = id;
        return true;
      }
    }
    return false;
  });
  return found;
}

bool trace_has(const ProgramRun& run, const std::string& message) {
  const Lines lines = run.trace();
  return std::find(lines.begin(), lines.end(), message) != lines.end();
}

// Goes through the whole life of the icon: minimise, restore by left click, minimise again, then
// quit from the menu. The second minimise matters because it takes the path that reuses the tray
// instead of creating it.
TEST(TrayEndToEnd, MinimiseHidesBehindTheIconAClickRestoresItsQuitExits) {
  XSession x(WindowManager::Icewm);
  ProgramRun run(x);
  write_tray_settings(run, Language::English);
  run.start();
  const std::string frame = run.main_window();

  x.tool({"xdotool", "windowminimize", frame});
  ASSERT_TRUE(wait_until([&] { return !x.viewable(frame); }));
  // An iconic window is not viewable either, so the check above cannot tell the two apart; the
  // WM_STATE can.
  EXPECT_TRUE(wait_until([&] {
    const std::string state = x.wm_state(frame);
    return state.empty() || state == "Withdrawn";
  })) << "withdrawn, not merely iconic";
  const auto icon = other_program_window(x, {frame});
  ASSERT_TRUE(icon) << "no icon in the tray";

  // The point 8, 8 counts from the icon window's own corner, so the test need not know where the
  // panel puts it. Button 1 restores the window, button 3 below opens the menu.
  x.tool({"xdotool", "mousemove", "--window", *icon, "8", "8", "click", "1"});
  ASSERT_TRUE(wait_until([&] { return x.viewable(frame); })) << "the click did not restore";

  x.tool({"xdotool", "windowminimize", frame});
  ASSERT_TRUE(wait_until([&] { return !x.viewable(frame); }));
  // The icon is looked up again, so the test does not rely on its window keeping the same id.
  const auto icon_again = other_program_window(x, {frame});
  ASSERT_TRUE(icon_again);
  x.tool({"xdotool", "mousemove", "--window", *icon_again, "8", "8", "click", "3"});
  ASSERT_TRUE(other_program_window(x, {frame, *icon_again})) << "no menu";
  x.screenshot("en", "tray-menu");
  // The menu's second item is Quit.
  x.tool({"xdotool", "key", "--delay", "100", "Down", "Down", "Return"});

  // Waiting for the exit also means that the trace read below is complete. A program still running
  // at the limit gives an empty optional, which does not equal 0.
  EXPECT_EQ(run.wait_exit(), 0);
  // Only the end of the trace is compared, but there in exact order: the quit command is posted,
  // the icon goes, and then the frame closes.
  const Lines expected_tail{
      "taskbar_menu: posting quit command",
      "frame_menu: processing posted quit command",
      "quit_from_resident_tray: requested",
      "hide_resident_tray_icon: removing icon",
      "hide_resident_tray_icon: icon removed",
      "frame_close: requested",
      "release_resident_tray_icon_for_shutdown: removing icon",
      "release_resident_tray_icon_for_shutdown: leaving taskbar object to process teardown",
      "frame_close: accepted",
      "frame_close: tray object released; exiting process",
  };
  const Lines lines = run.trace();
  // Without this guard, a shorter trace would put the start iterator before begin(). With 14
  // messages, the ten from index 4 on are compared.
  ASSERT_GE(lines.size(), expected_tail.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected_tail.size()), lines.end()),
            expected_tail);
  EXPECT_TRUE(trace_has(run, "minimize_to_resident_tray: created tray and hid frame"));
  EXPECT_TRUE(trace_has(run, "minimize_to_resident_tray: reused tray and hid frame"));
  // Quitting from the tray must leave the setting switched on in the file.
  EXPECT_TRUE(load_config(run.folder() / "velmor.ini")->settings.minimize_to_tray);
}

TEST(TrayEndToEnd, WithoutATrayTheWindowStaysIconicAndComesBack) {
  XSession x(WindowManager::Openbox);
  ProgramRun run(x);
  write_tray_settings(run, Language::English);
  run.start();
  const std::string frame = run.main_window();

  x.tool({"xdotool", "windowminimize", frame});
  ASSERT_TRUE(wait_until([&] { return x.wm_state(frame) == "Iconic"; }));
  // The window can be iconic before the program has tried to set its icon, so the failed attempt
  // is awaited before the absence of the success message is checked.
  ASSERT_TRUE(wait_until(
      [&] { return trace_has(run, "minimize_to_resident_tray: initial set_icon failed"); }));
  EXPECT_FALSE(trace_has(run, "minimize_to_resident_tray: created tray and hid frame"));
  // Still iconic a moment later: the poll never hides it where nothing could bring it back.
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(x.wm_state(frame), "Iconic");

  x.tool({"xdotool", "windowactivate", frame});
  ASSERT_TRUE(wait_until([&] { return x.wm_state(frame) == "Normal" && x.viewable(frame); }));
  // The key goes to the window that has the focus, so --sync first waits until the frame is
  // active.
  x.tool({"xdotool", "windowactivate", "--sync", frame, "key", "alt+F4"});
  EXPECT_EQ(run.wait_exit(), 0);
  // No tray object was kept, so the message about releasing it, which ends the other test's trace,
  // does not follow. The waits above have shown that the trace is not empty, as back() needs.
  EXPECT_EQ(run.trace().back(), "frame_close: accepted");
}

}  // namespace
}  // namespace velmor::e2e
