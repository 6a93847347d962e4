/*
 * Deletes leftover temporary files by reading the owner's process id out of each file name in a
 * folder. A name that does not parse exactly, or whose process is the current one or still
 * running, is passed over. Errors are swallowed, so callers such as temp_file_beside go on whether
 * or not anything was removed.
 */
#include "app/files/stale_temp_files.hpp"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"

namespace velmor {
namespace {

struct TempName {
  std::string_view target_name;
  std::uint32_t process_id = 0;
};

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Splits off the last ".field" of the text; nothing when there is no dot.
std::optional<std::string_view> cut_last_field(std::string_view& text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos)
    return std::nullopt;
  const std::string_view field = text.substr(dot + 1);
  text = text.substr(0, dot);
  return field;
}

// Reads ".N.PID.n.tmp", the name that temp_file_beside gives.
std::optional<TempName> parse_temp_name(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(".tmp"))
    return std::nullopt;
  // For the bare name ".tmp" the length wraps round to the largest value; rest becomes "tmp",
  // which has no dot and is turned down below.
  std::string_view rest = name.substr(1, name.size() - 1 - 4);
  // Cutting from the right lets the target name hold dots: "a.b.77.0" gives counter "0", process
  // "77" and target "a.b".
  const auto counter = cut_last_field(rest);
  const auto process = cut_last_field(rest);
  if (!counter || !process || !all_digits(*counter) || !all_digits(*process) || rest.empty())
    return std::nullopt;
  TempName parsed{rest, 0};
  const auto [end, error] =
      std::from_chars(process->data(), process->data() + process->size(), parsed.process_id);
  // An id above 4294967295 does not fit the field, and the name is then turned down.
  if (error != std::errc{} || end != process->data() + process->size())
    return std::nullopt;
  return parsed;
}

}  // namespace

void remove_stale_temp_files(const Path& folder, std::optional<std::string_view> target_name) {
  const auto names = platform::list_directory(folder);
  if (!names)
    return;
  const std::uint32_t own_id = platform::current_process_id();
  for (const std::string& name : *names) {
    const auto temp = parse_temp_name(name);
    if (!temp || (target_name && temp->target_name != *target_name))
      continue;
    if (temp->process_id == own_id || platform::process_is_running(temp->process_id))
      continue;
    const Path path = join_path(folder, name);
    if (platform::is_regular_file_itself(path))
      ignore_failure(platform::delete_file(path));
  }
}

}  // namespace velmor
