// Thin POSIX file operations with errors as values: exclusive creation, whole writes, flushes to
// the disk, a rename that replaces and writes through, folders, listing, reading, canonical paths.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.hpp"
#include "platform/path_text.hpp"

namespace velmor::platform {

// An open file descriptor, closed when the handle ends (use close_file to see a close error).
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int descriptor() const { return descriptor_; }
  int release();

 private:
  int descriptor_ = -1;
};

// Write access; fails with already-exists when anything of that name exists (links included).
[[nodiscard]] std::expected<FileHandle, IoError> open_for_exclusive_creation(const Path& path);
[[nodiscard]] std::expected<FileHandle, IoError> open_for_reading(const Path& path);
// Creates the file when missing; every write goes to its end.
[[nodiscard]] std::expected<FileHandle, IoError> open_for_appending(const Path& path);
// As open_for_appending, but a symbolic link in the path's last component is refused, never
// followed, so that a file the program owns cannot be turned into a write elsewhere.
[[nodiscard]] std::expected<FileHandle, IoError> open_for_appending_no_follow(const Path& path);

// Writes every byte: short writes go on with the rest, interrupted writes are repeated.
[[nodiscard]] std::expected<void, IoError> write_all(const FileHandle& file,
                                                     std::string_view bytes);
// Copies everything that is left to read from one file into the other.
[[nodiscard]] std::expected<void, IoError> copy_contents(const FileHandle& from,
                                                         const FileHandle& to);
[[nodiscard]] std::expected<void, IoError> flush_to_disk(const FileHandle& file);
[[nodiscard]] std::expected<std::uint64_t, IoError> file_size(const FileHandle& file);
// Cuts the file back to the given length, so that an append that failed half-way leaves no
// broken line behind.
[[nodiscard]] std::expected<void, IoError> truncate_file(const FileHandle& file,
                                                         std::uint64_t size);
[[nodiscard]] std::expected<void, IoError> close_file(FileHandle file);

// Gives the file the permission bits of another file.
[[nodiscard]] std::expected<void, IoError> copy_permissions(const Path& from, const FileHandle& to);
[[nodiscard]] std::expected<void, IoError> copy_permissions(const Path& from, const Path& to);

// Moves a file over another in one step and makes the move durable (the folder is flushed).
[[nodiscard]] std::expected<void, IoError> rename_durably(const Path& from, const Path& to);
// As rename_durably, but fails with already-exists instead of replacing anything at `to`.
[[nodiscard]] std::expected<void, IoError> rename_durably_without_replacing(const Path& from,
                                                                            const Path& to);
[[nodiscard]] std::expected<void, IoError> delete_file(const Path& path);

// Creates the folder and every missing ancestor; an existing folder is no error.
[[nodiscard]] std::expected<void, IoError> create_folder_with_ancestors(const Path& path);

// Whether anything exists under that name (a dangling link counts); errors other than "not
// found" are returned.
[[nodiscard]] std::expected<bool, IoError> entry_exists(const Path& path);
// Whether the file exists, following links (a dangling link does not); errors other than "not
// found" are returned.
[[nodiscard]] std::expected<bool, IoError> file_exists(const Path& path);
// Whether the file's information (following links) can be read.
bool file_information_readable(const Path& path);
bool is_folder(const Path& path);
// Whether the path names a regular file itself (a link to one does not count).
bool is_regular_file_itself(const Path& path);

// What the file system tells of a file without reading it: which file it is, how long it is
// and when it was last written.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at the path (links followed); nothing for anything else (no
// file, a folder, a file whose information cannot be read).
std::optional<FileStamp> regular_file_stamp(const Path& path);

// The names in a folder, without "." and "..".
[[nodiscard]] std::expected<std::vector<std::string>, IoError> list_directory(const Path& folder);

[[nodiscard]] std::expected<std::string, IoError> read_whole_file(const Path& path);
// Fails with invalid-data "stream did not contain valid UTF-8" for other bytes.
[[nodiscard]] std::expected<std::string, IoError> read_utf8_file(const Path& path);
// As read_utf8_file, but a symbolic link in the path's last component is refused.
[[nodiscard]] std::expected<std::string, IoError> read_utf8_file_no_follow(const Path& path);

// The absolute path with every link resolved; the path unchanged when that fails.
Path canonical_or_unchanged(const Path& path);
// The path that a chain of symbolic links ends at (the path itself when it is no link); the end
// need not exist.
[[nodiscard]] std::expected<Path, IoError> final_link_target(const Path& path);
[[nodiscard]] std::expected<Path, IoError> current_directory();

}  // namespace velmor::platform
