/*
 * Wraps the POSIX file calls so that failures come back as values, mostly IoError built from
 * errno. Opening goes through open_with, whose FileHandle owns the descriptor until it is closed
 * or released; whole-file reads and copies share read_in_chunks. The durable renames flush the
 * folder but not the file's contents, so a caller replacing a file must write it, call
 * flush_to_disk and close it before renaming. Functions differ in whether they follow a symbolic
 * link at the end of the path, which matters when choosing between similar ones.
 */
#include "platform/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace velmor::platform {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask, as for any new file
// Bounds final_link_target, so links that point at each other end in ELOOP instead of looping
// forever.
constexpr int kMaxLinkHops = 40;

// Must run directly after the failed call, since any library call in between may overwrite errno.
std::unexpected<IoError> last_error() {
  return std::unexpected(io_error_from_errno(errno));
}

// Retries when a signal interrupts the open. O_CLOEXEC keeps the descriptor from leaking into
// programs started later; the mode counts only when the flags include O_CREAT.
[[nodiscard]] std::expected<FileHandle, IoError> open_with(const Path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return last_error();
  return FileHandle(descriptor);
}

// A rename changes the folder, not the file, so the folder itself must be flushed for the new name
// to survive a power loss.
[[nodiscard]] std::expected<void, IoError> flush_folder(const Path& folder) {
  auto handle = open_with(folder, O_RDONLY | O_DIRECTORY);
  if (!handle)
    return std::unexpected(handle.error());
  // Some file systems cannot flush a folder at all; the rename itself has then been done.
  if (::fsync(handle->descriptor()) != 0 && errno != EINVAL)
    return last_error();
  return close_file(std::move(*handle));
}

[[nodiscard]] std::expected<struct stat, IoError> stat_of(const Path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return last_error();
  return info;
}

// Hands every chunk read from the file to the consumer, until the end or an error.
template <typename Consumer>
[[nodiscard]] std::expected<void, IoError> read_in_chunks(const FileHandle& file,
                                                          Consumer&& consume) {
  // Reused for each chunk, so the consumer must copy what it wants to keep. A chunk may end in the
  // middle of a UTF-8 character, so text can be checked only once it is complete.
  std::array<char, 64 * 1024> buffer{};
  while (true) {
    const ssize_t got = ::read(file.descriptor(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return last_error();
    }
    if (got == 0)
      return {};
    auto consumed = consume(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    if (!consumed)
      return consumed;
  }
}

// Takes the result of an open call, so callers can pass one straight in and an open error comes
// out unchanged. The handle closes itself on return.
std::expected<std::string, IoError> read_opened(std::expected<FileHandle, IoError> file) {
  if (!file)
    return std::unexpected(file.error());
  std::string contents;
  auto read = read_in_chunks(*file, [&](std::string_view chunk) -> std::expected<void, IoError> {
    contents.append(chunk);
    return {};
  });
  if (!read)
    return std::unexpected(read.error());
  return contents;
}

std::expected<std::string, IoError> only_utf8(std::expected<std::string, IoError> contents) {
  if (contents && !is_valid_utf8(*contents)) {
    return std::unexpected(
        io_error(IoErrorKind::InvalidData, "stream did not contain valid UTF-8"));
  }
  return contents;
}

}  // namespace

// An error from close is lost here; a writer that has to know about it calls close_file instead.
FileHandle::~FileHandle() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test a self-move would close the descriptor and go on holding its number.
  if (this != &other) {
    if (descriptor_ >= 0)
      ::close(descriptor_);
    descriptor_ = other.release();
  }
  return *this;
}

// Leaves -1 behind, so the destructor does not close a descriptor that now belongs to someone
// else.
int FileHandle::release() {
  return std::exchange(descriptor_, -1);
}

// O_EXCL makes the test and the creation one step: it fails when the name is taken, even by a link
// whose target is missing.
std::expected<FileHandle, IoError> open_for_exclusive_creation(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL);
}

std::expected<FileHandle, IoError> open_for_reading(const Path& path) {
  return open_with(path, O_RDONLY);
}

std::expected<FileHandle, IoError> open_for_appending(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND);
}

// Fails if the last part of the path is a symbolic link; links among the folders before it are
// still followed.
std::expected<FileHandle, IoError> open_for_appending_no_follow(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
}

// One write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
// other 6. After an error, part of the bytes may already be in the file. Empty input succeeds
// without a write.
std::expected<void, IoError> write_all(const FileHandle& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file.descriptor(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return last_error();
    }
    // Treated as a failure because a write that makes no progress could repeat forever.
    if (written == 0) {
      return std::unexpected(io_error(IoErrorKind::Other, "failed to write whole buffer"));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Copies from the current position of the source to that of the target, not necessarily from the
// start of either.
std::expected<void, IoError> copy_contents(const FileHandle& from, const FileHandle& to) {
  return read_in_chunks(from, [&](std::string_view chunk) { return write_all(to, chunk); });
}

std::expected<void, IoError> flush_to_disk(const FileHandle& file) {
  if (::fsync(file.descriptor()) != 0)
    return last_error();
  return {};
}

std::expected<std::uint64_t, IoError> file_size(const FileHandle& file) {
  struct stat info {};
  if (::fstat(file.descriptor(), &info) != 0)
    return last_error();
  return static_cast<std::uint64_t>(info.st_size);
}

// Leaves the file position where it was; a size beyond the current end extends the file with zero
// bytes.
std::expected<void, IoError> truncate_file(const FileHandle& file, std::uint64_t size) {
  int result = 0;
  do {
    result = ::ftruncate(file.descriptor(), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result != 0)
    return last_error();
  return {};
}

// Releasing first keeps the destructor from closing the same number again, which another thread
// might have been given by then. An empty handle counts as closed.
std::expected<void, IoError> close_file(FileHandle file) {
  const int descriptor = file.release();
  // The descriptor is gone even when close reports an error, so it is never retried.
  if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR)
    return last_error();
  return {};
}

std::expected<void, IoError> copy_permissions(const Path& from, const FileHandle& to) {
  auto info = stat_of(from);
  if (!info)
    return std::unexpected(info.error());
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. Unlike the
  // mode given at creation, this one is not narrowed by the umask.
  if (::fchmod(to.descriptor(), info->st_mode & 07777) != 0)
    return last_error();
  return {};
}

std::expected<void, IoError> copy_permissions(const Path& from, const Path& to) {
  auto info = stat_of(from);
  if (!info)
    return std::unexpected(info.error());
  if (::chmod(to.c_str(), info->st_mode & 07777) != 0)
    return last_error();
  return {};
}

// Replaces an existing target in one step. If only the folder flush fails, an error is returned
// although the new name is already in place.
std::expected<void, IoError> rename_durably(const Path& from, const Path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return last_error();
  return flush_folder(parent_or_current(to));
}

std::expected<void, IoError> rename_durably_without_replacing(const Path& from, const Path& to) {
  // The flag lets the kernel refuse a taken name within the rename itself, leaving no gap between
  // a check and the move. In the link fallback the file briefly has both names, and keeps both if
  // the unlink fails.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS)
      return last_error();
    // A file system without the flag: a second link fails just as well when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0 || ::unlink(from.c_str()) != 0)
      return last_error();
  }
  return flush_folder(parent_or_current(to));
}

std::expected<void, IoError> delete_file(const Path& path) {
  if (::unlink(path.c_str()) != 0)
    return last_error();
  return {};
}

// Tries the full path first, so one call is enough when the parent exists. For a/b/c with only a
// present, the first attempt fails with ENOENT, the recursion makes a/b, and the second attempt
// makes c.
std::expected<void, IoError> create_folder_with_ancestors(const Path& path) {
  if (path.empty())
    return {};
  if (::mkdir(path.c_str(), 0777) == 0)
    return {};
  // Saved because is_folder calls stat, which may change errno.
  const int failure = errno;
  if (failure == EEXIST) {
    if (is_folder(path))
      return {};
    return std::unexpected(io_error_from_errno(EEXIST));
  }
  if (failure != ENOENT)
    return std::unexpected(io_error_from_errno(failure));
  const std::optional<Path> parent = path_parent(path);
  if (!parent || parent->empty())
    return std::unexpected(io_error_from_errno(failure));
  auto made_parent = create_folder_with_ancestors(*parent);
  if (!made_parent)
    return made_parent;
  // Another process may have made the folder since the first attempt, so finding it there counts
  // as success.
  if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && is_folder(path)))
    return {};
  return last_error();
}

// Looks at the entry itself, so a link whose target is missing still exists here.
std::expected<bool, IoError> entry_exists(const Path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0)
    return true;
  if (errno == ENOENT)
    return false;
  return last_error();
}

// Follows links. Only a not-found error means absent; other failures are passed on, since they
// leave the question open.
std::expected<bool, IoError> file_exists(const Path& path) {
  auto info = stat_of(path);
  if (info)
    return true;
  if (info.error().kind == IoErrorKind::NotFound)
    return false;
  return std::unexpected(info.error());
}

bool file_information_readable(const Path& path) {
  return stat_of(path).has_value();
}

// False also when the path cannot be examined, so false does not prove that something else is
// there.
bool is_folder(const Path& path) {
  const auto info = stat_of(path);
  return info && S_ISDIR(info->st_mode);
}

// Device and inode tell which file it is, size and modification time whether it was rewritten;
// comparing two stamps can therefore reveal a replacement even when the size is equal.
std::optional<FileStamp> regular_file_stamp(const Path& path) {
  const auto info = stat_of(path);
  if (!info || !S_ISREG(info->st_mode))
    return std::nullopt;
  return FileStamp{
      static_cast<std::uint64_t>(info->st_dev), static_cast<std::uint64_t>(info->st_ino),
      static_cast<std::uint64_t>(info->st_size), static_cast<std::int64_t>(info->st_mtim.tv_sec),
      static_cast<std::int64_t>(info->st_mtim.tv_nsec)};
}

bool is_regular_file_itself(const Path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::expected<std::vector<std::string>, IoError> list_directory(const Path& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
  if (!directory)
    return last_error();
  std::vector<std::string> names;
  while (true) {
    // readdir returns null both at the end and on an error; clearing errno before each call is
    // what tells them apart.
    errno = 0;
    const dirent* entry = ::readdir(directory.get());
    if (entry == nullptr) {
      if (errno != 0)
        return last_error();
      return names;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      names.emplace_back(name);
  }
}

std::expected<std::string, IoError> read_whole_file(const Path& path) {
  return read_opened(open_for_reading(path));
}

std::expected<std::string, IoError> read_utf8_file(const Path& path) {
  return only_utf8(read_whole_file(path));
}

std::expected<std::string, IoError> read_utf8_file_no_follow(const Path& path) {
  return only_utf8(read_opened(open_with(path, O_RDONLY | O_NOFOLLOW)));
}

// realpath needs the whole path to exist, so a missing file comes back as given, and the caller
// cannot tell the two cases apart.
Path canonical_or_unchanged(const Path& path) {
  const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr),
                                                        std::free);
  if (!resolved)
    return path;
  return Path(resolved.get());
}

// Follows the links one at a time because the last target need not exist: a link to a missing file
// gives that file's path rather than an error.
std::expected<Path, IoError> final_link_target(const Path& path) {
  Path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT)
        return current;
      return last_error();
    }
    if (!S_ISLNK(info.st_mode))
      return current;
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0)
      return last_error();
    // readlink cuts a long target without saying so, so a full buffer is taken as cut off. It adds
    // no terminating zero either, hence the explicit length below.
    if (static_cast<std::size_t>(length) >= buffer.size()) {
      return std::unexpected(io_error_from_errno(ENAMETOOLONG));
    }
    const Path target(std::string(buffer.data(), static_cast<std::size_t>(length)));
    // A relative target counts from the folder that holds the link, not from the current
    // directory.
    current = join_path(parent_or_current(current), target);
  }
  return std::unexpected(io_error_from_errno(ELOOP));
}

std::expected<Path, IoError> current_directory() {
  // With a null buffer getcwd allocates one of the needed size, which has to be given back with
  // free.
  const std::unique_ptr<char, void (*)(void*)> folder(::getcwd(nullptr, 0), std::free);
  if (!folder)
    return last_error();
  return Path(folder.get());
}

}  // namespace velmor::platform
