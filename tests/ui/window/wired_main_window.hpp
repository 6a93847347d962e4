// The real main window over a real deck, with every handler wired and the frame shown: the
// fixture of the tests that drive the window through its own events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/frame.h>
#include <wx/listbox.h>

#include "support/ui_harness.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/layout_loader.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor::testing {

class WiredMainWindow : public ::testing::Test {
 protected:
  explicit WiredMainWindow(const std::vector<std::string>& prompts) : deck_(prompts) {
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, Language::English);
    state_ = make_shared_app_state(std::move(deck_.state()));
    tray_ = make_tray_cell();
    wire_main_window_handlers(window_, state_, make_timer_slot(), make_timer_slot(), tray_);
    refresh_main_window(window_, *state_->read());
    frame().Show();
    process_pending_events();
  }

  ~WiredMainWindow() override {
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    process_pending_events();
  }

  wxFrame& frame() { return *window_.window.get(); }
  wxListBox& list() { return *window_.list_ready_cards.get(); }

  DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
  TrayCell tray_;
};

}  // namespace velmor::testing
