// A sound player that plays nothing and keeps the calls it was given, put in place of the
// process's player for as long as it lives.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound_player.hpp"

namespace velmor::testing {

class FakeSoundPlayer final : public platform::SoundPlayer {
 public:
  FakeSoundPlayer() : override_(*this) {}

  std::expected<void, platform::SoundPlayError> play(const Path& path) override {
    if (failing.contains(path.string())) {
      calls.push_back("fail " + path.filename().string());
      return std::unexpected(platform::SoundPlayError{"refused by the test"});
    }
    calls.push_back("play " + path.filename().string());
    return {};
  }
  void stop_all() override { calls.push_back("stop"); }

  // The calls since the last take, e.g. {"stop", "play 17.prompt.wav"}.
  std::vector<std::string> take_calls() { return std::exchange(calls, {}); }

  std::set<std::string> failing;  // paths whose play fails
  std::vector<std::string> calls;

 private:
  platform::ScopedSoundPlayerOverride override_;
};

}  // namespace velmor::testing
