// The close of the main window without the toolkit: the order of its steps, what a failed save
// of the list's view decides, and whether the process ends, the frame goes, or the close is
// refused. The window implements the steps with the toolkit, the tests with a recording fake.
#pragma once

#include <cstdint>
#include <expected>

#include "app/files/app_config.hpp"

namespace velmor {

class CloseSteps {
 public:
  virtual ~CloseSteps() = default;
  virtual void trace(std::string_view message) = 0;
  virtual void stop_due_timer() = 0;
  virtual void stop_card_audio() = 0;
  virtual void stop_tray_timer() = 0;
  // Stores a pass still running as an early end does; a finished pass was stored already.
  virtual void end_running_pass() = 0;
  [[nodiscard]] virtual std::expected<void, ConfigFileError> save_view() = 0;
  virtual void show_save_error(const ConfigFileError& error) = 0;
  // Takes both timers out of their slots and deletes them, the minute timer first.
  virtual void delete_timers() = 0;
  // True when a tray icon object had been made while the program ran.
  virtual bool release_tray() = 0;
  virtual void exit_process() = 0;
};

// What became of the close event.
enum class CloseFate : std::uint8_t {
  Closed,       // passed on: the toolkit destroys the frame
  Exited,       // the process was ended (only seen when exiting is a test's fake)
  Vetoed,       // the window stays
  NotVetoable,  // the save failed but the close could not be refused
};

// Kept between closes: a settings file that could not be written refuses the first close only,
// so that the user is never kept in the program by it.
struct CloseMemory {
  bool refused_after_write_failure = false;
};

// Trace, both timers and the audio stopped, a running pass stored, the view saved; then the
// timers deleted, the tray released and the process ended or the frame let go. A settings file
// that cannot be read shows the error and closes all the same; one that cannot be written
// refuses the close once, with the error shown.
CloseFate run_frame_close(CloseSteps& steps, CloseMemory& memory, bool can_veto);

}  // namespace velmor
