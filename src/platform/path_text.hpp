// Paths as the program reads them: components, file name, stem, extension, parent, equality and
// the text shown for a path. Only "/" separates components; repeated and trailing separators and
// "." components after the first make no difference, unlike std::filesystem's own rules.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

using Path = std::filesystem::path;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with each maximal ill-formed subsequence replaced by one U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The text of a path in messages, index lines and the settings file.
std::string path_display_text(const Path& path);

// The path's text when it is valid UTF-8; nothing otherwise.
std::optional<std::string> path_utf8_text(const Path& path);

// The components of a path: "/" for a leading root, "." only when the path starts with it,
// ".." and the names, without empty parts.
std::vector<std::string> path_components(const Path& path);

bool paths_equal(const Path& a, const Path& b);
bool path_is_absolute(const Path& path);

// The last component when it is a name (not the root, "." or "..").
std::optional<std::string> path_file_name(const Path& path);

// The path without its last component; empty for a single relative component, nothing for the
// root or an empty path.
std::optional<Path> path_parent(const Path& path);

// The file name before its last "."; the whole name when the only "." is its first character.
std::optional<std::string> path_file_stem(const Path& path);

// The file name after its last "." (possibly empty); nothing when the name has no such ".".
std::optional<std::string> path_extension(const Path& path);

// The part appended to the base; an absolute part replaces the base.
Path join_path(const Path& base, const Path& part);

// The parent when it is not empty, else "." (the folder a relative bare name lies in).
Path parent_or_current(const Path& path);

}  // namespace velmor
