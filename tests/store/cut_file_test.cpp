/*
 * Checks that opening a damaged review database fails with an integrity error and leaves the file
 * as it was. A healthy database is built once, its bytes are cut or altered in several ways, and
 * each variant is written to disk and opened. A file of zero length is the exception and becomes a
 * new database.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "store/store.hpp"
#include "store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::query_rows;
using testing::TempDir;

constexpr std::string_view kNotADatabase =
    "review database integrity check failed: file is not a database";

// A database of several pages with some history in it.
std::string healthy_database(const TempDir& dir) {
  // EXPECT is used in this helper because the ASSERT macros return without a value and so do not
  // compile in a function that returns a string.
  const auto path = dir / "healthy.sqlite3";
  auto store = open_review_store(path);
  EXPECT_TRUE(store.has_value());
  for (int i = 0; i < 300; ++i) {
    EXPECT_TRUE(record_review(*store, "card:" + std::to_string(i), RecallFeedback::Good,
                              PromptGuess::NoGuess, 1000 + i));
  }
  return testing::read_file(path);
}

TEST(CutReviewDatabase, ShortOrHeaderlessFilesAreRefusedAndLeftByteForByte) {
  const TempDir dir;
  const std::string database = healthy_database(dir);
  // Needed so that the later cut at 4196 bytes really removes something.
  ASSERT_GT(database.size(), 8192u);
  // 512 bytes is SQLite's smallest page size. Anything shorter gets the fixed text, while longer
  // cuts keep a valid header and fail with varying details, so just the start of their message is
  // compared.
  const struct {
    const char* what;
    std::string contents;
    std::string_view text;  // empty: the file is refused with SQLite's own integrity text
  } cases[] = {
      {"cut to one byte", database.substr(0, 1), kNotADatabase},
      {"cut to a hundred bytes", database.substr(0, 100), kNotADatabase},
      {"cut to 511 bytes", database.substr(0, 511), kNotADatabase},
      {"one zero byte", std::string(1, '\0'), kNotADatabase},
      {"the header of another format", "SQLite format 2" + database.substr(15), kNotADatabase},
      {"cut to the smallest page", database.substr(0, 512), ""},
      {"cut after the first page", database.substr(0, 4096 + 100), ""},
      {"cut in half", database.substr(0, database.size() / 2), ""},
  };
  for (const auto& c : cases) {
    const auto path = dir / "cut.sqlite3";
    testing::write_file(path, c.contents);
    const auto store = open_review_store(path);
    ASSERT_FALSE(store.has_value()) << c.what;
    const std::string text = display_text(store.error());
    if (c.text.empty()) {
      EXPECT_TRUE(text.starts_with("review database integrity check failed: ")) << c.what << text;
    } else {
      EXPECT_EQ(text, c.text) << c.what;
    }
    // Opening must not create, repair or extend a refused file, since its bytes may be all that is
    // left of the history.
    EXPECT_EQ(testing::read_file(path), c.contents) << c.what;
  }
}

TEST(CutReviewDatabase, AnEmptyFileStillBecomesANewDatabase) {
  const TempDir dir;
  const auto path = dir / "empty.sqlite3";
  testing::write_file(path, "");
  ASSERT_TRUE(open_review_store(path).has_value());
  EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"),
            std::vector<std::string>{"10"});
}

}  // namespace
}  // namespace velmor
