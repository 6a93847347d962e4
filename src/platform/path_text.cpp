/*
 * Works on a path's raw bytes in two layers. The UTF-8 part walks the bytes one step at a time:
 * validation stops at the first bad step, while the lossy conversion replaces it and goes on. The
 * path part splits the text into components, and equality, file name and parent are answered from
 * that list; stem and extension then cut the file name at its last dot. Nothing here touches the
 * file system, so links and ".." stay unresolved.
 */
#include "platform/path_text.hpp"

#include <cstddef>
#include <cstdint>

namespace velmor {
namespace {

struct Utf8Step {
  std::size_t length = 1;  // bytes taken: the whole sequence, or its longest valid start
  bool valid = false;
};

struct LeadByte {
  std::size_t continuations = 0;
  std::uint8_t second_low = 0x80;  // the second byte's range narrows for a few lead bytes
  std::uint8_t second_high = 0xBF;
  bool valid = false;
};

// Bytes 0x80 to 0xC1 and those above 0xF4 fall through to the invalid result: they are
// continuation bytes, or leads that could only start overlong forms or values past U+10FFFF.
LeadByte classify_lead(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {1, 0x80, 0xBF, true};
  // A second byte below 0xA0 would encode a value under U+0800, which fits in two bytes.
  if (lead == 0xE0)
    return {2, 0xA0, 0xBF, true};
  // Second bytes above 0x9F would give surrogates. This test must come before the wider range
  // below, which also contains 0xED.
  if (lead == 0xED)
    return {2, 0x80, 0x9F, true};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {2, 0x80, 0xBF, true};
  if (lead == 0xF0)
    return {3, 0x90, 0xBF, true};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {3, 0x80, 0xBF, true};
  if (lead == 0xF4)
    return {3, 0x80, 0x8F, true};
  return {};
}

Utf8Step decode_step(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(bytes[at]);
  if (lead < 0x80)
    return {1, true};
  const LeadByte shape = classify_lead(lead);
  if (!shape.valid)
    return {1, false};
  std::size_t next = at + 1;
  for (std::size_t k = 0; k < shape.continuations; ++k, ++next) {
    // A sequence cut off by the end counts as one bad step: E2 82 at the end gives length 2 and
    // one replacement character.
    if (next >= bytes.size())
      return {next - at, false};
    const auto byte = static_cast<std::uint8_t>(bytes[next]);
    const std::uint8_t low = k == 0 ? shape.second_low : 0x80;
    const std::uint8_t high = k == 0 ? shape.second_high : 0xBF;
    // The offending byte is not consumed, since it may start a character: in E2 41 the step has
    // length 1 and 41 is then read as "A".
    if (byte < low || byte > high)
      return {next - at, false};
  }
  return {next - at, true};
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Step step = decode_step(bytes, at);
    if (!step.valid)
      return false;
    at += step.length;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string text;
  // Only a first estimate: one bad byte grows to the three bytes of the replacement character.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Step step = decode_step(bytes, at);
    if (step.valid) {
      text.append(bytes.substr(at, step.length));
    } else {
      text.append(kReplacementCharacter);
    }
    at += step.length;
  }
  return text;
}

std::string path_display_text(const Path& path) {
  return lossy_utf8(path.native());
}

std::optional<std::string> path_utf8_text(const Path& path) {
  if (!is_valid_utf8(path.native()))
    return std::nullopt;
  return path.native();
}

std::vector<std::string> path_components(const Path& path) {
  const std::string_view text = path.native();
  std::vector<std::string> components;
  if (text.starts_with('/'))
    components.emplace_back("/");
  std::size_t start = 0;
  // Start may equal the size after a trailing separator; that last part is empty and is dropped.
  // "/a//./b/" gives "/", "a", "b", and an empty path gives no components.
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view part = text.substr(start, end - start);
    // Only a leading "." (of a relative path) is a component of its own.
    const bool leading_dot = part == "." && start == 0;
    if (!part.empty() && (part != "." || leading_dot))
      components.emplace_back(part);
    start = end + 1;
  }
  return components;
}

// "a/b/" equals "a//./b", but "./a" differs from "a" because its leading "." is kept.
bool paths_equal(const Path& a, const Path& b) {
  return path_components(a) == path_components(b);
}

bool path_is_absolute(const Path& path) {
  return path.native().starts_with('/');
}

std::optional<std::string> path_file_name(const Path& path) {
  const std::vector<std::string> components = path_components(path);
  if (components.empty())
    return std::nullopt;
  const std::string& last = components.back();
  if (last == "/" || last == "." || last == "..")
    return std::nullopt;
  return last;
}

std::optional<Path> path_parent(const Path& path) {
  std::vector<std::string> components = path_components(path);
  if (components.empty() || components.back() == "/")
    return std::nullopt;
  components.pop_back();
  std::string text;
  for (const std::string& component : components) {
    // The root already ends in a separator, so the parent of "/a/b" is "/a" and not "//a".
    if (!text.empty() && text != "/")
      text += '/';
    text += component;
  }
  return Path(text);
}

std::optional<std::string> path_file_stem(const Path& path) {
  std::optional<std::string> name = path_file_name(path);
  if (!name)
    return std::nullopt;
  const std::size_t dot = name->rfind('.');
  // A leading dot marks a hidden name, not an extension: ".profile" is its own stem, while
  // "a.tar.gz" has the stem "a.tar".
  if (dot == std::string::npos || dot == 0)
    return name;
  return name->substr(0, dot);
}

std::optional<std::string> path_extension(const Path& path) {
  const std::optional<std::string> name = path_file_name(path);
  if (!name)
    return std::nullopt;
  const std::size_t dot = name->rfind('.');
  if (dot == std::string::npos || dot == 0)
    return std::nullopt;
  return name->substr(dot + 1);
}

Path join_path(const Path& base, const Path& part) {
  // An empty base must return here, or the separator added below would make a relative part
  // absolute.
  if (path_is_absolute(part) || base.empty())
    return part;
  std::string text = base.native();
  if (!text.ends_with('/'))
    text += '/';
  text += part.native();
  return Path(text);
}

Path parent_or_current(const Path& path) {
  // A missing parent and an empty one are treated alike, so "a", "/" and an empty path all give
  // ".".
  std::optional<Path> parent = path_parent(path);
  if (!parent || parent->empty())
    return Path(".");
  return *parent;
}

}  // namespace velmor
