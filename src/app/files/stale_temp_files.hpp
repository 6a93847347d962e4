// Clean-up of the temporary files that a write killed half-way leaves beside its target.
#pragma once

#include <optional>
#include <string_view>

#include "platform/path_text.hpp"

namespace velmor {

// Removes the temporary files ".N.PID.n.tmp" in the folder whose process no longer runs and
// that are regular files; with a target name N, only that target's. Files of a running process
// (this one included) and anything that is not a regular file are never touched, and a file
// that cannot be removed is left for the next time.
void remove_stale_temp_files(const Path& folder, std::optional<std::string_view> target_name);

}  // namespace velmor
