#include "app/files/file_ops.hpp"

#include <string>
#include <utility>

#include "app/files/stale_temp_files.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"

namespace velmor {
namespace {

constexpr int kTempNameAttempts = 1000;

std::string temp_file_name(std::string_view target_name, std::uint32_t process_id, int counter) {
  return "." + std::string(target_name) + "." + std::to_string(process_id) + "." +
         std::to_string(counter) + ".tmp";
}

// Writes, flushes and closes a freshly created file.
[[nodiscard]] std::expected<void, IoError> fill_and_close(platform::FileHandle file,
                                                          std::string_view bytes) {
  auto written = platform::write_all(file, bytes);
  if (written)
    written = platform::flush_to_disk(file);
  auto closed = platform::close_file(std::move(file));
  if (!written)
    return written;
  return closed;
}

// A private deck must stay private: the replacement takes the old file's permission bits.
[[nodiscard]] std::expected<void, IoError> keep_permissions(const Path& target,
                                                            const platform::FileHandle& to) {
  if (!platform::file_information_readable(target))
    return {};
  return platform::copy_permissions(target, to);
}

[[nodiscard]] std::expected<void, IoError> write_temp_then_replace(const Path& temp,
                                                                   const Path& target,
                                                                   std::string_view bytes) {
  auto file = platform::open_for_exclusive_creation(temp);
  if (!file)
    return std::unexpected(file.error());
  if (auto kept = keep_permissions(target, *file); !kept) {
    ignore_failure(platform::close_file(std::move(*file)));
    return kept;
  }
  auto filled = fill_and_close(std::move(*file), bytes);
  if (!filled)
    return filled;
  return replace_file(temp, target);
}

// The rename replaces whatever stands at the target, a link included, and never writes through
// it; only a regular file passes its permission bits on.
[[nodiscard]] std::expected<void, IoError> write_temp_then_replace_itself(const Path& temp,
                                                                          const Path& target,
                                                                          std::string_view bytes) {
  auto file = platform::open_for_exclusive_creation(temp);
  if (!file)
    return std::unexpected(file.error());
  if (platform::is_regular_file_itself(target)) {
    if (auto kept = platform::copy_permissions(target, *file); !kept) {
      // The permission failure is the one reported; the temporary file is removed by the caller.
      ignore_failure(platform::close_file(std::move(*file)));
      return kept;
    }
  }
  VELMOR_TRY(fill_and_close(std::move(*file), bytes));
  return platform::rename_durably(temp, target);
}

}  // namespace

Path resolve_beside_executable(const Path& path) {
  if (path_is_absolute(path))
    return path;
  return join_path(platform::executable_folder().value_or(Path(".")), path);
}

std::expected<Path, IoError> temp_file_beside(const Path& target) {
  const Path folder = parent_or_current(target);
  const std::optional<std::string> name = path_file_name(target);
  const std::string target_name = name && is_valid_utf8(*name) ? *name : std::string("velmor-file");
  // Each write killed half-way left one such file; without this they would pile up for good.
  remove_stale_temp_files(folder, target_name);
  const std::uint32_t process_id = platform::current_process_id();
  for (int counter = 0; counter < kTempNameAttempts; ++counter) {
    const Path candidate = join_path(folder, temp_file_name(target_name, process_id, counter));
    auto probe = platform::open_for_exclusive_creation(candidate);
    if (!probe) {
      if (probe.error().kind == IoErrorKind::AlreadyExists)
        continue;
      return std::unexpected(probe.error());
    }
    // Only the name was needed: nothing was written that a failed close could lose.
    ignore_failure(platform::close_file(std::move(*probe)));
    VELMOR_TRY(platform::delete_file(candidate));
    return candidate;
  }
  return std::unexpected(
      io_error(IoErrorKind::AlreadyExists, "could not allocate a temporary file name"));
}

std::expected<void, IoError> create_parent_folder(const Path& path) {
  const std::optional<Path> parent = path_parent(path);
  if (!parent || parent->empty())
    return {};
  return platform::create_folder_with_ancestors(*parent);
}

std::expected<void, IoError> write_file_atomically(const Path& target, std::string_view bytes) {
  // The temporary file must lie beside the file that is replaced, which for a link is the file
  // it points to: a rename cannot cross file systems and must not turn the link into a file.
  auto final_target = platform::final_link_target(target);
  if (!final_target)
    return std::unexpected(final_target.error());
  if (auto folder = create_parent_folder(*final_target); !folder)
    return folder;
  auto temp = temp_file_beside(*final_target);
  if (!temp)
    return std::unexpected(temp.error());
  auto written = write_temp_then_replace(*temp, *final_target, bytes);
  // The write's failure is the one reported; a temporary file left behind replaces nothing.
  if (!written)
    ignore_failure(platform::delete_file(*temp));
  return written;
}

std::expected<void, IoError> write_own_file_atomically(const Path& target, std::string_view bytes) {
  if (auto folder = create_parent_folder(target); !folder)
    return folder;
  auto temp = temp_file_beside(target);
  if (!temp)
    return std::unexpected(temp.error());
  auto written = write_temp_then_replace_itself(*temp, target, bytes);
  // The write's own failure is the one reported; a temporary file left behind is removed by the
  // next write of this target.
  if (!written)
    ignore_failure(platform::delete_file(*temp));
  return written;
}

std::expected<void, IoError> replace_file(const Path& source, const Path& target) {
  auto final_target = platform::final_link_target(target);
  if (!final_target)
    return std::unexpected(final_target.error());
  if (platform::file_information_readable(*final_target)) {
    auto kept = platform::copy_permissions(*final_target, source);
    if (!kept)
      return kept;
  }
  return platform::rename_durably(source, *final_target);
}

std::expected<void, IoError> create_new_file_with(const Path& path, std::string_view bytes) {
  if (auto folder = create_parent_folder(path); !folder)
    return folder;
  auto file = platform::open_for_exclusive_creation(path);
  if (!file)
    return std::unexpected(file.error());
  auto filled = fill_and_close(std::move(*file), bytes);
  if (!filled)
    ignore_failure(platform::delete_file(path));
  return filled;
}

}  // namespace velmor
