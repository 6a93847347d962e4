/*
 * Checks how a card's sound file is found beside its deck and how a single playback slot plays,
 * stops and ends it. Lookup turns a study key and the side being shown into a file in the folder
 * named after the deck's stem, swapping sides for a reversed item. The playback tests pass such
 * files to functions that share one slot, while a fake player records the calls and an overridden
 * clock decides when a sound is over. The order of the recorded calls matters as much as the state
 * of the slot.
 */
#include "app/study/card_audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/study_item.hpp"
#include "support/fake_sound_player.hpp"
#include "support/temp_dir.hpp"
#include "support/wav_bytes.hpp"

namespace velmor {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// One key and shown side with the file it should lead to. Where file is empty no match is
// expected, and the loop skips reversed and file_side, so their defaults mean nothing in those
// rows.
struct LookupCase {
  std::string_view key;
  CardAudioSide shown;
  std::optional<std::string_view> file;  // name in the audio folder
  bool reversed = false;
  CardAudioSide file_side = CardAudioSide::Prompt;
};

TEST(CardAudioLookup, FindsTheFileOfTheSideBesideTheDeck) {
  // The deck file itself is never written: lookup needs only its path, from which "spanish" gives
  // the folder. Four bytes of content are enough too, since finding a file does not depend on it
  // being a playable sound.
  const testing::TempDir dir;
  const Path deck = dir / "spanish.velmor-deck";
  std::filesystem::create_directory(dir / "spanish");
  for (const char* name : {"17.prompt.wav", "17.response.wav", "5.prompt.wav"}) {
    testing::write_file(dir / "spanish" / name, "RIFF");
  }
  // A folder named like a card's file is no file.
  std::filesystem::create_directory(dir / "spanish" / "9.prompt.wav");
  // A reversed item shows the card's response as its prompt, so card:17:reverse on the prompt side
  // finds 17.response.wav. Card numbers are compared as numbers: "+5" and "005" both reach
  // 5.prompt.wav. The rows without a file cover a missing side, a folder in place of a file, a
  // card with no recording, keys without a card number, and trailing text after the number.
  const LookupCase cases[] = {
      {"card:17", CardAudioSide::Prompt, "17.prompt.wav", false, CardAudioSide::Prompt},
      {"card:17", CardAudioSide::Response, "17.response.wav", false, CardAudioSide::Response},
      {"card:17:reverse", CardAudioSide::Prompt, "17.response.wav", true, CardAudioSide::Response},
      {"card:17:reverse", CardAudioSide::Response, "17.prompt.wav", true, CardAudioSide::Prompt},
      {"card:+5", CardAudioSide::Prompt, "5.prompt.wav", false, CardAudioSide::Prompt},
      {"card:005", CardAudioSide::Prompt, "5.prompt.wav", false, CardAudioSide::Prompt},
      {"card:5", CardAudioSide::Response, std::nullopt},
      {"card:9", CardAudioSide::Prompt, std::nullopt},
      {"card:18", CardAudioSide::Prompt, std::nullopt},
      {"fnv1a64:00000000000000aa", CardAudioSide::Prompt, std::nullopt},
      {"fnv1a64:00000000000000aa:reverse", CardAudioSide::Prompt, std::nullopt},
      {":reverse", CardAudioSide::Prompt, std::nullopt},
      {"card:17x", CardAudioSide::Prompt, std::nullopt},
  };
  for (const LookupCase& c : cases) {
    const std::optional<CardAudioFile> found = find_card_audio_file(deck, c.key, c.shown);
    ASSERT_EQ(found.has_value(), c.file.has_value()) << c.key;
    if (!found) {
      continue;
    }
    EXPECT_EQ(found->path, dir / "spanish" / *c.file) << c.key;
    EXPECT_EQ(found->shown_side, c.shown) << c.key;
    EXPECT_EQ(found->file_side, c.file_side) << c.key;
    EXPECT_EQ(found->reversed, c.reversed) << c.key;
    // The expected id comes from the key without its reverse suffix, so card:17:reverse gives 17
    // just as card:17 does. A key with no suffix is parsed as it stands.
    EXPECT_EQ(found->card_id,
              *parse_card_key(strip_reverse_suffix(c.key).value_or(std::string(c.key))))
        << c.key;
  }
}

TEST(CardAudioLookup, ADeckWithoutAFolderPartUsesItsStemAlone) {
  const testing::TempDir dir;
  // The working folder belongs to the whole process. It is put back before the first ASSERT,
  // because a failing ASSERT returns at once and would leave later tests running in the temporary
  // folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::filesystem::create_directory("french");
  testing::write_file(dir / "french" / "3.prompt.wav", "RIFF");
  const std::optional<CardAudioFile> found =
      find_card_audio_file("french.deck", "card:3", CardAudioSide::Prompt);
  // The root path has no file name and so no stem to name an audio folder; the lookup must give
  // nothing.
  const std::optional<CardAudioFile> stemless =
      find_card_audio_file("/", "card:3", CardAudioSide::Prompt);
  std::filesystem::current_path(previous);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, Path("french/3.prompt.wav"));
  EXPECT_FALSE(stemless);
}

TEST(CardAudioFiles, AreTheSameByCardSidesDirectionAndPathAsPath) {
  const CardAudioFile file{"/decks/a/1.prompt.wav", 1, CardAudioSide::Prompt, CardAudioSide::Prompt,
                           false};
  CardAudioFile same_path = file;
  // A doubled slash and a "." part spell the same path differently, so a plain comparison of the
  // text would wrongly tell these two apart.
  same_path.path = "/decks//a/./1.prompt.wav";
  EXPECT_TRUE(same_audio_file(file, same_path));
  // Starting again from file before each change keeps exactly one field different, so each check
  // tests that field alone.
  CardAudioFile other = file;
  other.reversed = true;
  EXPECT_FALSE(same_audio_file(file, other));
  other = file;
  other.shown_side = CardAudioSide::Response;
  EXPECT_FALSE(same_audio_file(file, other));
  other = file;
  other.path = "/decks/b/1.prompt.wav";
  EXPECT_FALSE(same_audio_file(file, other));
}

// Two files on disk and a clock that moves only when told.
class PlaybackTest : public ::testing::Test {
 protected:
  PlaybackTest() : clock_(platform::MonotonicTime(1000s)) {}

  // Every file made here has the same card, sides and direction. Two of them differ only by path,
  // which is therefore all that toggling can tell them apart by.
  CardAudioFile audio_file(std::string_view name, std::string bytes) {
    const Path path = dir_ / name;
    testing::write_file(path, bytes);
    return CardAudioFile{path, 1, CardAudioSide::Prompt, CardAudioSide::Prompt, false};
  }

  // A second of sound as the header tells it.
  std::string one_second() {
    // At 8'000 samples a second, one channel and 8 bits each, a second takes 8'000 bytes, the size
    // of the data chunk.
    return testing::wav_file(
        {{"fmt ", testing::fmt_body(1, 1, 8'000, 8)}, {"data", std::string(8'000, 'a')}});
  }

  testing::TempDir dir_;
  platform::ScopedMonotonicClockOverride clock_;
  testing::FakeSoundPlayer player_;
  // Declared last and so destroyed first, while the player and the clock override still exist.
  PlaybackSlot slot_;
};

TEST_F(PlaybackTest, PlayingKeepsTheFileItsStartAndItsLength) {
  const CardAudioFile first = audio_file("1.prompt.wav", one_second());
  const CardAudioFile broken = audio_file("2.prompt.wav", "not a wav file at all");
  ASSERT_TRUE(play_audio_file(slot_, first));
  EXPECT_EQ(player_.take_calls(), (Calls{"play 1.prompt.wav"}));
  ASSERT_TRUE(slot_);
  EXPECT_EQ(slot_->started_at, platform::MonotonicTime(1000s));
  EXPECT_EQ(slot_->duration, std::chrono::nanoseconds(1s));
  // The next play stops the sound before it.
  ASSERT_TRUE(play_audio_file(slot_, broken));
  EXPECT_EQ(player_.take_calls(), (Calls{"stop", "play 2.prompt.wav"}));
  // Bytes that are no WAV file give no length, yet the play still succeeds. With no length the end
  // cannot be known, so the playback does not count as over however late it is asked.
  EXPECT_EQ(slot_->duration, std::nullopt);
  EXPECT_FALSE(playback_ended(*slot_, platform::MonotonicTime(1'000'000s)));
}

TEST_F(PlaybackTest, AFileThatCannotPlayLeavesTheSlotEmpty) {
  const CardAudioFile good = audio_file("1.prompt.wav", one_second());
  const CardAudioFile bad = audio_file("2.prompt.wav", one_second());
  // The failing play comes after a good one to show the order: the old sound is stopped before the
  // new one is tried, so a failure leaves silence and an empty slot, not the earlier sound.
  player_.failing.insert(bad.path.string());
  ASSERT_TRUE(play_audio_file(slot_, good));
  const auto played = play_audio_file(slot_, bad);
  ASSERT_FALSE(played);
  EXPECT_EQ(played.error().path, bad.path);
  EXPECT_FALSE(slot_);
  EXPECT_EQ(player_.take_calls(), (Calls{"play 1.prompt.wav", "stop", "fail 2.prompt.wav"}));
  EXPECT_EQ(play_audio_reporting(slot_, bad, Language::English),
            "Could not play audio file: " + bad.path.string());
}

TEST_F(PlaybackTest, ToggleStopsWhileItPlaysAndPlaysAgainOnceEnded) {
  const CardAudioFile file = audio_file("1.prompt.wav", one_second());
  const CardAudioFile other = audio_file("2.prompt.wav", one_second());
  ASSERT_TRUE(toggle_audio_file(slot_, file));
  // Half of the one second has passed, so the same file still counts as playing and the toggle
  // stops it.
  clock_.advance(500ms);
  ASSERT_TRUE(toggle_audio_file(slot_, file));
  EXPECT_FALSE(slot_);
  ASSERT_TRUE(toggle_audio_file(slot_, file));
  ASSERT_TRUE(toggle_audio_file(slot_, other));
  // Exactly the full length has passed since the second file started, so the end is inclusive: at
  // 1 s of a 1 s sound it is already over.
  clock_.advance(1s);
  // Over: played again, with nothing to stop first.
  ASSERT_TRUE(toggle_audio_file(slot_, other));
  EXPECT_EQ(player_.take_calls(), (Calls{"play 1.prompt.wav", "stop", "play 1.prompt.wav", "stop",
                                         "play 2.prompt.wav", "play 2.prompt.wav"}));
  // The replay has just begun, so the first call stops it and empties the slot. The second finds
  // nothing to stop and must not reach the player.
  stop_audio_playback(slot_);
  stop_audio_playback(slot_);
  EXPECT_EQ(player_.take_calls(), (Calls{"stop"}));
}

TEST_F(PlaybackTest, AnEmptyDataChunkHasEndedAtOnce) {
  const CardAudioFile file =
      audio_file("1.prompt.wav",
                 testing::wav_file({{"fmt ", testing::fmt_body(1, 1, 16'000, 8)}, {"data", ""}}));
  // No data bytes means a length of zero, which is not the same as an unknown length. The clock
  // has not moved since the start, and zero elapsed time already reaches the end.
  ASSERT_TRUE(play_audio_file(slot_, file));
  EXPECT_TRUE(playback_ended(*slot_, platform::monotonic_now()));
}

}  // namespace
}  // namespace velmor
