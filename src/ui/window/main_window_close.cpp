/*
 * Carries out the closing of the main window: frame_close hands a WxCloseSteps to run_frame_close,
 * and the outcome it returns decides what happens to the wx event. Steps that need the shared
 * state borrow it for themselves, so frame_close must be entered with no borrow held.
 */
#include "ui/window/main_window_close.hpp"

#include "app/files/app_config.hpp"
#include "app/files/file_ops.hpp"
#include "app/files/tray_trace.hpp"
#include "app/study/card_audio.hpp"
#include "app/study/review_passes.hpp"
#include "platform/process.hpp"
#include "ui/ui_language.hpp"

namespace velmor {
namespace {

// Passes over an empty slot, which is what delete_timers leaves behind.
void stop_timer_in(const TimerSlot& slot) {
  const auto read = slot->read();
  if (*read && (*read)->IsRunning()) {
    (*read)->Stop();
  }
}

// With 5 cards queued, cursor 4 is unfinished and cursor 5 is not; an empty queue counts as
// finished.
bool pass_unfinished(const AppState& state) {
  return state.session != nullptr && state.session->cursor < state.session->queue.size();
}

class WxCloseSteps final : public CloseSteps {
 public:
  explicit WxCloseSteps(const CloseHandlerContext& context) : c_(context) {}

  void trace(std::string_view message) override { tray_trace(message); }
  void stop_due_timer() override { stop_timer_in(c_.due_timer); }
  void stop_card_audio() override {
    const auto read = c_.state->read();
    stop_audio_playback(read->audio.write()->playing);
  }
  void stop_tray_timer() override { stop_timer_in(c_.tray_timer); }
  // One write borrow covers both the check and the ending, so the pass cannot change in between.
  void end_running_pass() override {
    const auto write = c_.state->write();
    if (pass_unfinished(*write)) {
      end_pass_early(*write);
    }
  }
  std::expected<void, ConfigFileError> save_view() override {
    const auto read = c_.state->read();
    return save_ready_list_state(resolve_beside_executable("velmor.ini"), read->ready_card_filter,
                                 read->ready_card_sort, read->ready_card_sort_direction);
  }
  // The language is copied out first, so the read borrow has ended before the box opens.
  void show_save_error(const ConfigFileError& error) override {
    const Language language = c_.state->read()->language;
    show_error_box(c_.window.window.get(),
                   translate(language_code(language), "Could not save view"),
                   display_text(error, language));
  }
  void delete_timers() override {
    c_.due_timer->write()->reset();
    c_.tray_timer->write()->reset();
  }
  bool release_tray() override { return release_resident_tray_icon_for_shutdown(c_.tray); }
  void exit_process() override { platform::exit_process_now(0); }

 private:
  const CloseHandlerContext& c_;
};

}  // namespace

// Skip() lets the default wx handler destroy the frame, while Skip(false) ends the handling here
// without that. Veto() is allowed only when CanVeto() is true, which is why run_frame_close is
// told.
void frame_close(const CloseHandlerContext& context, wxCloseEvent& event) {
  WxCloseSteps steps(context);
  switch (run_frame_close(steps, *context.memory, event.CanVeto())) {
    case CloseFate::Closed:
      event.Skip();
      return;
    case CloseFate::Vetoed:
      event.Veto();
      return;
    case CloseFate::Exited:
    case CloseFate::NotVetoable:
      event.Skip(false);
      return;
  }
}

}  // namespace velmor
