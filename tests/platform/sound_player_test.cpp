// The process's sound player against a real PulseAudio server whose only output is a null sink:
// what the sink plays is recorded from its monitor and measured with sox.
#include "platform/sound_player.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"
#include "support/wav_bytes.hpp"

extern char** environ;

namespace velmor::platform {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::write_file;

// A program started in the background, ended by its id when the object ends.
class ChildProcess {
 public:
  // Sends the program's stdout to the given file and its stderr to the same name with ".stderr"
  // added, which is where the tests look for the reason when a start fails.
  ChildProcess(std::vector<std::string> argv, const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (output.string() + ".stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    // The pointers lead into argv's own strings, so argv must not change before the spawn. The
    // list has to end with a null pointer.
    for (std::string& arg : argv) {
      args.push_back(arg.data());
    }
    args.push_back(nullptr);
    // posix_spawnp searches PATH and returns the error number instead of setting errno. Passing
    // environ gives the child whatever setenv has set up to now.
    const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      // After a failed spawn the id is unspecified. Setting it to -1 makes started() false and
      // keeps end() from sending a signal.
      pid_ = -1;
      ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
    }
  }
  // Two copies would both signal and reap the same id, which may belong to another process by the
  // second time.
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { end(); }

  // Tells that the spawn succeeded and end() has not run; the program may have exited by itself
  // since.
  bool started() const { return pid_ > 0; }

  // Waits without a time limit until the child has gone, so nothing is written to its output files
  // by it afterwards. Clearing the id makes a second call, such as the one from the destructor, do
  // nothing.
  void end() {
    if (pid_ <= 0) {
      return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// The output of a shell command (stdout and stderr), and whether it exited with 0.
struct CommandResult {
  bool ok = false;
  std::string output;
};

CommandResult run_command(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  // Reading until fread returns 0 drains the pipe before pclose, so a command with much output is
  // neither blocked nor cut off.
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
    result.output.append(buffer, n);
  }
  // pclose returns the wait status, which is 0 just for a normal exit with code 0. A program the
  // shell cannot find gives a nonzero status too.
  result.ok = pclose(pipe) == 0;
  return result;
}

// Keeps spaces and shell characters in the path from being interpreted. The path must not hold a
// single quote itself.
std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Polls with 20 ms pauses. The last check after the deadline counts a condition that came true
// during the final pause, and lets a limit of 0 still test once. A slow condition is not
// interrupted, so the call can outlast the limit.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// A file that does not exist yet counts as empty, so a caller can wait for the first bytes without
// checking for the file.
std::uintmax_t size_of(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  return ignored ? 0 : size;
}

// Whether any sample of the recording so far is louder than a faint hiss.
bool recording_has_sound(const std::filesystem::path& recording) {
  const std::string bytes = testing::read_file(recording);
  // Stopping at i + 1 skips half a sample at the end, which can occur because the recorder may
  // still be writing.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Joins two little-endian bytes: E8 03 gives 0x03E8, or 1000, which still counts as quiet.
    // Without the casts to unsigned char, a low byte of 0x80 or more would be sign-extended and
    // overwrite the high byte.
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (sample > 1000 || sample < -1000) {
      return true;
    }
  }
  return false;
}

// A private PulseAudio server with one null sink, which clients of this process reach through
// PULSE_SERVER.
class SoundServerTest : public ::testing::Test {
 protected:
  // The variables are set before the server starts because a child gets its environment at the
  // spawn. They keep the server and its clients in a folder of their own, away from the user's
  // sound setup.
  void SetUp() override {
    ASSERT_EQ(chmod(runtime_.path().c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    setenv("HOME", runtime_.path().c_str(), 1);
    start_server();
  }

  // The server stays in the foreground, so the spawned id is the server's own and ending the child
  // ends it. With -n the default startup script is skipped, which leaves the null sink as the only
  // output; the idle setting keeps the server alive while no client is connected.
  void start_server() {
    const std::string socket = (runtime_ / "native").string();
    server_.emplace(
        std::vector<std::string>{
            "pulseaudio", "-n", "--exit-idle-time=-1", "--daemonize=no", "--use-pid-file=no",
            "--log-target=stderr", "-L",
            "module-null-sink sink_name=velmor_null "
            "rate=44100 channels=2",
            "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
        runtime_ / "server.log");
    ASSERT_TRUE(server_->started());
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    // The spawn returns before the server listens, so pactl is tried until it gets an answer. It
    // finds the server through PULSE_SERVER, which therefore has to be set first.
    ASSERT_TRUE(wait_until([] { return run_command("pactl info").ok; }, 15s))
        << testing::read_file(runtime_ / "server.log.stderr");
  }

  void restart_server() {
    // Ends the old server and waits for its exit before the new one takes over the same socket
    // path.
    server_.reset();
    start_server();
  }

  // The player outlives each test, so it is silenced while its server still runs. The recorder,
  // also a client, ends before the server does.
  void TearDown() override {
    sound_player().stop_all();
    recorder_.reset();
    server_.reset();
  }

  // Records the sink's monitor in its own format; returns once samples arrive.
  void start_recording() {
    recorder_.emplace(
        std::vector<std::string>{"parec", "-d", "velmor_null.monitor", "--format=s16le",
                                 "--rate=44100", "--channels=2", "--latency-msec=10", "--raw"},
        recording());
    ASSERT_TRUE(recorder_->started());
    // Any bytes will do, even silence: they show that the recorder is attached, so the beginning
    // of the next sound is not missed.
    ASSERT_TRUE(wait_until([&] { return size_of(recording()) > 0; }, 10s))
        << testing::read_file(recording().string() + ".stderr");
  }

  // Ends the recording and measures how much sound it holds: every stretch of silence is cut out,
  // so a gap the server leaves under load does not count.
  double recorded_sound_seconds() {
    // Ending the recorder first makes the file complete before sox reads it.
    recorder_.reset();
    // The recording has no header, so sox is told the format that parec wrote. The first group of
    // silence values trims the start, and the negative count removes later silences, including
    // those in the middle. stat reports on stderr, which run_command adds to the output.
    const CommandResult stat =
        run_command("sox -t raw -r 44100 -e signed-integer -b 16 -c 2 " + quoted(recording()) +
                    " -n silence 1 0.005 2% -1 0.005 2% stat");
    EXPECT_TRUE(stat.ok) << stat.output;
    const std::size_t label = stat.output.find("Length (seconds):");
    if (label == std::string::npos) {
      ADD_FAILURE() << stat.output;
      return -1;
    }
    // 17 is the length of the label, and strtod skips the spaces that follow: "Length (seconds):
    // 1.000000" gives 1.0.
    return std::strtod(stat.output.c_str() + label + 17, nullptr);
  }

  std::filesystem::path recording() const { return runtime_ / "recording.raw"; }
  const std::filesystem::path& media() const { return media_.path(); }
  std::filesystem::path file(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path path = media_ / name;
    write_file(path, bytes);
    return path;
  }

  // Needs start_recording to have run. It searches the recording from its beginning, so after one
  // sound was heard it returns true at once and cannot confirm a second one.
  bool wait_for_sound() {
    return wait_until([&] { return recording_has_sound(recording()); }, 5s);
  }

 private:
  // Members are destroyed in reverse order, so both processes end before the folders they write to
  // go away.
  TempDir runtime_;
  TempDir media_;
  std::optional<ChildProcess> server_;
  std::optional<ChildProcess> recorder_;
};

TEST_F(SoundServerTest, OneSecondToneIsHeardForAboutASecond) {
  start_recording();
  const std::filesystem::path tone = file("tone.wav", testing::tone_wav(1.0));
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(sound_player().play(tone));
  // Playing hands the file over; it does not wait for the sound.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
  ASSERT_TRUE(wait_for_sound());
  // The sound was noticed near its start, so two seconds let the one-second tone run out before
  // the recording ends.
  std::this_thread::sleep_for(2s);
  const double seconds = recorded_sound_seconds();
  EXPECT_GT(seconds, 0.8);
  EXPECT_LT(seconds, 1.3);
}

TEST_F(SoundServerTest, StoppingSilencesALongTone) {
  start_recording();
  ASSERT_TRUE(sound_player().play(file("long.wav", testing::tone_wav(5.0))));
  ASSERT_TRUE(wait_for_sound());
  std::this_thread::sleep_for(200ms);
  sound_player().stop_all();
  std::this_thread::sleep_for(1500ms);
  const double seconds = recorded_sound_seconds();
  EXPECT_GT(seconds, 0.0);
  // A tone that kept playing would last through the 0.2 s and 1.5 s pauses, at least 1.7 s in all,
  // and exceed this limit.
  EXPECT_LT(seconds, 1.5);
}

TEST_F(SoundServerTest, ANewSoundStopsTheOneBefore) {
  start_recording();
  ASSERT_TRUE(sound_player().play(file("long.wav", testing::tone_wav(5.0))));
  ASSERT_TRUE(wait_for_sound());
  ASSERT_TRUE(sound_player().play(file("short.wav", testing::tone_wav(0.3))));
  std::this_thread::sleep_for(2s);
  // If the long tone went on, it would fill the whole two-second wait. When it is stopped, only
  // its beginning and the 0.3 s tone remain.
  EXPECT_LT(recorded_sound_seconds(), 2.0);
}

TEST_F(SoundServerTest, ARestartedServerIsFoundByTheNextSound) {
  // Playing once before the restart makes whatever the player keeps from the first server stale by
  // the second sound.
  ASSERT_TRUE(sound_player().play(file("first.wav", testing::tone_wav(0.2))));
  restart_server();
  start_recording();
  ASSERT_TRUE(sound_player().play(file("second.wav", testing::tone_wav(0.5))));
  EXPECT_TRUE(wait_for_sound());
}

struct FileCase {
  std::string_view what;
  std::string name;
  std::string bytes;
  bool plays;
};

TEST_F(SoundServerTest, FilesThatPlayAndFilesThatFailAtOnce) {
  using testing::fmt_body;
  using testing::tone_samples;
  using testing::wav_file;
  // In a WAV fmt chunk, format tag 1 means integer PCM and 3 means float samples. RIFF chunks
  // start on even offsets, which is why a LIST of 5 bytes is a different case from one of 6.
  const std::vector<FileCase> cases = {
      {"plain PCM", "plain.wav", testing::tone_wav(0.1), true},
      {"a name that is not UTF-8", "caf\xe9.wav", testing::tone_wav(0.1), true},
      {"an 18-byte fmt chunk", "fmt18.wav", testing::tone_wav(0.1, 2), true},
      {"an even-sized LIST chunk before the data", "list.wav",
       wav_file({{"fmt ", fmt_body(1, 2, 44'100, 16)},
                 {"LIST", std::string(6, 'x')},
                 {"data", tone_samples(0.1)}}),
       true},
      {"garbage", "garbage.wav", std::string(400, '\x5a'), false},
      {"float samples", "float.wav",
       wav_file({{"fmt ", fmt_body(3, 2, 44'100, 32)}, {"data", std::string(8000, '\0')}}), false},
      {"an odd-sized chunk before the data", "odd.wav",
       wav_file({{"fmt ", fmt_body(1, 2, 44'100, 16)},
                 {"LIST", std::string(5, 'x')},
                 {"data", tone_samples(0.1)}}),
       false},
  };
  for (const FileCase& c : cases) {
    const auto before = std::chrono::steady_clock::now();
    const auto played = sound_player().play(file(c.name, c.bytes));
    EXPECT_EQ(played.has_value(), c.plays) << c.what;
    // The limit applies to refused files as well: the failure has to come from play itself,
    // without a long wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << c.what;
  }
  std::filesystem::create_directory(media() / "folder.wav");
  EXPECT_FALSE(sound_player().play(media() / "folder.wav")) << "a folder";
  EXPECT_FALSE(sound_player().play(media() / "missing.wav")) << "a missing file";
}

TEST(SoundPlayer, WithoutASoundServerEveryPlayFails) {
  const TempDir folder;
  // Nothing listens on this path, so connecting to PulseAudio has to fail.
  setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
  // Nor may ALSA find a device of its own.
  write_file(folder / "asound.conf", "");
  setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
  const std::filesystem::path tone = folder / "tone.wav";
  write_file(tone, testing::tone_wav(0.1));
  EXPECT_FALSE(sound_player().play(tone));
  // The repeat checks that one failed attempt does not make the next one report success. stop_all
  // then has nothing to stop.
  EXPECT_FALSE(sound_player().play(tone));
  sound_player().stop_all();
}

// Counts calls without making a sound, so a test can tell which player a call has reached.
class CountingPlayer final : public SoundPlayer {
 public:
  std::expected<void, SoundPlayError> play(const Path&) override {
    ++plays;
    return {};
  }
  void stop_all() override { ++stops; }
  int plays = 0;
  int stops = 0;
};

TEST(SoundPlayer, OverridesNestAndRestoreTheOneBefore) {
  SoundPlayer& system = sound_player();
  // Both players are declared before the overrides that refer to them, and so outlive them.
  CountingPlayer outer_player;
  CountingPlayer inner_player;
  {
    const ScopedSoundPlayerOverride outer(outer_player);
    EXPECT_EQ(&sound_player(), &outer_player);
    {
      const ScopedSoundPlayerOverride inner(inner_player);
      // Goes to the innermost override alone: the inner count becomes 1 and the outer one stays 0.
      sound_player().stop_all();
    }
    EXPECT_EQ(&sound_player(), &outer_player);
  }
  EXPECT_EQ(&sound_player(), &system);
  EXPECT_EQ(inner_player.stops, 1);
  EXPECT_EQ(outer_player.stops, 0);
}

}  // namespace
}  // namespace velmor::platform
