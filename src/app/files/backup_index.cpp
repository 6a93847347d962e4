#include "app/files/backup_index.hpp"

#include "platform/text.hpp"

namespace velmor::backup_index {

bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\t\r\n\0", 5)) == std::string_view::npos;
}

bool is_single_line(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

std::vector<std::string_view> index_lines(std::string_view text) {
  std::vector<std::string_view> lines = split_lines(text);
  // A last line without its "\n" keeps a "\r" through the line splitter; an index line loses it
  // wherever it stands.
  if (!lines.empty() && lines.back().ends_with('\r'))
    lines.back().remove_suffix(1);
  return lines;
}

IoError unlistable_path_error(std::string_view what, const Path& path) {
  return io_error(IoErrorKind::InvalidInput,
                  "cannot list the " + std::string(what) + " " + path_display_text(path) +
                      " in a backup index: it would break the index's lines");
}

}  // namespace velmor::backup_index
