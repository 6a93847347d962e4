/*
 * Checks which sound calls follow from a change of card side, a press of the toggle and the audio
 * policy. A pass over three cards is placed in the state, and a fake player notes each play and
 * stop. Each redraw lets the audio state catch up with the side on view, and the toggle plays or
 * stops that side's file. A clock set by hand decides whether a sound counts as over.
 */
#include "app/study/review_audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/study/review_passes.hpp"
#include "support/fake_sound_player.hpp"
#include "support/wav_bytes.hpp"

namespace velmor {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Cards 1 and 2 have a prompt sound of one second; card 1 also a response sound; card 3 none.
class ReviewAudioTest : public testing::AppStateTest {
 protected:
  ReviewAudioTest() : clock_(platform::MonotonicTime(50s)) {
    write_deck("deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\nq3\n---\na3\n=3=\n");
    // Sound files are looked up in this folder by card id and side, as in 1.prompt.wav.
    std::filesystem::create_directory(dir_ / "deck");
    // One channel of 8-bit samples at 8,000 per second makes 8,000 bytes last one second.
    const std::string one_second = testing::wav_file(
        {{"fmt ", testing::fmt_body(1, 1, 8'000, 8)}, {"data", std::string(8'000, 'a')}});
    for (const char* name : {"1.prompt.wav", "1.response.wav", "2.prompt.wav"}) {
      testing::write_file(dir_ / "deck" / name, one_second);
    }
  }

  AppState pass_with(ReviewAudioPolicy policy) {
    EffectiveSettings settings;
    settings.review_audio_policy = policy;
    settings.review_db_backup_policy = ReviewDbBackupPolicy::Off;
    AppState state = opened(settings);
    // The pass is built directly, so the cards come in deck order and the tests know which sound
    // is next. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    auto pass = start_review_pass({0, 1, 2}, 3, false, 1, testing::kNow);
    EXPECT_TRUE(pass);
    state.session = std::move(*pass);
    return state;
  }

  // One redraw of the window: what the player was told.
  Calls redraw(AppState& state) {
    const auto audio = state.audio.write();
    EXPECT_EQ(follow_card_audio_to_view(*audio, state), std::nullopt);
    // Taking the calls also empties the list, so the next check sees only what came after this
    // one.
    return player_.take_calls();
  }
  Calls toggle(AppState& state, bool had_file = true) {
    const auto audio = state.audio.write();
    const CurrentAudioToggle toggled = toggle_current_card_audio_file(*audio, state);
    EXPECT_EQ(toggled.had_file, had_file);
    EXPECT_EQ(toggled.failure_text, std::nullopt);
    return player_.take_calls();
  }
  // The feedback call returns a summary only when the pass ends, so this helper must not be used
  // on the last card.
  static void next_card(AppState& state) {
    show_response_after_guess(state, PromptGuess::ProbablyKnow);
    ASSERT_FALSE(record_current_feedback(state, RecallFeedback::Good));
  }

  platform::ScopedMonotonicClockOverride clock_;
  testing::FakeSoundPlayer player_;
};

TEST_F(ReviewAudioTest, AutomaticPlaysEachNewlyShownSideOnce) {
  AppState state = pass_with(ReviewAudioPolicy::Automatic);
  const auto file = current_card_has_audio(state);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, dir_ / "deck" / "1.prompt.wav");
  EXPECT_EQ(redraw(state), (Calls{"play 1.prompt.wav"}));
  EXPECT_EQ(redraw(state), Calls{});

  show_response_after_guess(state, PromptGuess::DontKnow);
  EXPECT_EQ(redraw(state), (Calls{"stop", "play 1.response.wav"}));
  EXPECT_EQ(toggle(state), Calls{"stop"});
  // Stopped by the user: a redraw of the same side leaves it stopped.
  EXPECT_EQ(redraw(state), Calls{});

  // The user has already stopped the sound of card 1, so no further "stop" comes before the new
  // prompt.
  next_card(state);
  EXPECT_EQ(redraw(state), (Calls{"play 2.prompt.wav"}));
  show_response_after_guess(state, PromptGuess::DontKnow);
  EXPECT_EQ(redraw(state), Calls{"stop"}) << "a side without a file silences the one before";
  EXPECT_EQ(toggle(state, false), Calls{});
  EXPECT_FALSE(state.audio.read()->current);

  next_card(state);
  EXPECT_EQ(redraw(state), Calls{});
  state.session.reset();
  EXPECT_FALSE(current_card_has_audio(state));
  EXPECT_EQ(redraw(state), Calls{});
}

TEST_F(ReviewAudioTest, ManualPlaysOnlyOnRequestAndPlaysAgainOnceEnded) {
  AppState state = pass_with(ReviewAudioPolicy::Manual);
  EXPECT_EQ(redraw(state), Calls{});
  EXPECT_EQ(toggle(state), Calls{"play 1.prompt.wav"});
  clock_.advance(400ms);
  EXPECT_EQ(redraw(state), Calls{});
  EXPECT_EQ(toggle(state), Calls{"stop"});
  EXPECT_EQ(toggle(state), Calls{"play 1.prompt.wav"});
  // The replay began at this reading of the clock, so exactly one second has passed; a sound of
  // one second counts as over at that point.
  clock_.advance(1s);
  // Over by now: the toggle plays it again instead of stopping a silence.
  EXPECT_EQ(toggle(state), Calls{"play 1.prompt.wav"});
  show_response_after_guess(state, PromptGuess::NoGuess);
  // The prompt was playing again, so the change of side stops it. The response has a file too, but
  // this policy leaves it silent until asked.
  EXPECT_EQ(redraw(state), Calls{"stop"});
  EXPECT_FALSE(state.audio.read()->current);
}

TEST_F(ReviewAudioTest, OffFindsNoFileAndSilencesWhatPlays) {
  AppState state = pass_with(ReviewAudioPolicy::Manual);
  EXPECT_EQ(toggle(state), Calls{"play 1.prompt.wav"});
  // The policy changes during the pass, while the prompt is still sounding; the next redraw must
  // act on it.
  state.settings.review_audio_policy = ReviewAudioPolicy::Off;
  EXPECT_FALSE(current_card_has_audio(state));
  EXPECT_EQ(redraw(state), Calls{"stop"});
  EXPECT_FALSE(state.audio.read()->playing);
  EXPECT_EQ(toggle(state, false), Calls{});
}

TEST_F(ReviewAudioTest, AFileThatCannotPlayGivesTheStatusText) {
  AppState state = pass_with(ReviewAudioPolicy::Automatic);
  const Path prompt = dir_ / "deck" / "1.prompt.wav";
  player_.failing.insert(prompt.string());
  {
    // Write access is held only within this block, because redraw() asks for it again below.
    const auto audio = state.audio.write();
    EXPECT_EQ(follow_card_audio_to_view(*audio, state),
              "Could not play audio file: " + prompt.string());
    EXPECT_FALSE(audio->playing);
    // Unlike a redraw, the toggle tries the file again, so it reports the same failure a second
    // time.
    const CurrentAudioToggle toggled = toggle_current_card_audio_file(*audio, state);
    EXPECT_TRUE(toggled.had_file);
    EXPECT_EQ(toggled.failure_text, "Could not play audio file: " + prompt.string());
  }
  // The side counts as seen: the next redraw does not try again.
  player_.take_calls();
  EXPECT_EQ(redraw(state), Calls{});
}

}  // namespace
}  // namespace velmor
