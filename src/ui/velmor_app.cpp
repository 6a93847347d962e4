/*
 * Start-up builds the window first, so even a failed merge or deck has a window to report in.
 * start_application then merges the legacy files, reads the settings and opens the deck; only
 * after that do the shared state, the timers and the handlers come into being. Either failure
 * returns early with those members still null. run_main hands control to the toolkit, which calls
 * OnInit, and start_failed carries a fatal failure back out to the exit code.
 */
#include "ui/velmor_app.hpp"

#include <exception>
#include <iostream>

#include "app/files/app_config.hpp"
#include "app/files/file_ops.hpp"
#include "texts/message_builders.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/tray/resident_tray.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/main_window_wiring.hpp"
#include "ui/window/recent_decks_menu.hpp"

namespace velmor {
namespace {

constexpr int kDueCountMillis = 60'000;

// Kept outside the application object, which the toolkit deletes when its run ends.
bool start_failed = false;

void show_centred(const MainWindow& window) {
  window.window.with([](wxFrame& frame) {
    frame.Show();
    frame.Centre(wxBOTH);
  });
}

// Rethrows to get the exception's type back: a std::exception prints its own text, anything else a
// fixed line.
void print_failure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  } catch (...) {
    std::cerr << "unknown failure\n";
  }
}

// The 60 s timer on panel_root, whose tick counts the due cards and may play a reminder.
void start_due_count_timer(const MainWindow& window, const SharedAppState& state,
                           const TrayCell& tray, const TimerSlot& slot) {
  window.panel_root.with([&](wxPanel& panel) {
    auto timer = std::make_unique<wxTimer>(&panel, wxID_ANY);
    // The handler captures copies because the parameters are references that end with this call,
    // while the timer goes on ticking.
    bind_handler(panel, wxEVT_TIMER, [window, state, tray](wxTimerEvent&) {
      on_ready_timer_tick(window, state, tray);
    });
    timer->Start(kDueCountMillis, wxTIMER_CONTINUOUS);
    auto held = slot->write();
    // A timer already running in the slot is stopped before the assignment destroys it, so the
    // slot never leaves two of them ticking.
    if (*held && (*held)->IsRunning()) {
      (*held)->Stop();
    }
    *held = std::move(timer);
  });
}

}  // namespace

StartupFiles startup_files_beside_executable() {
  return {resolve_beside_executable("velmor.ini"), resolve_beside_executable("velmor-settings.txt"),
          resolve_beside_executable("velmor-last-open-deck.txt")};
}

StartedProgram start_application(const StartupFiles& files) {
  // Loaded as not owned, so the frame outlives this record, which is gone when the function
  // returns.
  const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/false);
  StartedProgram started{build_main_window(loaded), nullptr, nullptr, nullptr, nullptr};
  const MainWindow& window = started.window;
  const auto migrated =
      migrate_legacy_config(files.settings, files.legacy_settings, files.legacy_last_deck);
  if (!migrated) {
    // The settings were not read, so the window speaks English.
    apply_ui_language(window, Language::English);
    show_startup_failure(
        window, msg_review_start_failed(Language::English,
                                        display_text(migrated.error(), Language::English)));
    show_centred(window);
    return started;
  }
  const EffectiveSettings settings = load_startup_settings(files.settings);
  apply_ui_language(window, settings.language);
  auto opened = open_startup_deck(settings.language, settings);
  if (!opened) {
    show_startup_failure(window, msg_review_start_failed(settings.language, opened.error()));
    show_centred(window);
    return started;
  }
  started.state = make_shared_app_state(std::move(*opened));
  started.tray = make_tray_cell();
  started.due_timer = make_timer_slot();
  start_due_count_timer(window, started.state, started.tray, started.due_timer);
  started.tray_timer = start_tray_poll_timer(window, started.state, started.tray);
  wire_main_window_handlers(window, started.state, started.due_timer, started.tray_timer,
                            started.tray);
  {
    // The block ends the read borrow before the focus change and the showing below, which can
    // raise events whose handlers may want the state.
    const auto read = started.state->read();
    refresh_main_window(window, *read);
    // The menu was built against the settings file's last deck; the deck opened may be the
    // default one instead.
    window.window.with([&](wxFrame& frame) {
      rebuild_recent_decks_menu(frame, read->language, read->deck_path, files.settings);
    });
  }
  window.text_cycle_summary.with([](wxTextCtrl& text) { text.SetFocus(); });
  show_centred(window);
  return started;
}

void start_application() {
  // The returned record is dropped here, so whatever must outlive start-up has to be held by the
  // handlers' own copies.
  start_application(startup_files_beside_executable());
}

bool VelmorApp::OnInit() {
  try {
    start_application();
    return true;
  } catch (...) {
    print_failure(std::current_exception());
    start_failed = true;
    // False makes the toolkit leave without entering its event loop.
    return false;
  }
}

bool VelmorApp::OnExceptionInMainLoop() {
  print_failure(std::current_exception());
  return true;
}

int run_main(int argc, char** argv) {
  wxApp::SetInstance(new VelmorApp);
  wxEntry(argc, argv);
  // The result of wxEntry is not used: a window left inert by a failed merge or deck still gives
  // 0.
  return start_failed ? 1 : 0;
}

}  // namespace velmor
