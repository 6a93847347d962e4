/*
 * Maps a study item's key and shown side to a WAV file beside the deck, and plays such files
 * through a slot the caller owns. Every start goes through play_audio_file, which empties the slot
 * first and fills it only once the player has taken the file. A sound that runs out stays in the
 * slot until a later toggle, start or stop, and playback_ended tells it from one still sounding.
 */
#include "app/study/card_audio.hpp"

#include <chrono>
#include <utility>

#include "app/sound/wav_duration.hpp"
#include "engine/study_item.hpp"
#include "platform/file_system.hpp"
#include "platform/sound_player.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

CardAudioSide swapped(CardAudioSide side) {
  return side == CardAudioSide::Prompt ? CardAudioSide::Response : CardAudioSide::Prompt;
}

// The deck's audio folder: its parent joined with its stem, or the stem alone.
std::optional<Path> card_audio_folder(const Path& deck_path) {
  const std::optional<std::string> stem = path_file_stem(deck_path);
  if (!stem || stem->empty()) {
    return std::nullopt;
  }
  const std::optional<Path> parent = path_parent(deck_path);
  if (!parent || parent->empty()) {
    return Path(*stem);
  }
  return join_path(*parent, *stem);
}

// The sound's length from the file's header; none when the file cannot be read or its header
// does not say.
std::optional<std::chrono::nanoseconds> header_duration(const Path& path) {
  const auto bytes = platform::read_whole_file(path);
  if (!bytes) {
    return std::nullopt;
  }
  const std::optional<double> seconds = wav_duration_seconds(*bytes);
  if (!seconds) {
    return std::nullopt;
  }
  // The cast drops fractions of a nanosecond: 1.5 seconds becomes 1,500,000,000 ns.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(*seconds));
}

}  // namespace

std::string_view card_audio_side_word(CardAudioSide side) {
  return side == CardAudioSide::Prompt ? "prompt" : "response";
}

std::optional<CardAudioFile> find_card_audio_file(const Path& deck_path, std::string_view datum_key,
                                                  CardAudioSide shown_side) {
  // Files are named by card id, and a reverse item has no id of its own, so its key is cut back to
  // the forward key before the id is parsed.
  const std::optional<DatumKey> forward_key = strip_reverse_suffix(datum_key);
  const bool reversed = forward_key.has_value();
  const std::optional<std::uint64_t> card_id =
      parse_card_key(reversed ? std::string_view(*forward_key) : datum_key);
  if (!card_id) {
    return std::nullopt;
  }
  const std::optional<Path> folder = card_audio_folder(deck_path);
  if (!folder) {
    return std::nullopt;
  }
  // A reverse item shows the card's response as its prompt: for card 12, the shown prompt leads to
  // 12.response.wav.
  const CardAudioSide file_side = reversed ? swapped(shown_side) : shown_side;
  const Path path = join_path(*folder, std::to_string(*card_id) + "." +
                                           std::string(card_audio_side_word(file_side)) + ".wav");
  // A failed existence check counts as no file.
  if (!platform::file_exists(path).value_or(false) || platform::is_folder(path)) {
    return std::nullopt;
  }
  return CardAudioFile{path, *card_id, shown_side, file_side, reversed};
}

bool same_audio_file(const CardAudioFile& a, const CardAudioFile& b) {
  return a.card_id == b.card_id && a.reversed == b.reversed && a.shown_side == b.shown_side &&
         a.file_side == b.file_side && paths_equal(a.path, b.path);
}

bool playback_ended(const AudioPlayback& playback, platform::MonotonicTime now) {
  // The end itself counts as ended: a 2 s sound started at 10 s has ended from 12 s on.
  return playback.duration && now - playback.started_at >= *playback.duration;
}

std::expected<void, AudioPlayFailed> play_audio_file(PlaybackSlot& playing,
                                                     const CardAudioFile& file) {
  stop_audio_playback(playing);
  if (!platform::sound_player().play(file.path)) {
    return std::unexpected(AudioPlayFailed{file.path});
  }
  // The clock is read before the header, so that the time spent reading the file does not shift
  // the recorded start.
  const platform::MonotonicTime started_at = platform::monotonic_now();
  playing = AudioPlayback{file, started_at, header_duration(file.path)};
  return {};
}

std::expected<void, AudioPlayFailed> toggle_audio_file(PlaybackSlot& playing,
                                                       const CardAudioFile& file) {
  // This test comes before the comparison of files, so that pressing Play on a file that has run
  // out plays it again instead of stopping it. When a different file is still playing, neither
  // branch applies and play_audio_file stops it.
  if (playing && playback_ended(*playing, platform::monotonic_now())) {
    // The sound is over: nothing to stop.
    playing.reset();
  } else if (playing && same_audio_file(playing->file, file)) {
    stop_audio_playback(playing);
    return {};
  }
  return play_audio_file(playing, file);
}

void stop_audio_playback(PlaybackSlot& playing) {
  // The channel is shared by all slots, so an empty slot must not reach stop_all: it would cut off
  // a sound started from another slot.
  if (std::exchange(playing, std::nullopt)) {
    platform::sound_player().stop_all();
  }
}

std::string audio_play_failed_text(Language language, const AudioPlayFailed& failure) {
  return msg_audio_play_failed(language, path_display_text(failure.path));
}

std::optional<std::string> play_audio_reporting(PlaybackSlot& playing, const CardAudioFile& file,
                                                Language language) {
  if (auto played = play_audio_file(playing, file); !played) {
    return audio_play_failed_text(language, played.error());
  }
  return std::nullopt;
}

}  // namespace velmor
