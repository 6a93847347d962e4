// The error of every file operation: a kind that callers can test and the text users see.
// Errors of the operating system read as the system's message, then " (os error N)".
#pragma once

#include <cstdint>
#include <string>

namespace velmor {

enum class IoErrorKind : std::uint8_t {
  NotFound,
  AlreadyExists,
  Interrupted,
  PermissionDenied,
  IsADirectory,
  NotADirectory,
  InvalidFilename,
  InvalidData,
  InvalidInput,
  Other,
};

struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  std::string text;  // the display text, complete
  int os_code = 0;   // the errno value, 0 when the error is not the system's
};

// The error for an errno value, with the system's message for it.
IoError io_error_from_errno(int code);

// An error raised by the program itself, with its own text.
IoError io_error(IoErrorKind kind, std::string text);

inline const std::string& display_text(const IoError& error) {
  return error.text;
}

}  // namespace velmor
