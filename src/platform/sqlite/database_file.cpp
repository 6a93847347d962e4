#include "platform/sqlite/database_file.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/file_system.hpp"

namespace velmor::sqlite {
namespace {

constexpr std::string_view kHeader{"SQLite format 3\0", 16};
constexpr std::uint64_t kSmallestDatabase = 512;

// The first bytes of the file, fewer when it is shorter.
std::optional<std::string> read_prefix(const platform::FileHandle& file, std::size_t size) {
  std::array<char, kHeader.size()> buffer{};
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read = ::read(file.descriptor(), buffer.data() + got, size - got);
    if (read < 0 && errno == EINTR)
      continue;
    if (read < 0)
      return std::nullopt;
    if (read == 0)
      break;
    got += static_cast<std::size_t>(read);
  }
  return std::string(buffer.data(), got);
}

}  // namespace

std::optional<std::string> database_file_fault(const Path& path) {
  // Only a regular file is looked at: opening a pipe to read it would wait for a writer.
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure))
    return std::nullopt;
  const auto file = platform::open_for_reading(path);
  if (!file)
    return std::nullopt;
  const auto size = platform::file_size(*file);
  if (!size || *size == 0)
    return std::nullopt;
  const auto prefix = read_prefix(*file, kHeader.size());
  if (!prefix)
    return std::nullopt;
  if (*size < kSmallestDatabase || *prefix != kHeader)
    return std::string(kNotADatabase);
  return std::nullopt;
}

}  // namespace velmor::sqlite
