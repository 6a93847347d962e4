// Card audio from the main window: the three calls that play, toggle and follow the card's
// sound and show a file that could not be played in the status line.
#pragma once

#include "app/state/app_state.hpp"
#include "app/study/card_audio.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

void play_and_report_audio(PlaybackSlot& playing, const CardAudioFile& file,
                           const MainWindow& window, const AppState& state);

// Play/Stop for the side on screen; true when there was a file to play or stop.
bool toggle_current_card_audio(CardAudioState& audio, const MainWindow& window,
                               const AppState& state);

// The end of every redraw of the main window.
void refresh_card_audio_state(CardAudioState& audio, const MainWindow& window,
                              const AppState& state);

}  // namespace velmor
