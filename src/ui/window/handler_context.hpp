// What the main window's handlers capture: the shared state and a copy of the window record, and
// the cells of the tray and the two timers.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/timer.h>

#include "app/state/app_state.hpp"
#include "app/state/borrow_cell.hpp"
#include "ui/model/frame_close_model.hpp"
#include "ui/model/main_window_input_model.hpp"
#include "ui/model/resident_tray_model.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

// The cell of one timer; the close handler stops and deletes the timer in it.
using TimerSlot = std::shared_ptr<BorrowCell<std::unique_ptr<wxTimer>>>;
TimerSlot make_timer_slot();

struct HandlerContext {
  SharedAppState state;
  MainWindow window;
};

struct TrayHandlerContext {
  SharedAppState state;
  TrayCell tray;
  MainWindow window;
};

struct CloseHandlerContext {
  SharedAppState state;
  TrayCell tray;
  TimerSlot due_timer;
  TimerSlot tray_timer;
  MainWindow window;
  std::shared_ptr<CloseMemory> memory = std::make_shared<CloseMemory>();
};

}  // namespace velmor
