// The card audio of the side on screen in a running pass, as the main window uses it: whether
// that side has a file, the Play/Stop of the audio button, and the playback brought in line
// with what the window shows after each refresh.
#pragma once

#include <optional>

#include "app/app_state.hpp"
#include "app/card_audio_state.hpp"
#include "ui/main_window.hpp"

namespace velmor {

std::optional<CardAudioFile> current_card_has_audio(const AppState& state);
// True when there was a file to play or stop.
bool toggle_current_card_audio(CardAudioState& audio, const MainWindow& window,
                               const AppState& state);
void refresh_card_audio_state(CardAudioState& audio, const MainWindow& window,
                              const AppState& state);

}  // namespace velmor
