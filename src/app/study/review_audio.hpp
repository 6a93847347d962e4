// Card audio during a review pass: the file of the side on screen, Play/Stop for it, and what
// each redraw of the window does to the playback under the review audio policy. Each returns
// the text the status line shows when a file could not be played; the window only shows it.
#pragma once

#include <optional>
#include <string>

#include "app/state/app_state.hpp"
#include "app/study/card_audio.hpp"

namespace velmor {

// The audio file of the side on screen in the running pass (the prompt until a guess is given,
// then the response); none when the policy is Off, no pass runs or it has no current item.
std::optional<CardAudioFile> current_card_has_audio(const AppState& state);

struct CurrentAudioToggle {
  bool had_file = false;  // there was a file to play or stop
  std::optional<std::string> failure_text;
};

// Play/Stop for the side on screen; the automatic policy's memory of the side is left alone.
CurrentAudioToggle toggle_current_card_audio_file(CardAudioState& audio, const AppState& state);

// Silences a sound whose side is no longer on screen, and under the automatic policy plays each
// newly shown side once: redrawing the same side neither restarts it nor undoes a stop.
std::optional<std::string> follow_card_audio_to_view(CardAudioState& audio, const AppState& state);

}  // namespace velmor
