// Card audio that cannot be played, reported in the real main window's status line.
#include "ui/window/card_audio_status.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_state_fixture.hpp"
#include "app/study/review_audio.hpp"
#include "support/fake_sound_player.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// Plays a card's prompt sound through a fake player told to fail for that file, then reads the
// main window's status line. pass_state() opens the deck and starts a pass over its two cards; the
// tests call the audio functions directly, without events, on the state it returns. The player and
// window live in the fixture, the state in each test.
class CardAudioStatusTest : public testing::AppStateTest {
 protected:
  CardAudioStatusTest() {
    // An "&" in the folder must show as itself, not as a mnemonic.
    deck_ = dir_ / "songs&verses.velmor-deck";
    testing::write_file(deck_, "deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\n");
    std::filesystem::create_directory(dir_ / "songs&verses");
    testing::write_file(prompt_, "RIFF");
    // Only this path fails, so clearing the set later lets the same file play.
    player_.failing.insert(prompt_.string());
  }

  AppState pass_state(ReviewAudioPolicy policy) {
    EffectiveSettings settings;
    settings.review_audio_policy = policy;
    auto state = open_deck_at_path(deck_, Language::English, settings);
    EXPECT_TRUE(state) << (state ? "" : state.error());
    auto pass = start_review_pass({0, 1}, 2, false, 1, testing::kNow);
    EXPECT_TRUE(pass);
    state->session = std::move(*pass);
    return std::move(*state);
  }

  std::string status() const { return unwrapped_label_text(*window_.label_status.get()); }
  void set_status(std::string_view text) const {
    window_.label_status.get()->SetLabelText(to_wx(text));
  }

  Path deck_;
  const Path prompt_ = dir_ / "songs&verses" / "1.prompt.wav";
  const std::string failure_ = "Could not play audio file: " + prompt_.string();
  testing::FakeSoundPlayer player_;
  MainWindowXrc loaded_ = load_main_window(nullptr, /*owned=*/true);
  MainWindow window_ = build_main_window(loaded_);
};

TEST_F(CardAudioStatusTest, EachCallShowsAFileThatCouldNotPlay) {
  AppState state = pass_state(ReviewAudioPolicy::Automatic);
  {
    const auto audio = state.audio.write();
    set_status("before");
    refresh_card_audio_state(*audio, window_, state);
    EXPECT_EQ(status(), failure_);

    // The text is reset before each call, so a failure left by the previous one can't satisfy the
    // check.
    set_status("before");
    // True although nothing played: the result doesn't report a playback failure.
    EXPECT_TRUE(toggle_current_card_audio(*audio, window_, state));
    EXPECT_EQ(status(), failure_);

    set_status("before");
    play_and_report_audio(audio->playing, *current_card_has_audio(state), window_, state);
    EXPECT_EQ(status(), failure_);
  }
  // A file that plays leaves the status line alone.
  player_.failing.clear();
  // The block above has ended its write borrow, so this second one can't overlap it.
  const auto audio = state.audio.write();
  set_status("before");
  EXPECT_TRUE(toggle_current_card_audio(*audio, window_, state));
  EXPECT_EQ(status(), "before");
  EXPECT_TRUE(audio->playing);
}

TEST_F(CardAudioStatusTest, NoFileNoChange) {
  // The sound file is still on disk and still set to fail; the Off policy keeps it from being
  // tried, which the empty call list confirms.
  AppState state = pass_state(ReviewAudioPolicy::Off);
  const auto audio = state.audio.write();
  set_status("before");
  EXPECT_FALSE(toggle_current_card_audio(*audio, window_, state));
  refresh_card_audio_state(*audio, window_, state);
  EXPECT_EQ(status(), "before");
  EXPECT_TRUE(player_.calls.empty());
}

}  // namespace
}  // namespace velmor
