/*
 * Builds the program's error values: an errno value gets a kind that callers can test and a text
 * joining the system's message with the number, while the program's own errors carry their text
 * and code 0.
 */
#include "platform/io_error.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace velmor {
namespace {

IoErrorKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT:
      return IoErrorKind::NotFound;
    case EEXIST:
      return IoErrorKind::AlreadyExists;
    case EINTR:
      return IoErrorKind::Interrupted;
    case EACCES:
    case EPERM:
      return IoErrorKind::PermissionDenied;
    case EISDIR:
      return IoErrorKind::IsADirectory;
    case ENOTDIR:
      return IoErrorKind::NotADirectory;
    case ENAMETOOLONG:
      return IoErrorKind::InvalidFilename;
    case EINVAL:
      return IoErrorKind::InvalidInput;
    // A code without a kind of its own can still be told apart by its os_code.
    default:
      return IoErrorKind::Other;
  }
}

std::string system_message(int code) {
  // The result becomes a std::string before the local buffer goes out of scope.
  char buffer[256];
  // The GNU strerror_r returns the message, which need not be in the buffer.
  return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace

IoError io_error_from_errno(int code) {
  return {kind_of_errno(code), system_message(code) + " (os error " + std::to_string(code) + ")",
          code};
}

IoError io_error(IoErrorKind kind, std::string text) {
  return {kind, std::move(text), 0};
}

}  // namespace velmor
