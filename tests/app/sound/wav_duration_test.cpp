/*
 * Builds small WAV files in memory, one for each rule of the chunk walk, and compares the duration
 * computed from their bytes with the expected seconds, or with no value where the file can't be
 * measured.
 */
#include "app/sound/wav_duration.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/wav_bytes.hpp"

namespace velmor {
namespace {

using testing::fmt_body;
using testing::wav_file;
using testing::WavChunk;

// 16,000 bytes a second: mono, 8-bit, 16,000 Hz.
const std::string kFmt = fmt_body(1, 1, 16'000, 8);

// An empty `seconds` means that no duration may be given, which differs from 0.0, the right answer
// for a file whose data chunk is empty.
struct WavCase {
  std::string_view what;
  std::string bytes;
  std::optional<double> seconds;
};

// Overwrites bytes in place. The replacement is as long as what it replaces, so chunk offsets and
// the file length stay the same and only the changed field can alter the result.
std::string with_bytes(std::string bytes, std::size_t at, std::string_view replacement) {
  bytes.replace(at, replacement.size(), replacement);
  return bytes;
}

TEST(WavDuration, WalksTheChunksToTheByteRateAndTheDataSize) {
  // This file has 12 + 24 + 8 = 44 bytes before its data and 16,044 in all. Cutting it to 43
  // bytes, as a case below does, goes just under the smallest length accepted.
  const std::string one_second = wav_file({{"fmt ", kFmt}, {"data", std::string(16'000, 'a')}});
  const std::vector<WavCase> cases = {
      {"exactly 44 bytes with an empty data chunk", wav_file({{"fmt ", kFmt}, {"data", ""}}), 0.0},
      {"one second", one_second, 1.0},
      {"an odd chunk before the data is padded",
       wav_file({{"fmt ", kFmt}, {"LIST", "abc"}, {"data", std::string(8'000, 'a')}}), 0.5},
      {"an odd last data chunk without its pad",
       wav_file({{"fmt ", kFmt}, {"data", std::string(4'001, 'a')}}, false), 4'001.0 / 16'000},
      {"fewer than 8 bytes after the last chunk end the walk", one_second + "junk", 1.0},
      {"an 18-byte fmt chunk", wav_file({{"fmt ", fmt_body(1, 1, 16'000, 8, 2)}, {"data", "ab"}}),
       2.0 / 16'000},
      {"the last data chunk counts",
       wav_file({{"fmt ", kFmt}, {"data", "ab"}, {"data", std::string(1'600, 'a')}}), 0.1},
      {"the last fmt chunk counts",
       wav_file({{"fmt ", kFmt}, {"fmt ", fmt_body(1, 1, 8'000, 8)}, {"data", "abcd"}}),
       4.0 / 8'000},
      {"the RIFF size field is ignored", with_bytes(one_second, 4, "\xff\xff\xff\xff"), 1.0},
      {"a 14-byte fmt chunk gives no byte rate",
       wav_file({{"fmt ", kFmt.substr(0, 14)}, {"data", std::string(30, 'a')}}), std::nullopt},
      {"a short fmt chunk after a full one",
       wav_file({{"fmt ", kFmt}, {"fmt ", kFmt.substr(0, 14)}, {"data", std::string(30, 'a')}}),
       std::nullopt},
      {"a data chunk past the end", wav_file({{"fmt ", kFmt}, {"data", std::string(20, 'a'), 21}}),
       std::nullopt},
      {"a size of 0xFFFFFFFF",
       wav_file({{"fmt ", kFmt}, {"data", std::string(20, 'a'), 0xFFFF'FFFF}}), std::nullopt},
      {"no data chunk", wav_file({{"fmt ", kFmt}, {"LIST", std::string(20, 'a')}}), std::nullopt},
      {"no fmt chunk", wav_file({{"LIST", kFmt}, {"data", std::string(20, 'a')}}), std::nullopt},
      {"a byte rate of 0", wav_file({{"fmt ", fmt_body(1, 1, 0, 8)}, {"data", "abcdabcd"}}),
       std::nullopt},
      {"shorter than 44 bytes", one_second.substr(0, 43), std::nullopt},
      {"no RIFF", with_bytes(one_second, 0, "RIFX"), std::nullopt},
      {"no WAVE", with_bytes(one_second, 8, "AVI "), std::nullopt},
  };
  for (const WavCase& c : cases) {
    // The doubles are compared exactly. That holds because a single division of the data size by
    // the byte rate is correctly rounded: 1,600 / 16,000 is the same double as the literal 0.1.
    EXPECT_EQ(wav_duration_seconds(c.bytes), c.seconds) << c.what;
  }
}

}  // namespace
}  // namespace velmor
