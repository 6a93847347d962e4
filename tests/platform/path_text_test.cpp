/*
 * Checks path text helpers, largely on tables of cases: splitting a path into its parts, comparing
 * paths by components, showing bytes that may not be UTF-8, and joining. The expected values fix
 * one reading of a path, in which repeated slashes and inner dots vanish while a leading dot and
 * ".." stay.
 */
#include "platform/path_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmor {
namespace {

struct PathPartsCase {
  const char* path;
  std::optional<std::string> file_name;
  std::optional<std::string> parent;
  std::optional<std::string> stem;
  std::optional<std::string> extension;
};

// An empty string and nullopt differ here. The path deck has an empty parent, while the root has
// none; notes. has an empty extension, while .bashrc has none because its one dot comes first.
// With several dots the last one splits, so archive.tar.gz gives archive.tar and gz.
const PathPartsCase kPathParts[] = {
    {"/home/user/deck.velmor-deck", "deck.velmor-deck", "/home/user", "deck", "velmor-deck"},
    {"decks/deck.velmor-deck", "deck.velmor-deck", "decks", "deck", "velmor-deck"},
    {"deck", "deck", "", "deck", std::nullopt},
    {"/deck", "deck", "/", "deck", std::nullopt},
    {"a/b/", "b", "a", "b", std::nullopt},
    {"a//b", "b", "a", "b", std::nullopt},
    {"a/b/.", "b", "a", "b", std::nullopt},
    {"a/./b", "b", "a", "b", std::nullopt},
    {"./b", "b", ".", "b", std::nullopt},
    {".bashrc", ".bashrc", "", ".bashrc", std::nullopt},
    {"notes.", "notes.", "", "notes", ""},
    {"archive.tar.gz", "archive.tar.gz", "", "archive.tar", "gz"},
    {"a\\b.txt", "a\\b.txt", "", "a\\b", "txt"},
    {"a/..", std::nullopt, "a", std::nullopt, std::nullopt},
    {".", std::nullopt, "", std::nullopt, std::nullopt},
    {"/", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
};

TEST(PathParts, NameParentStemAndExtensionFollowComponents) {
  for (const auto& c : kPathParts) {
    const Path path(c.path);
    EXPECT_EQ(path_file_name(path), c.file_name) << c.path;
    const std::optional<Path> parent = path_parent(path);
    // Compares the raw text, since comparing Path values by components could hide a difference
    // such as a doubled slash.
    EXPECT_EQ(parent ? std::optional<std::string>(parent->native()) : std::nullopt, c.parent)
        << c.path;
    EXPECT_EQ(path_file_stem(path), c.stem) << c.path;
    EXPECT_EQ(path_extension(path), c.extension) << c.path;
  }
}

struct EqualityCase {
  const char* a;
  const char* b;
  bool equal;
};

// A ".." is not resolved: if /a is a link to a folder elsewhere, /a/../b need not be /b.
constexpr EqualityCase kEquality[] = {
    {"/a/b", "/a/b", true},   {"/a/b", "/a//b/", true},
    {"/a/./b", "/a/b", true}, {"a/b", "a/b/.", true},
    {"./a", "a", false},  // a leading "." is a component of its own
    {"/a/b", "a/b", false},   {"/a/B", "/a/b", false},
    {"a\\b", "a/b", false},  // only "/" separates on this system
    {"/a/../b", "/b", false},
};

TEST(PathEquality, ComparesComponentSequences) {
  for (const auto& c : kEquality) {
    EXPECT_EQ(paths_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(paths_equal(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string display;
};

// EF BF BD is the replacement character U+FFFD. Some literals are split before b because a hex
// escape takes in all the hex digits that follow it. In ED A0 80 the second byte is not allowed
// after ED, so no two bytes form a run and the three get one replacement each.
const Utf8Case kUtf8[] = {
    {"plain", true, "plain"},
    {"espa\xC3\xB1ol", true, "espa\xC3\xB1ol"},
    {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
    {"a\xFF"
     "b",
     false,
     "a\xEF\xBF\xBD"
     "b"},
    // A truncated three-byte sequence is one maximal invalid run: one replacement.
    {"a\xE2\x82"
     "b",
     false,
     "a\xEF\xBF\xBD"
     "b"},
    // Two lone continuation bytes are two runs.
    {"\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    // Overlong, surrogate and past-U+10FFFF forms are invalid from their lead byte on.
    {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"\xF0\x9F\x98", false, "\xEF\xBF\xBD"},
};

TEST(PathDisplayText, ReplacesEachMaximalInvalidSequenceOnce) {
  for (const auto& c : kUtf8) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.display;
    EXPECT_EQ(path_display_text(Path(c.bytes)), c.display);
    // Here invalid bytes give no text at all rather than a repaired one.
    EXPECT_EQ(path_utf8_text(Path(c.bytes)).has_value(), c.valid) << c.display;
  }
}

TEST(PathJoin, AppendsRelativePartsAndTakesAbsoluteOnes) {
  EXPECT_EQ(join_path("/opt/velmor", "velmor.ini").native(), "/opt/velmor/velmor.ini");
  EXPECT_EQ(join_path("/opt/velmor/", "decks/deck.velmor-deck").native(),
            "/opt/velmor/decks/deck.velmor-deck");
  EXPECT_EQ(join_path("/opt/velmor", "/etc/velmor.ini").native(), "/etc/velmor.ini");
  // An empty base must not add a slash, which would turn the result into an absolute path.
  EXPECT_EQ(join_path("", "backups").native(), "backups");
  // A bare file name has an empty parent, which is turned into "." so that the result names a real
  // folder.
  EXPECT_EQ(parent_or_current("velmor.ini").native(), ".");
  EXPECT_EQ(parent_or_current("/opt/velmor.ini").native(), "/opt");
}

}  // namespace
}  // namespace velmor
