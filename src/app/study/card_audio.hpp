// Card audio files and their playback: finding the WAV file of a card side in the folder beside
// the deck, and playing, toggling and stopping it in a playback slot on the process's one sound
// channel. A playback knows from the file's header when its sound has ended.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/study/card_audio_state.hpp"
#include "platform/monotonic_clock.hpp"
#include "platform/path_text.hpp"
#include "texts/messages.hpp"

namespace velmor {

// "prompt" or "response", as in the file names.
std::string_view card_audio_side_word(CardAudioSide side);

// For deck D/name.ext, the file D/name/<id>.<side>.wav of the card the key names, the side
// swapped for a reverse item; none for a key without a card id, a deck path without a stem, or
// when no such file exists (a folder does not count).
std::optional<CardAudioFile> find_card_audio_file(const Path& deck_path, std::string_view datum_key,
                                                  CardAudioSide shown_side);

// The same card, item direction and sides, and paths equal as paths.
bool same_audio_file(const CardAudioFile& a, const CardAudioFile& b);

// A playback whose length is known has ended once that much time has passed since it started;
// one of unknown length never ends.
bool playback_ended(const AudioPlayback& playback, platform::MonotonicTime now);

// The file that the sound player could not start.
struct AudioPlayFailed {
  Path path;
};

// The slot of one playback: the state's card audio, or an exam question's own.
using PlaybackSlot = std::optional<AudioPlayback>;

// Stops what the slot plays, starts the file and keeps it in the slot with its start and its
// length from the header. A failure leaves the slot empty.
[[nodiscard]] std::expected<void, AudioPlayFailed> play_audio_file(PlaybackSlot& playing,
                                                                   const CardAudioFile& file);

// Play/Stop for one file: stops the file while it still plays, else plays it.
[[nodiscard]] std::expected<void, AudioPlayFailed> toggle_audio_file(PlaybackSlot& playing,
                                                                     const CardAudioFile& file);

// Empties the slot and, when it held a playback, silences the sound channel.
void stop_audio_playback(PlaybackSlot& playing);

// "Could not play audio file: {path}" in the language.
std::string audio_play_failed_text(Language language, const AudioPlayFailed& failure);

// play_audio_file; the text for the status line when the file could not be played.
std::optional<std::string> play_audio_reporting(PlaybackSlot& playing, const CardAudioFile& file,
                                                Language language);

}  // namespace velmor
