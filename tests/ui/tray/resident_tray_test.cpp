// The tray on the real toolkit without a system tray (as under a bare X server): the icon's
// menu in the language, its posted commands, a minimise that keeps the window, and the
// reminder sound through the program's player.
#include "ui/tray/resident_tray.hpp"

#include <gtest/gtest.h>

#include <wx/taskbar.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sound/reminder_sound.hpp"
#include "platform/environment.hpp"
#include "platform/process.hpp"
#include "support/fake_sound_player.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/velmor_app.hpp"

namespace velmor {
namespace {

using Lines = std::vector<std::string>;

// Members are declared in the order they depend on each other: the folder comes first, then the
// overrides that point into it, and the started program last. Destruction runs backwards, so the
// program goes while its environment, exit hook and folder still stand. A test calls start()
// itself, as the sound test runs without a program.
class ResidentTrayTest : public ::testing::Test {
 protected:
  ~ResidentTrayTest() override {
    // The timers go first, as the close handler deletes them: a tick must never reach a frame
    // that is gone.
    for (const TimerSlot& slot : {program_.due_timer, program_.tray_timer}) {
      // A slot is null when the test never called start().
      if (slot) {
        slot->write()->reset();
      }
    }
    if (wxFrame* frame = program_.window.window.get()) {
      frame->Destroy();
    }
    // Destroy() on a top-level window merely queues the deletion, so the loop must turn here,
    // before the members are torn down.
    testing::process_pending_events();
  }

  // The configuration is on disk before the program starts, so start-up already sees
  // minimize_to_tray set. The function must return void because ASSERT_NE leaves it with a bare
  // return.
  void start() {
    Settings settings;
    settings.minimize_to_tray = true;
    testing::write_file(
        folder_ / "velmor.ini",
        render_config_text(settings, std::nullopt, {}, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
    program_ = start_application({folder_ / "velmor.ini", folder_ / "velmor-settings.txt",
                                  folder_ / "velmor-last-open-deck.txt"});
    ASSERT_NE(program_.state, nullptr);
  }

  // Reading also deletes the file, so a call returns just what was traced since the one before,
  // and no file means no messages. Text up to the first tab is dropped. A line without a tab stays
  // whole, as npos + 1 wraps round to 0.
  Lines take_trace() {
    Lines messages;
    if (!std::filesystem::exists(trace_file_)) {
      return messages;
    }
    std::istringstream text(testing::read_file(trace_file_));
    std::filesystem::remove(trace_file_);
    for (std::string line; std::getline(text, line);) {
      messages.push_back(line.substr(line.find('\t') + 1));
    }
    return messages;
  }

  testing::TempDir folder_;
  platform::ScopedExecutableFolderOverride beside_{folder_.path()};
  platform::ScopedEnvironmentOverride runtime_{"XDG_RUNTIME_DIR", folder_.path().string()};
  const Path trace_file_ = folder_ / "trace.txt";
  platform::ScopedEnvironmentOverride trace_{"VELMOR_TRAY_TRACE", trace_file_.string()};
  std::vector<int> exits_;
  // Exit codes are collected instead of ending the test process. exits_ is declared earlier
  // because this lambda writes to it.
  platform::ScopedProcessExitOverride exit_{[this](int code) { exits_.push_back(code); }};
  StartedProgram program_;
};

TEST(TrayMenu, RestoreAndQuitInTheLanguage) {
  for (const Language language : {Language::English, Language::Spanish, Language::Galician}) {
    const std::string code(language_code(language));
    const std::unique_ptr<wxMenu> menu = build_tray_menu(language);
    ASSERT_EQ(menu->GetMenuItemCount(), 2U);
    const wxMenuItem* restore = menu->FindItemByPosition(0);
    const wxMenuItem* quit = menu->FindItemByPosition(1);
    EXPECT_EQ(restore->GetId(), 32001);
    EXPECT_EQ(quit->GetId(), 32002);
    EXPECT_EQ(from_wx(restore->GetItemLabel()), translate(code, "&Restore"));
    EXPECT_EQ(from_wx(quit->GetItemLabel()), translate(code, "&Quit"));
  }
  // Written out, because the loop compares translate() with itself and would accept a catalogue
  // that returned English.
  EXPECT_EQ(from_wx(build_tray_menu(Language::Spanish)->FindItemByPosition(0)->GetItemLabel()),
            "&Restaurar");
}

TEST_F(ResidentTrayTest, TheIconMenuPostsItsCommandsToTheFrame) {
  start();
  wxFrame& frame = *program_.window.window.get();
  std::vector<int> posted;
  // The handler bound last runs first. Skip() passes the event on, so the program's own handler
  // still acts on it.
  frame.Bind(wxEVT_MENU, [&posted](wxCommandEvent& event) {
    posted.push_back(event.GetId());
    event.Skip();
  });
  for (const int id : {32001, 32002, 32026}) {
    wxCommandEvent event(wxEVT_MENU, id);
    // The event starts as skipped, so a cleared flag proves that taskbar_menu took the command.
    // 32026 stays skipped and leaves no trace line.
    event.Skip(true);
    taskbar_menu(&frame, event);
    EXPECT_EQ(event.GetSkipped(), id == 32026) << id;
  }
  EXPECT_EQ(take_trace(),
            (Lines{"taskbar_menu: posting restore command", "taskbar_menu: posting quit command"}));
  EXPECT_TRUE(posted.empty()) << "queued, not handled at once";
  // On the next turn of the loop the frame runs them: restore, then quit, which ends the program.
  testing::process_pending_events();
  EXPECT_EQ(posted, (std::vector<int>{32001, 32002}));
  const Lines run = take_trace();
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front(), "frame_menu: processing posted restore command");
  EXPECT_EQ(run.back(), "quit_from_resident_tray: close accepted; exiting process");
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(ResidentTrayTest, WithoutASystemTrayMinimisingKeepsTheWindow) {
  start();
  ASSERT_FALSE(wxTaskBarIcon::IsAvailable()) << "this test needs a display without a tray";
  // Throws away what start-up traced, so the comparison below sees the minimise alone.
  take_trace();
  EXPECT_FALSE(minimize_to_resident_tray(program_.window, program_.tray, Language::English));
  EXPECT_TRUE(program_.window.window.get()->IsShown());
  EXPECT_EQ(program_.tray->read()->visibility, TrayVisibility::None);
  EXPECT_EQ(take_trace(), (Lines{"minimize_to_resident_tray: requested",
                                 "minimize_to_resident_tray: initial set_icon failed"}));

  // Restoring with no icon present must still go through and leave the frame shown.
  run_restore_from_tray_command({program_.state, program_.tray, program_.window});
  EXPECT_EQ(take_trace(), (Lines{"frame_menu: processing posted restore command",
                                 "restore_from_resident_tray: requested",
                                 "hide_resident_tray_icon: no resident tray",
                                 "restore_from_resident_tray: frame shown"}));
  EXPECT_TRUE(program_.window.window.get()->IsShown());

  // An accepted quit ends the process.
  run_quit_from_tray_command({program_.state, program_.tray, program_.window});
  testing::process_pending_events();
  EXPECT_EQ(take_trace().back(), "quit_from_resident_tray: close accepted; exiting process");
  EXPECT_EQ(exits_, std::vector<int>{0});
}

// Needs no started program: the folder and runtime overrides of the fixture are enough for the
// sound file to land under folder_, where its bytes are compared.
TEST_F(ResidentTrayTest, TheReminderPlaysThroughTheProgramsPlayer) {
  testing::FakeSoundPlayer player;
  play_due_reminder_sound(true);
  EXPECT_EQ(player.take_calls(), Lines{"play velmor-more-reviews-due-v1.wav"});
  EXPECT_EQ(testing::read_file(folder_ / "velmor" / "velmor-more-reviews-due-v1.wav"),
            reminder_wav_bytes(true));
}

}  // namespace
}  // namespace velmor
