// Files beside the executable and the atomic writes every rewritten file goes through: a sibling
// temporary file, written and flushed, then moved over the target in one durable step.
#pragma once

#include <expected>
#include <string_view>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor {

// An absolute path unchanged; else the path under the executable's folder ("." when that
// cannot be found).
Path resolve_beside_executable(const Path& path);

// A temporary name next to the target that was free a moment ago: ".", the target's file name
// (or "velmor-file"), ".", the process id, ".", a counter from 0 to 999, ".tmp".
[[nodiscard]] std::expected<Path, IoError> temp_file_beside(const Path& target);

// Replaces the target's content in one step, creating missing folders; on failure the target is
// untouched and no temporary file is left. A linked target keeps its link and the file it points
// to gets the content; an existing target keeps its permission bits.
[[nodiscard]] std::expected<void, IoError> write_file_atomically(const Path& target,
                                                                 std::string_view bytes);

// As write_file_atomically, for a file that the program owns in its own folder: a link that
// stands at the target is replaced by the new file, never followed.
[[nodiscard]] std::expected<void, IoError> write_own_file_atomically(const Path& target,
                                                                     std::string_view bytes);

// Moves the source over the target in one durable step, with the target's permission bits and
// through its links, as write_file_atomically does.
[[nodiscard]] std::expected<void, IoError> replace_file(const Path& source, const Path& target);

// Creates a file that must not exist yet, with its whole content flushed to the disk; nothing of
// it remains when writing fails.
[[nodiscard]] std::expected<void, IoError> create_new_file_with(const Path& path,
                                                                std::string_view bytes);

// Creates the folder a path lies in, with its missing ancestors (nothing for a bare name).
[[nodiscard]] std::expected<void, IoError> create_parent_folder(const Path& path);

}  // namespace velmor
