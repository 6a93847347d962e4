// The two reminder sounds of the due-count timer: their file names, the WAV bytes synthesised
// for them, and playing one through the program's sound channel with a beep when that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sound_player.hpp"

namespace velmor {

inline constexpr std::uint32_t kReminderSampleRate = 16000;

// "velmor-more-reviews-due-v1.wav" when more reviews fell due, else "velmor-review-due-v1.wav".
std::string_view reminder_file_name(bool more);

// The whole WAV file of the sound: 16-bit PCM, mono, 16,000 samples a second.
std::string reminder_wav_bytes(bool more);

// Plays the reminder from the program's private folder, writing the file first when it is not
// there; an existing file is played unchanged. When the file cannot be made or the player
// fails, `beep` runs once, and once more for `more`.
void play_reminder_sound(bool more, platform::SoundPlayer& player,
                         const std::function<void()>& beep);

}  // namespace velmor
