// The program's one sound channel: playing a sound file asynchronously and stopping it. Card
// audio and the reminder sounds share it, so starting or stopping one stops the other. One
// player per process, reached through sound_player(); tests put their own in its place.
#pragma once

#include <expected>
#include <string>

#include "platform/path_text.hpp"

namespace velmor::platform {

// Why a sound did not start, in the sound system's own words (for diagnostics only; users are
// told that the file could not be played).
struct SoundPlayError {
  std::string detail;
};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  // Stops whatever plays, then starts the file and returns without waiting for it to end.
  [[nodiscard]] virtual std::expected<void, SoundPlayError> play(const Path& path) = 0;
  // Silences whatever the program plays; nothing playing is no error.
  virtual void stop_all() = 0;
};

// The player of this process: the system's sound server, unless a test has put its own in place.
SoundPlayer& sound_player();

// Puts a player in place of the process's for as long as it lives (tests only); nests.
class ScopedSoundPlayerOverride {
 public:
  explicit ScopedSoundPlayerOverride(SoundPlayer& player);
  ~ScopedSoundPlayerOverride();
  ScopedSoundPlayerOverride(const ScopedSoundPlayerOverride&) = delete;
  ScopedSoundPlayerOverride& operator=(const ScopedSoundPlayerOverride&) = delete;

 private:
  SoundPlayer* previous_;
};

}  // namespace velmor::platform
