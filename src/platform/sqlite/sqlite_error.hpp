// The error of the SQLite layer: a result code and the text that goes with it.
#pragma once

#include <string>

namespace velmor::sqlite {

struct Error {
  int code = 0;           // extended result code (SQLITE_CONSTRAINT_CHECK, SQLITE_BUSY, ...)
  std::string message;    // the layer's own text of the error, in English
};

// The text shown after "review database error: ".
inline std::string display_text(const Error& error) { return error.message; }

}  // namespace velmor::sqlite
