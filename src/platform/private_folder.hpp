// The program's private folder for files it writes and then hands to another program (the
// reminder sounds): a folder of the user's own that nobody else may enter, and files written
// whole into it under a temporary name, so that nobody can plant a file or a link there.
#pragma once

#include <expected>
#include <string_view>

#include <sys/types.h>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor::platform {

// "$XDG_RUNTIME_DIR/velmor" when that variable is set and not empty, else "velmor-<uid>" in the
// temporary folder.
Path private_folder_path();

// Creates the folder (mode 0700) when nothing of that name exists, then accepts it only when it
// is a real folder (not a link) owned by `owner` that grants nothing to group or others.
[[nodiscard]] std::expected<Path, IoError> ensure_private_folder(const Path& folder, uid_t owner);
[[nodiscard]] std::expected<Path, IoError> ensure_private_folder(const Path& folder);

// Writes the bytes to a new file beside the target (created exclusively, links not followed,
// mode 0600), then renames it over the target; the temporary file is removed on failure.
[[nodiscard]] std::expected<void, IoError> write_private_file(const Path& target,
                                                              std::string_view bytes);

}  // namespace velmor::platform
