// The card audio the application state keeps: the audio file of the side on screen and the
// sound that was started from one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/path_text.hpp"

namespace velmor {

enum class CardAudioSide : std::uint8_t { Prompt = 0, Response = 1 };

// The audio file of one shown side of a card.
struct CardAudioFile {
  Path path;
  std::uint64_t card_id = 0;
  CardAudioSide shown_side = CardAudioSide::Prompt;
  // The side of the card the file belongs to: the shown side, swapped for a reverse item.
  CardAudioSide file_side = CardAudioSide::Prompt;
  bool reversed = false;
};

// A sound that was started: its file, when it started and, when the file's header gives it,
// how long it lasts.
struct AudioPlayback {
  CardAudioFile file;
  std::chrono::steady_clock::time_point started_at;
  std::optional<std::chrono::nanoseconds> duration;
};

struct CardAudioState {
  std::optional<AudioPlayback> playing;
  // The side that automatic playback saw last.
  std::optional<CardAudioFile> current;
};

}  // namespace velmor
