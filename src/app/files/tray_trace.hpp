// The optional trace of tray and close events: one line per event appended to the file that
// VELMOR_TRAY_TRACE names, for following the tray's steps on a desktop where they go wrong.
#pragma once

#include <optional>
#include <string_view>

#include "platform/path_text.hpp"

namespace velmor {

// The trimmed value of VELMOR_TRAY_TRACE; none when it is unset, not UTF-8 or blank.
std::optional<Path> tray_trace_path();

// Appends "<unix seconds>\t<message>\n" to the trace file (created when missing); the seconds
// are 0 when the clock reads before 1970. Every error is ignored: tracing never stops the tray.
void tray_trace(std::string_view message);

}  // namespace velmor
