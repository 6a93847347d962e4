// What the deck backups, their prune and the review-database backups share: the index files and
// the rules that keep a path or a file name from breaking their lines.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor::backup_index {

inline constexpr std::string_view kDeckIndexName = "index.txt";
inline constexpr std::string_view kReviewDbIndexName = "review-db-index.txt";

// A file name that an index line may carry: one plain component that cannot reach outside the
// backups folder and holds nothing that breaks a line (tab, line feed, carriage return, NUL).
bool is_plain_file_name(std::string_view name);

// A path text that an index line may carry after its tab: no line feed or carriage return.
bool is_single_line(std::string_view text);

// The lines of an index: cut at "\n", each without one trailing "\r", the last one too.
std::vector<std::string_view> index_lines(std::string_view text);

// The error for a path that cannot be listed.
IoError unlistable_path_error(std::string_view what, const Path& path);

}  // namespace velmor::backup_index
