/*
 * Checks the two reminder sounds first as bytes and then as files. The byte tests decode
 * `reminder_wav_bytes` with the little-endian readers below and compare header fields, samples and
 * peak with fixed numbers. The playing tests share a fixture that points XDG_RUNTIME_DIR at a
 * temporary directory, so the files land in a `velmor` folder there, while a fake player and a
 * beep counter record how each reminder was given.
 */
#include "app/sound/reminder_sound.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "support/fake_sound_player.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

// Builds the number low byte first, as WAV stores it, whatever the host's byte order. Going
// through `unsigned char` keeps a byte of 0x80 or more from being sign-extended over the higher
// bits. The bytes 80 3E 00 00 give 0x3E80, which is 16000. The caller must make sure that four
// bytes exist from `at` on.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

std::uint16_t u16_at(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Starts at byte 44, after the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data
// chunk header. The bound on `at + 1` drops a lone last byte instead of reading past the end.
std::vector<std::int16_t> samples_of(const std::string& bytes) {
  std::vector<std::int16_t> samples;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(u16_at(bytes, at)));
  }
  return samples;
}

struct HeaderCase {
  bool more;
  std::size_t file_size;
  std::uint32_t data_bytes;
};

TEST(ReminderWav, HeaderAndSizesOfBothSounds) {
  // Each file is 44 header bytes plus its data: 44 + 4480 = 4524. At two bytes a sample and 16,000
  // samples a second, 4480 bytes are 2240 samples or 140 ms, and 8960 bytes are 280 ms.
  for (const HeaderCase c : {HeaderCase{false, 4524, 4480}, HeaderCase{true, 9004, 8960}}) {
    SCOPED_TRACE(c.more);
    const std::string bytes = reminder_wav_bytes(c.more);
    ASSERT_EQ(bytes.size(), c.file_size);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4524 - 8 = 4516 = 36 + 4480.
    EXPECT_EQ(u32_at(bytes, 4), 36 + c.data_bytes);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32_at(bytes, 16), 16U);
    EXPECT_EQ(u16_at(bytes, 20), 1);  // PCM
    EXPECT_EQ(u16_at(bytes, 22), 1);  // mono
    EXPECT_EQ(u32_at(bytes, 24), 16000U);
    EXPECT_EQ(u32_at(bytes, 28), 32000U);
    EXPECT_EQ(u16_at(bytes, 32), 2);
    EXPECT_EQ(u16_at(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32_at(bytes, 40), c.data_bytes);
  }
}

// Values of the single-precision formula; a double-precision evaluation gives 2378 for sample
// 117 and 5524 for sample 256, so these also pin the precision.
TEST(ReminderWav, SamplesFollowTheSinglePrecisionEnvelope) {
  const std::vector<std::int16_t> first = samples_of(reminder_wav_bytes(false));
  const std::vector<std::int16_t> expected_start{0, 17, 65, 132, 201, 252, 269, 237};
  EXPECT_TRUE(std::equal(expected_start.begin(), expected_start.end(), first.begin()));
  EXPECT_EQ(first[117], 2379);
  EXPECT_EQ(first[256], 5525);
  EXPECT_EQ(first[345], -1793);
  EXPECT_EQ(first.back(), 40);  // the fall ends one step above silence

  const std::vector<std::int16_t> more = samples_of(reminder_wav_bytes(true));
  // Must stop the test on a wrong length, because the iterators below reach beyond sample 2400.
  ASSERT_EQ(more.size(), 4480U);
  EXPECT_EQ(more[700], -8109);
  // The 60 ms gap between the two tones is silent, and the second tone starts from zero again.
  EXPECT_TRUE(
      std::all_of(more.begin() + 1440, more.begin() + 2400, [](std::int16_t s) { return s == 0; }));
  // The first tone takes 1440 samples (90 ms) and the gap 960 (60 ms), so the second tone starts
  // at 2400.
  const std::vector<std::int16_t> second_start{0, 20, 77, 152, 220, 256};
  EXPECT_TRUE(std::equal(second_start.begin(), second_start.end(), more.begin() + 2400));
}

TEST(ReminderWav, PeakIsThirtyFivePercentOfFullScale) {
  for (const bool more : {false, true}) {
    const std::vector<std::int16_t> samples = samples_of(reminder_wav_bytes(more));
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // 35% of 32767 is 11468.45, cut to 11468. The lowest sample counts as well, since the largest
    // swing may be negative.
    EXPECT_EQ(std::max<int>(-*low, *high), 11468) << more;
  }
}

// The member order matters: `dir` is built before `runtime`, which takes its path, and is
// destroyed after it.
class ReminderPlay : public ::testing::Test {
 protected:
  testing::TempDir dir;
  platform::ScopedEnvironmentOverride runtime{"XDG_RUNTIME_DIR", dir.path().string()};
  testing::FakeSoundPlayer player;
  int beeps = 0;
  std::function<void()> beep = [this] { ++beeps; };
  Path folder = dir / "velmor";
};

TEST_F(ReminderPlay, WritesTheMissingFilePrivatelyAndPlaysIt) {
  for (const bool more : {false, true}) {
    play_reminder_sound(more, player, beep);
    const Path file = folder / std::string(reminder_file_name(more));
    EXPECT_EQ(testing::read_file(file), reminder_wav_bytes(more));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(player.take_calls(), std::vector<std::string>{"play " + file.filename().string()});
  }
  EXPECT_EQ(beeps, 0);
  // Nothing but the two sounds: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST_F(ReminderPlay, AnExistingFileIsPlayedUnchanged) {
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  const Path file = folder / "velmor-review-due-v1.wav";
  testing::write_file(file, "RIFF changed by hand");
  play_reminder_sound(false, player, beep);
  EXPECT_EQ(testing::read_file(file), "RIFF changed by hand");
  EXPECT_EQ(player.take_calls(), std::vector<std::string>{"play velmor-review-due-v1.wav"});
}

// `played` tells whether the player was asked at all, not whether it succeeded, so it is true in
// the rows where the player fails.
struct FailureCase {
  const char* name;
  bool more;
  bool folder_is_link;
  bool player_fails;
  int beeps;
  bool played;
};

TEST_F(ReminderPlay, FailuresBeepOnceOrTwiceForMore) {
  const FailureCase cases[] = {
      {"player fails", false, false, true, 1, true},
      {"player fails, more", true, false, true, 2, true},
      {"folder is a link", false, true, false, 1, false},
      {"folder is a link, more", true, true, false, 2, false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // For a link this removes the link itself and not the folder it points to.
    std::filesystem::remove_all(folder);
    const testing::TempDir elsewhere;
    if (c.folder_is_link) {
      std::filesystem::create_directory_symlink(elsewhere.path(), folder);
    }
    if (c.player_fails) {
      player.failing.insert((folder / std::string(reminder_file_name(c.more))).string());
    }
    beeps = 0;
    play_reminder_sound(c.more, player, beep);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(!player.take_calls().empty(), c.played);
    // Nothing is ever written through a planted link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    player.failing.clear();
  }
}

}  // namespace
}  // namespace velmor
