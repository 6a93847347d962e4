/*
 * Appends one time-stamped line per call to a trace file named by an environment variable, and
 * does nothing when no usable name is set.
 */
#include "app/files/tray_trace.hpp"

#include <string>

#include "platform/clock.hpp"
#include "platform/environment.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/text.hpp"

namespace velmor {

std::optional<Path> tray_trace_path() {
  const auto value = platform::environment_variable("VELMOR_TRAY_TRACE");
  if (!value || !is_valid_utf8(*value)) {
    return std::nullopt;
  }
  const std::string_view trimmed = trim_white_space(*value);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return Path(std::string(trimmed));
}

void tray_trace(std::string_view message) {
  // Looked up on each call, so a changed variable takes effect with the next message.
  const auto path = tray_trace_path();
  if (!path) {
    return;
  }
  const auto now = platform::read_system_clock();
  // The line is built whole first, so that it goes out in one write_all call.
  std::string line = std::to_string(now ? now->secs : 0);
  line += '\t';
  line += message;
  line += '\n';
  auto file = platform::open_for_appending(*path);
  if (file) {
    ignore_failure(platform::write_all(*file, line));
  }
}

}  // namespace velmor
