// The error of the SQLite layer: a result code and the text that goes with it.
#pragma once

#include <string>

namespace velmor::sqlite {

struct Error {
  int code = 0;         // extended result code (SQLITE_CONSTRAINT_CHECK, SQLITE_BUSY, ...)
  std::string message;  // the layer's own text of the error, in English
};

// Result codes the binding gives its own failures (the values of SQLite's codes).
inline constexpr int kCannotOpen = 14;  // SQLITE_CANTOPEN: a path SQLite is never handed
inline constexpr int kMismatch = 20;  // SQLITE_MISMATCH: a stored value of the wrong type or range
inline constexpr int kMisuse = 21;    // SQLITE_MISUSE: statement text that is not one statement
inline constexpr int kRange = 25;     // SQLITE_RANGE: a column index outside the row

// Whether another connection held the lock the failed step waited for (SQLITE_BUSY or
// SQLITE_LOCKED, with any extended code): nothing is wrong with the file itself.
inline bool is_busy(const Error& error) {
  constexpr int kBusy = 5;
  constexpr int kLocked = 6;
  const int primary = error.code & 0xFF;
  return primary == kBusy || primary == kLocked;
}

// The text shown after "review database error: ".
inline std::string display_text(const Error& error) {
  return error.message;
}

}  // namespace velmor::sqlite
