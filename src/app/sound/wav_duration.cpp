/*
 * Walks the chunks of a WAV held in memory, notes the byte rate and the data size, and divides
 * them once the walk is over. Chunks of other kinds are stepped over, and their order does not
 * matter.
 */
#include "app/sound/wav_duration.hpp"

#include <cstdint>

namespace velmor {
namespace {

constexpr std::uint64_t kMinimumWavSize = 44;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kFirstChunk = 12;
constexpr std::uint64_t kShortestFmt = 16;
constexpr std::uint64_t kByteRateOffset = 8;  // within the "fmt " body

std::uint32_t read_le32(std::string_view bytes, std::uint64_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    // Goes from the highest byte down; the unsigned cast stops bytes above 0x7F from being
    // sign-extended.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::uint64_t>(i)]);
  }
  return value;
}

}  // namespace

std::optional<double> wav_duration_seconds(std::string_view bytes) {
  const std::uint64_t length = bytes.size();
  // The length test comes first, as substr throws when its start lies past the end.
  if (length < kMinimumWavSize || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return std::nullopt;
  }
  std::optional<std::uint32_t> byte_rate;
  std::optional<std::uint32_t> data_size;
  // Positions are 64-bit and compared before subtracting, so a size near 2^32 or a pad step past
  // the end can neither wrap nor read outside the bytes.
  std::uint64_t position = kFirstChunk;
  while (position <= length && length - position >= kChunkHeaderSize) {
    const std::string_view id = bytes.substr(position, 4);
    const std::uint64_t size = read_le32(bytes, position + 4);
    const std::uint64_t body = position + kChunkHeaderSize;
    if (body + size > length) {
      return std::nullopt;
    }
    if (id == "fmt ") {
      // A "fmt " chunk that is too short also clears a rate found earlier.
      byte_rate = size >= kShortestFmt
                      ? std::optional<std::uint32_t>(read_le32(bytes, body + kByteRateOffset))
                      : std::nullopt;
    } else if (id == "data") {
      data_size = static_cast<std::uint32_t>(size);
    }
    // Chunks start at even offsets: a body at 20 with size 5 puts the next header at 26.
    position = body + size + (size % 2);
  }
  if (!byte_rate || !data_size || *byte_rate == 0) {
    return std::nullopt;
  }
  // For example, 4480 bytes at 32,000 bytes a second give 0.14 seconds.
  return static_cast<double>(*data_size) / static_cast<double>(*byte_rate);
}

}  // namespace velmor
