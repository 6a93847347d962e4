// WAV files built byte by byte for tests: a RIFF header around any chunks, the body of a "fmt "
// chunk, and a sine tone in the sound server's own format.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::testing {

inline void append_le(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

struct WavChunk {
  std::string id;  // four characters
  std::string body;
  // The size field, when it should differ from the body's length (a broken header).
  std::int64_t size_field = -1;
};

// "RIFF", a size, "WAVE", then each chunk: id, size, body and a pad byte after an odd body.
// `pad_last` false leaves the pad off the last chunk, as some writers do.
inline std::string wav_file(const std::vector<WavChunk>& chunks, bool pad_last = true) {
  std::string out = "RIFF";
  append_le(out, 0, 4);
  out += "WAVE";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const WavChunk& chunk = chunks[i];
    out += chunk.id;
    append_le(
        out,
        chunk.size_field >= 0 ? static_cast<std::uint64_t>(chunk.size_field) : chunk.body.size(),
        4);
    out += chunk.body;
    if (chunk.body.size() % 2 == 1 && (pad_last || i + 1 < chunks.size())) {
      out += '\0';
    }
  }
  const std::uint64_t riff_size = out.size() - 8;
  for (int i = 0; i < 4; ++i) {
    out[4 + i] = static_cast<char>((riff_size >> (8 * i)) & 0xFF);
  }
  return out;
}

// The body of a "fmt " chunk; `extra` bytes beyond the 16 of plain PCM (18 carries a cbSize).
inline std::string fmt_body(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                            std::uint16_t bits, std::size_t extra = 0) {
  std::string body;
  const std::uint32_t block = channels * (bits / 8);
  append_le(body, format, 2);
  append_le(body, channels, 2);
  append_le(body, rate, 4);
  append_le(body, rate * block, 4);
  append_le(body, block, 2);
  append_le(body, bits, 2);
  body.append(extra, '\0');
  return body;
}

// Signed 16-bit stereo at 44,100 Hz: what the null sink records.
inline constexpr std::uint32_t kToneRate = 44'100;

inline std::string tone_samples(double seconds, double frequency = 440.0) {
  const auto frames = static_cast<std::size_t>(seconds * kToneRate);
  std::string samples;
  samples.reserve(frames * 4);
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kToneRate;
    const auto value = static_cast<std::int16_t>(std::lround(0.5 * 32767.0 * std::sin(phase)));
    append_le(samples, static_cast<std::uint16_t>(value), 2);
    append_le(samples, static_cast<std::uint16_t>(value), 2);
  }
  return samples;
}

inline std::string tone_wav(double seconds, std::size_t fmt_extra = 0) {
  return wav_file(
      {{"fmt ", fmt_body(1, 2, kToneRate, 16, fmt_extra)}, {"data", tone_samples(seconds)}});
}

}  // namespace velmor::testing
