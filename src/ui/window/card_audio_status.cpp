/*
 * Each call passes the audio work to the study code, which hands back an optional failure text,
 * and show_failure puts that text in the status line. The state is only read here; what is playing
 * is kept in the slot or audio state the caller passes in.
 */
#include "ui/window/card_audio_status.hpp"

#include <optional>
#include <string>

#include "app/study/review_audio.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// No text means nothing failed, and the status line then keeps what it already shows.
void show_failure(const MainWindow& window, const std::optional<std::string>& text) {
  if (!text) {
    return;
  }
  // A path may hold "&", which must show as itself, not as a mnemonic.
  set_wrapped_label_text(window.label_status, *text);
}

}  // namespace

void play_and_report_audio(PlaybackSlot& playing, const CardAudioFile& file,
                           const MainWindow& window, const AppState& state) {
  show_failure(window, play_audio_reporting(playing, file, state.language));
}

bool toggle_current_card_audio(CardAudioState& audio, const MainWindow& window,
                               const AppState& state) {
  const CurrentAudioToggle toggled = toggle_current_card_audio_file(audio, state);
  show_failure(window, toggled.failure_text);
  return toggled.had_file;
}

void refresh_card_audio_state(CardAudioState& audio, const MainWindow& window,
                              const AppState& state) {
  show_failure(window, follow_card_audio_to_view(audio, state));
}

}  // namespace velmor
