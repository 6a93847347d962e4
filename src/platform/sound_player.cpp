// The process's player over libcanberra, which hands the file to the desktop's sound server
// (PulseAudio or PipeWire) and falls back to ALSA. libcanberra opens and decodes the file before
// ca_context_play returns, so a file it cannot play fails at once; the sound itself streams on
// libcanberra's own thread. No finish callback is used: it would run on that thread.

#include "platform/sound_player.hpp"

#include <canberra.h>

#include <cstdint>

namespace velmor::platform {
namespace {

// Every sound uses this one id, so that cancelling it stops whatever the program plays.
constexpr std::uint32_t kChannelId = 1;

class CanberraPlayer final : public SoundPlayer {
 public:
  CanberraPlayer() = default;
  CanberraPlayer(const CanberraPlayer&) = delete;
  CanberraPlayer& operator=(const CanberraPlayer&) = delete;
  ~CanberraPlayer() override { close_context(); }

  std::expected<void, SoundPlayError> play(const Path& path) override {
    stop_all();
    // The file name goes to the sound system as the path's own bytes, so that a name which is
    // not valid UTF-8 still plays; a zero byte would cut it short and name another file.
    const std::string& bytes = path.native();
    if (bytes.find('\0') != std::string::npos) {
      return std::unexpected(SoundPlayError{"the file name holds a zero byte"});
    }
    int played = play_on_context(bytes);
    if (played == CA_ERROR_DISCONNECTED || played == CA_ERROR_STATE) {
      // The sound server went away (it was restarted); a fresh connection finds the new one.
      close_context();
      played = play_on_context(bytes);
    }
    if (played != CA_SUCCESS) {
      return std::unexpected(SoundPlayError{ca_strerror(played)});
    }
    return {};
  }

  void stop_all() override {
    if (context_ != nullptr) {
      ca_context_cancel(context_, kChannelId);
    }
  }

 private:
  int play_on_context(const std::string& file_name) {
    if (const int opened = open_context(); opened != CA_SUCCESS) {
      return opened;
    }
    return ca_context_play(context_, kChannelId, CA_PROP_MEDIA_FILENAME, file_name.c_str(),
                           nullptr);
  }

  // Opened on first use and kept; a context that could not reach a sound server is dropped, so
  // that a server started later is found by the next sound.
  int open_context() {
    if (context_ != nullptr) {
      return CA_SUCCESS;
    }
    ca_context* context = nullptr;
    if (const int created = ca_context_create(&context); created != CA_SUCCESS) {
      return created;
    }
    if (const int opened = ca_context_open(context); opened != CA_SUCCESS) {
      ca_context_destroy(context);
      return opened;
    }
    context_ = context;
    return CA_SUCCESS;
  }

  void close_context() {
    if (context_ != nullptr) {
      ca_context_destroy(context_);
      context_ = nullptr;
    }
  }

  ca_context* context_ = nullptr;
};

SoundPlayer*& player_override() {
  static SoundPlayer* player = nullptr;
  return player;
}

}  // namespace

SoundPlayer& sound_player() {
  if (SoundPlayer* forced = player_override()) {
    return *forced;
  }
  static CanberraPlayer player;
  return player;
}

ScopedSoundPlayerOverride::ScopedSoundPlayerOverride(SoundPlayer& player)
    : previous_(player_override()) {
  player_override() = &player;
}

ScopedSoundPlayerOverride::~ScopedSoundPlayerOverride() {
  player_override() = previous_;
}

}  // namespace velmor::platform
