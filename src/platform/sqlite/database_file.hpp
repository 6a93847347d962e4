// A look at a database file before SQLite opens it, for what SQLite would take for an empty
// database and silently rewrite.
#pragma once

#include <optional>
#include <string>

#include "platform/path_text.hpp"

namespace velmor::sqlite {

// SQLite's own text for a file that is no database.
inline constexpr std::string_view kNotADatabase = "file is not a database";

// kNotADatabase for an existing file that cannot be a database: one of 1 to 511 bytes (smaller
// than the smallest page) or one that does not begin with the SQLite header; SQLite would open a
// file cut to a byte as a new empty database. Nothing for a missing or empty file (SQLite makes
// a new database there) and for a file that cannot be read (SQLite reports that itself).
std::optional<std::string> database_file_fault(const Path& path);

}  // namespace velmor::sqlite
