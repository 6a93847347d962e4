/*
 * Runs run_frame_close against a fake set of steps that logs each call, then compares the whole
 * log, so the order of the shutdown steps is checked along with the returned fate. A case sets how
 * the fake save and tray release answer; the log must open with the shared stop-and-save lines and
 * end with a tail that depends on those answers. CloseMemory carries state from one close to the
 * next: each table case starts with a new one, while the last test reuses one for a second
 * attempt.
 */
#include "ui/model/frame_close_model.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmor {
namespace {

using Lines = std::vector<std::string>;

// Trace messages go into the same log as the steps, so a message that moves before or after its
// step breaks the comparison.
struct RecordingSteps final : CloseSteps {
  void trace(std::string_view message) override { log.push_back(std::string(message)); }
  void stop_due_timer() override { log.push_back("stop minute timer"); }
  void stop_card_audio() override { log.push_back("stop audio"); }
  void stop_tray_timer() override { log.push_back("stop tray timer"); }
  void end_running_pass() override { log.push_back("end pass"); }
  // Logs before choosing the result, so a failed save leaves the same "save" line as a good one.
  // The stage in save_failure matters to the caller: Read lets the close go on, Write can stop it.
  std::expected<void, ConfigFileError> save_view() override {
    log.push_back("save");
    if (save_failure) {
      return std::unexpected(ConfigFileError{*save_failure, "velmor.ini",
                                             io_error(IoErrorKind::Other, "disk says no")});
    }
    return {};
  }
  void show_save_error(const ConfigFileError& error) override {
    log.push_back("box " + error.error.text);
  }
  void delete_timers() override { log.push_back("delete timers"); }
  // The answer selects the ending: true leads to the exit step and Exited, false to Closed.
  bool release_tray() override {
    log.push_back("release tray");
    return had_tray;
  }
  void exit_process() override { log.push_back("exit"); }

  std::optional<ConfigFileError::Stage> save_failure;
  bool had_tray = false;
  Lines log;
};

// These lines come first whatever the save returns, so a refused close has already stopped the
// timers and audio and ended the pass.
const Lines kStopsAndSave{"frame_close: requested", "stop minute timer", "stop audio",
                          "stop tray timer",        "end pass",          "save"};

Lines joined(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct CloseCase {
  const char* name;
  std::optional<ConfigFileError::Stage> failure;
  bool had_tray;
  bool can_veto;
  CloseFate fate;
  Lines after_save;
};

TEST(FrameClose, StepsInOrderForEveryOutcome) {
  using Stage = ConfigFileError::Stage;
  // The refused case sets had_tray, yet its tail has no "release tray": a write failure stops
  // before anything is torn down. The two write cases log the same lines and differ only in the
  // fate.
  const CloseCase cases[] = {
      {"saved, never in the tray",
       std::nullopt,
       false,
       true,
       CloseFate::Closed,
       {"delete timers", "release tray", "frame_close: accepted"}},
      {"saved after the tray was used",
       std::nullopt,
       true,
       true,
       CloseFate::Exited,
       {"delete timers", "release tray", "frame_close: accepted",
        "frame_close: tray object released; exiting process", "exit"}},
      {"settings unreadable: shown, then closed",
       Stage::Read,
       false,
       true,
       CloseFate::Closed,
       {"box disk says no", "delete timers", "release tray", "frame_close: accepted"}},
      {"settings unreadable with the tray used",
       Stage::Read,
       true,
       true,
       CloseFate::Exited,
       {"box disk says no", "delete timers", "release tray", "frame_close: accepted",
        "frame_close: tray object released; exiting process", "exit"}},
      {"settings unwritable: refused",
       Stage::Write,
       true,
       true,
       CloseFate::Vetoed,
       {"frame_close: rejected after persistence failure", "box disk says no"}},
      {"settings unwritable, close not vetoable",
       Stage::Write,
       false,
       false,
       CloseFate::NotVetoable,
       {"frame_close: rejected after persistence failure", "box disk says no"}},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSteps steps;
    steps.save_failure = c.failure;
    steps.had_tray = c.had_tray;
    CloseMemory memory;
    EXPECT_EQ(run_frame_close(steps, memory, c.can_veto), c.fate);
    EXPECT_EQ(steps.log, joined(kStopsAndSave, c.after_save));
  }
}

TEST(FrameClose, AnUnwritableSettingsFileRefusesOnlyTheFirstClose) {
  RecordingSteps steps;
  steps.save_failure = ConfigFileError::Stage::Write;
  CloseMemory memory;
  EXPECT_EQ(run_frame_close(steps, memory, true), CloseFate::Vetoed);
  // Drops the refused attempt's lines. The second close fails to save again, yet it goes through
  // and shows no box, because the memory is the same.
  steps.log.clear();
  EXPECT_EQ(run_frame_close(steps, memory, true), CloseFate::Closed);
  EXPECT_EQ(steps.log,
            joined(kStopsAndSave, {"delete timers", "release tray", "frame_close: accepted"}));
}

}  // namespace
}  // namespace velmor
