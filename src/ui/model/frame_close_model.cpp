/*
 * Runs the close in a fixed order: timers and audio are stopped and a running pass is stored, then
 * the view is saved, and that result picks between letting the window go and refusing. Only let_go
 * deletes the timers, so a refused close keeps them.
 */
#include "ui/model/frame_close_model.hpp"

namespace velmor {
namespace {

CloseFate let_go(CloseSteps& steps) {
  steps.delete_timers();
  const bool had_tray = steps.release_tray();
  steps.trace("frame_close: accepted");
  if (had_tray) {
    steps.trace("frame_close: tray object released; exiting process");
    steps.exit_process();
    return CloseFate::Exited;
  }
  return CloseFate::Closed;
}

}  // namespace

CloseFate run_frame_close(CloseSteps& steps, CloseMemory& memory, bool can_veto) {
  steps.trace("frame_close: requested");
  steps.stop_due_timer();
  steps.stop_card_audio();
  steps.stop_tray_timer();
  steps.end_running_pass();
  const auto saved = steps.save_view();
  if (saved) {
    return let_go(steps);
  }
  // Only the first write failure refuses. A second one closes without an error box, since the box
  // below is for read failures.
  const bool refuse =
      saved.error().stage == ConfigFileError::Stage::Write && !memory.refused_after_write_failure;
  if (!refuse) {
    if (saved.error().stage == ConfigFileError::Stage::Read) {
      steps.show_save_error(saved.error());
    }
    return let_go(steps);
  }
  steps.trace("frame_close: rejected after persistence failure");
  memory.refused_after_write_failure = true;
  steps.show_save_error(saved.error());
  return can_veto ? CloseFate::Vetoed : CloseFate::NotVetoable;
}

}  // namespace velmor
