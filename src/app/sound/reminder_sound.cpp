/*
 * Synthesises one of two short reminder sounds as a WAV file in memory, keeps it in the private
 * folder and plays it from there. The sound is built tone by tone, sample by sample, behind a
 * 44-byte header whose sizes are summed from the same tone table first. The file on disk acts as a
 * cache, so synthesis runs only when it is not found. A failure at any stage ends in the beep
 * callback.
 */
#include "app/sound/reminder_sound.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/file_system.hpp"
#include "platform/private_folder.hpp"

namespace velmor {
namespace {

// A tone that is off still takes up its milliseconds, as silence.
struct Tone {
  bool on = false;
  float frequency = 0.0F;
  std::uint32_t millis = 0;
};

constexpr std::array kFirstDueTones{Tone{true, 880.0F, 140}};
constexpr std::array kMoreDueTones{Tone{true, 660.0F, 90}, Tone{false, 0.0F, 60},
                                   Tone{true, 990.0F, 130}};

// The span points into constant arrays that live as long as the program, so callers may keep it.
std::span<const Tone> tones_of(bool more) {
  if (more) {
    return kMoreDueTones;
  }
  return kFirstDueTones;
}

// Every step in single precision and in the written order: the stored files were made that way,
// and double precision moves many samples by one.
std::int16_t tone_sample(const Tone& tone, std::uint32_t j, std::uint32_t samples,
                         std::uint32_t ramp) {
  if (!tone.on) {
    return 0;
  }
  const float ramp_f = static_cast<float>(ramp);
  // The volume climbs over the first tenth and falls over the last, which avoids clicks at the
  // edges. With 2240 samples the ramp is 224, so sample 112 has half volume.
  const float rise = static_cast<float>(std::min(j, ramp)) / ramp_f;
  const float fall = static_cast<float>(std::min(samples - j, ramp)) / ramp_f;
  const float envelope = std::min({rise, fall, 1.0F});
  const float phase = static_cast<float>(j) / 16000.0F * tone.frequency * 6.2831855F;
  const float value = std::sin(phase) * envelope * 0.35F * 32767.0F;
  return static_cast<std::int16_t>(std::clamp(value, -32768.0F, 32767.0F));
}

void put_u16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFFU));
  out.push_back(static_cast<char>(value >> 8U));
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, static_cast<std::uint16_t>(value & 0xFFFFU));
  put_u16(out, static_cast<std::uint16_t>(value >> 16U));
}

void put_samples(std::string& out, const Tone& tone) {
  const std::uint32_t samples = tone.millis * 16;
  // At least 1, because the ramp is a divisor in tone_sample.
  const std::uint32_t ramp = std::max<std::uint32_t>(samples / 10, 1);
  for (std::uint32_t j = 0; j < samples; ++j) {
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    put_u16(out, static_cast<std::uint16_t>(tone_sample(tone, j, samples, ramp)));
  }
}

void beep_for(bool more, const std::function<void()>& beep) {
  beep();
  if (more) {
    beep();
  }
}

}  // namespace

std::string_view reminder_file_name(bool more) {
  return more ? "velmor-more-reviews-due-v1.wav" : "velmor-review-due-v1.wav";
}

std::string reminder_wav_bytes(bool more) {
  std::uint32_t sample_count = 0;
  for (const Tone& tone : tones_of(more)) {
    // 16 samples per millisecond follows from the 16,000 rate; this factor, the one in put_samples
    // and the divisor in tone_sample must change together with kReminderSampleRate.
    sample_count += tone.millis * 16;
  }
  const std::uint32_t data_bytes = sample_count * 2;
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, kReminderSampleRate);
  put_u32(out, kReminderSampleRate * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  out += "data";
  put_u32(out, data_bytes);
  for (const Tone& tone : tones_of(more)) {
    put_samples(out, tone);
  }
  return out;
}

void play_reminder_sound(bool more, platform::SoundPlayer& player,
                         const std::function<void()>& beep) {
  const auto folder = platform::ensure_private_folder(platform::private_folder_path());
  if (!folder) {
    beep_for(more, beep);
    return;
  }
  const Path path = *folder / std::string(reminder_file_name(more));
  // A failed existence check counts as missing and leads to a write. Since a file found here is
  // not rewritten, changed tones need a new file name to be heard where the old file exists.
  if (!platform::entry_exists(path).value_or(false) &&
      !platform::write_private_file(path, reminder_wav_bytes(more))) {
    beep_for(more, beep);
    return;
  }
  if (!player.play(path)) {
    beep_for(more, beep);
  }
}

}  // namespace velmor
