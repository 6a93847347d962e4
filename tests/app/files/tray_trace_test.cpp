/*
 * Checks a trace writer that takes its file path from an environment variable and appends the
 * clock's seconds, a tab and the message. Scoped overrides supply the variable, and the clock
 * where a stamp is compared. Unusable paths must leave the folder empty.
 */
#include "app/files/tray_trace.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.hpp"
#include "platform/environment.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

TEST(TrayTrace, AppendsStampedLinesToTheTrimmedPath) {
  const testing::TempDir dir;
  const Path file = dir / "trace.txt";
  const platform::ScopedEnvironmentOverride trace("VELMOR_TRAY_TRACE", "  " + file.string() + "\t");
  {
    const platform::ScopedClockOverride clock(ClockReading{1'700'000'000, 5});
    tray_trace("minimize_to_resident_tray: requested");
  }
  {
    // A clock reading before zero is stamped as 0, so -10 does not appear in the file.
    const platform::ScopedClockOverride clock(ClockReading{-10, 0});
    tray_trace("frame_close: requested");
  }
  EXPECT_EQ(testing::read_file(file),
            "1700000000\tminimize_to_resident_tray: requested\n0\tframe_close: requested\n");
}

// path_named tells whether a path is recognised at all, which is separate from whether it can be
// written: a missing folder still yields a path.
struct SilentCase {
  const char* name;
  std::optional<std::string> value;
  bool path_named;
};

TEST(TrayTrace, WritesNothingWithoutAUsablePath) {
  const testing::TempDir dir;
  const SilentCase cases[] = {
      {"unset", std::nullopt, false},
      {"blank", std::string(" \t "), false},
      {"not UTF-8", (dir / "trace\xff.txt").string(), false},
      {"folder missing", (dir / "missing" / "trace.txt").string(), true},
  };
  for (const SilentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::ScopedEnvironmentOverride trace("VELMOR_TRAY_TRACE", c.value);
    EXPECT_EQ(tray_trace_path().has_value(), c.path_named);
    tray_trace("hide_resident_tray_icon: no resident tray");
    // The emptiness check also shows that the missing folder was not created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
}  // namespace velmor
