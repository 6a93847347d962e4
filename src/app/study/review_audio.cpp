/*
 * Works out which sound belongs to the side on screen and starts or stops playback in the caller's
 * CardAudioState. Both entry points first drop a playback that has ended, then look the file up
 * afresh. In that state, "playing" is the sound under way and "current" the side last seen under
 * the automatic policy.
 */
#include "app/study/review_audio.hpp"

namespace velmor {
namespace {

void forget_ended_playback(CardAudioState& audio) {
  if (audio.playing && playback_ended(*audio.playing, platform::monotonic_now())) {
    // The sound is over: forgotten without touching the channel.
    audio.playing.reset();
  }
}

// Two empty values do not count as the same, so a missing file never matches.
bool is_same(const std::optional<CardAudioFile>& a, const std::optional<CardAudioFile>& b) {
  return a && b && same_audio_file(*a, *b);
}

}  // namespace

std::optional<CardAudioFile> current_card_has_audio(const AppState& state) {
  if (state.settings.review_audio_policy == ReviewAudioPolicy::Off || !state.session) {
    return std::nullopt;
  }
  const std::optional<StudyItem> item = current_session_item(state);
  if (!item) {
    return std::nullopt;
  }
  const CardAudioSide shown =
      state.session->phase == kPromptShownPhase ? CardAudioSide::Prompt : CardAudioSide::Response;
  return find_card_audio_file(state.deck_path, item->datum_key, shown);
}

CurrentAudioToggle toggle_current_card_audio_file(CardAudioState& audio, const AppState& state) {
  forget_ended_playback(audio);
  const std::optional<CardAudioFile> file = current_card_has_audio(state);
  if (!file) {
    return {};
  }
  // Ended playbacks were dropped above, so a match is a sound still under way and the press means
  // Stop.
  if (audio.playing && same_audio_file(audio.playing->file, *file)) {
    stop_audio_playback(audio.playing);
    return {true, std::nullopt};
  }
  return {true, play_audio_reporting(audio.playing, *file, state.language)};
}

std::optional<std::string> follow_card_audio_to_view(CardAudioState& audio, const AppState& state) {
  forget_ended_playback(audio);
  const std::optional<CardAudioFile> shown = current_card_has_audio(state);
  if (audio.playing && !is_same(audio.playing->file, shown)) {
    stop_audio_playback(audio.playing);
  }
  switch (state.settings.review_audio_policy) {
    case ReviewAudioPolicy::Automatic:
      // A side without a file is remembered too, so coming back from it plays the earlier side
      // again.
      if (!shown || is_same(shown, audio.current)) {
        audio.current = shown;
        return std::nullopt;
      }
      audio.current = shown;
      return play_audio_reporting(audio.playing, *shown, state.language);
    case ReviewAudioPolicy::Manual:
      return std::nullopt;
    case ReviewAudioPolicy::Off:
      // With the memory cleared, a return to Automatic plays the side on screen.
      audio.current.reset();
      stop_audio_playback(audio.playing);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace velmor
