/*
 * Prepares a folder that only its owner can enter and replaces files in it whole. The folder is
 * created if needed and then checked in every case, because an existing one may have another type,
 * owner or mode. A write goes to a temporary sibling, which is filled and closed before it is
 * renamed over the target. Writing does not check the folder, so callers call
 * ensure_private_folder first.
 */
#include "platform/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/environment.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"

namespace velmor::platform {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr int kTemporaryNameAttempts = 1000;

std::unexpected<IoError> refused(std::string text) {
  return std::unexpected(io_error(IoErrorKind::PermissionDenied, std::move(text)));
}

std::expected<FileHandle, IoError> create_private_file(const Path& path) {
  int descriptor = -1;
  do {
    // O_EXCL makes a taken name fail with EEXIST, which write_private_file recognizes as
    // AlreadyExists and answers with the next counter.
    descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    return std::unexpected(io_error_from_errno(errno));
  }
  return FileHandle(descriptor);
}

// The file stays in the target's folder because a rename cannot cross file systems. For "a.wav" in
// process 42 the first name is ".a.wav.42.0.tmp".
Path temporary_sibling(const Path& target, int counter) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(current_process_id()) + "." +
          std::to_string(counter) + ".tmp");
}

std::expected<void, IoError> fill_and_close(FileHandle file, std::string_view bytes) {
  VELMOR_TRY(write_all(file, bytes));
  VELMOR_TRY(flush_to_disk(file));
  // Closing explicitly lets a failure reach the caller, which then skips the rename.
  return close_file(std::move(file));
}

}  // namespace

Path private_folder_path() {
  const auto runtime = environment_variable("XDG_RUNTIME_DIR");
  if (runtime && !runtime->empty()) {
    return Path(*runtime) / "velmor";
  }
  // The user id keeps users of a shared temporary folder from claiming the same name.
  return Path(temporary_directory()) / ("velmor-" + std::to_string(::getuid()));
}

std::expected<Path, IoError> ensure_private_folder(const Path& folder, uid_t owner) {
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return std::unexpected(io_error_from_errno(errno));
  }
  struct stat info {};
  // lstat describes a link itself, so a link to a folder fails the next test.
  if (::lstat(folder.c_str(), &info) != 0) {
    return std::unexpected(io_error_from_errno(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    return refused("the private folder is not a folder");
  }
  if (info.st_uid != owner) {
    return refused("the private folder belongs to another user");
  }
  // An existing folder with mode 0755 is refused, not tightened; 0700 passes.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return refused("the private folder is open to other users");
  }
  return folder;
}

std::expected<Path, IoError> ensure_private_folder(const Path& folder) {
  return ensure_private_folder(folder, ::getuid());
}

std::expected<void, IoError> write_private_file(const Path& target, std::string_view bytes) {
  for (int counter = 0; counter < kTemporaryNameAttempts; ++counter) {
    const Path temporary = temporary_sibling(target, counter);
    auto file = create_private_file(temporary);
    if (!file) {
      if (file.error().kind == IoErrorKind::AlreadyExists) {
        // Only a taken name moves on to the next counter; any other failure ends the write at
        // once.
        continue;
      }
      return std::unexpected(file.error());
    }
    auto written = fill_and_close(std::move(*file), bytes);
    if (written) {
      written = rename_durably(temporary, target);
    }
    if (!written) {
      // A failed clean-up is ignored so that the caller gets the error that stopped the write.
      ignore_failure(delete_file(temporary));
    }
    return written;
  }
  return std::unexpected(io_error(IoErrorKind::AlreadyExists, "no free temporary file name"));
}

}  // namespace velmor::platform
