/*
 * Opens review databases in many states and checks what comes back: a new file with the version
 * ten schema, an unchanged existing file, or an error with an exact text. Tests prepare or damage
 * a file by path through run_sql, write_file or a raw connection, call open_review_store, then
 * read the schema, the rows or the raw bytes again. Two tests hold a lock on a second connection
 * and time the wait. Others check name lookups, odd paths and error texts that quote invalid
 * bytes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/path_text.hpp"
#include "store/records.hpp"
#include "store/store.hpp"
#include "store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::query_rows;
using testing::run_sql;
using testing::schema_names;
using testing::TempDir;

// Compared whole and in order with what schema_names returns, so a table added to the schema also
// needs its entry at the right place here.
const std::vector<std::string> kVersionTenTables = {
    "card_reversal_batches", "card_reversals",    "card_schedules", "card_states",
    "review_events",         "review_pass_items", "review_passes",  "velmor_schema_version"};
const std::vector<std::string> kVersionTenIndexes = {
    "card_states_active_type", "review_events_datum_time", "review_pass_items_event",
    "review_passes_started_at"};

// Enough rows for a file of many pages.
constexpr std::string_view kManyEvents =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
    "recall_feedback) SELECT 'card:' || i, 1000 + i, i % 5, 1 + i % 4 FROM n";

// Turns the outcome of an open into one text. A successful open gives a word that matches none of
// the expected errors, so it fails the comparison instead of passing unnoticed.
std::string open_failure_text(const std::filesystem::path& path) {
  const auto store = open_review_store(path);
  if (store)
    return "opened";
  return display_text(store.error());
}

TEST(OpenReviewStore, CreatesAMissingFileAtVersionTen) {
  const TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  ASSERT_TRUE(open_review_store(path).has_value());
  EXPECT_EQ(schema_names(path, "table"), kVersionTenTables);
  EXPECT_EQ(schema_names(path, "index"), kVersionTenIndexes);
  EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"),
            std::vector<std::string>{"10"});
  // LIKE yields 1 when the table's stored definition contains the range check on prompt_guess,
  // which shows that the limits are part of the schema itself.
  EXPECT_EQ(query_rows(path,
                       "SELECT sql LIKE '%prompt_guess BETWEEN 0 AND 4%' FROM sqlite_master "
                       "WHERE name = 'review_events'"),
            std::vector<std::string>{"1"});
}

TEST(OpenReviewStore, ReopeningAVersionTenFileChangesNothing) {
  const TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  {
    // The inner block destroys this store before the file is read, so the bytes are compared with
    // no store of this test open.
    auto store = open_review_store(path);
    ASSERT_TRUE(store.has_value());
    ASSERT_TRUE(record_review(*store, "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000));
  }
  const std::string before = testing::read_file(path);
  ASSERT_TRUE(open_review_store(path).has_value());
  EXPECT_EQ(testing::read_file(path), before);
}

TEST(OpenReviewStore, RefusesUnreadableFilesAndUnknownVersionsLeavingThemUntouched) {
  const TempDir dir;
  const auto healthy = dir / "healthy.sqlite3";
  ASSERT_TRUE(open_review_store(healthy).has_value());
  // Half of the file is used below as a truncated database, so it needs enough pages for the cut
  // to lose some.
  run_sql(healthy, kManyEvents);
  const std::string database = testing::read_file(healthy);
  std::string random_bytes(5000, '\0');
  // A fixed starting state gives the same bytes on every run. The unsigned multiplication wraps by
  // definition, and each byte is taken from the top eight bits of the state.
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  for (char& byte : random_bytes) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    byte = static_cast<char>(state >> 56);
  }

  // Having version 10 among the stored versions is not enough: 10 together with 3 is refused, and
  // the text lists them in ascending order although 10 was inserted first.
  const struct {
    std::string_view name;
    std::string contents;
    std::string_view versions_sql;  // replaces the stored versions of a healthy file
    std::string_view text;
  } cases[] = {
      {"random.sqlite3", random_bytes, "",
       "review database integrity check failed: file is not a database"},
      {"truncated.sqlite3", database.substr(0, database.size() / 2), "",
       "review database integrity check failed: database disk image is malformed"},
      {"eleven.sqlite3", database,
       "DELETE FROM velmor_schema_version; INSERT INTO "
       "velmor_schema_version VALUES (11)",
       "unsupported review database schema version(s): [11]; this version supports 10"},
      {"two.sqlite3", database,
       "DELETE FROM velmor_schema_version; INSERT INTO "
       "velmor_schema_version VALUES (10), (3)",
       "unsupported review database schema version(s): [3, 10]; this version supports 10"},
      {"zero.sqlite3", database,
       "DELETE FROM velmor_schema_version; INSERT INTO "
       "velmor_schema_version VALUES (0)",
       "unsupported review database schema version(s): [0]; this version supports 10"},
      {"negative.sqlite3", database,
       "DELETE FROM velmor_schema_version; INSERT INTO "
       "velmor_schema_version VALUES (-4)",
       "unsupported review database schema version(s): [-4]; this version supports 10"},
  };
  for (const auto& c : cases) {
    const auto path = dir / c.name;
    testing::write_file(path, c.contents);
    if (!c.versions_sql.empty())
      run_sql(path, c.versions_sql);
    // Read after the version edit, so a difference further down can come from the refused open
    // alone.
    const std::string before = testing::read_file(path);
    EXPECT_EQ(open_failure_text(path), c.text) << c.name;
    EXPECT_EQ(testing::read_file(path), before) << c.name;
  }
}

TEST(OpenReviewStore, ReportsTheFirstFaultTheQuickCheckFinds) {
  const TempDir dir;
  const auto path = dir / "faulty.sqlite3";
  ASSERT_TRUE(open_review_store(path).has_value());
  // A NULL slipped past a NOT NULL column while the schema was edited behind SQLite's back: the
  // file reads, but the check finds the row.
  run_sql(path,
          "PRAGMA writable_schema = ON;"
          "UPDATE sqlite_master SET sql = replace(sql, 'datum_key TEXT NOT NULL', 'datum_key "
          "TEXT') WHERE name = 'review_events';");
  run_sql(path,
          "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
          "recall_feedback) VALUES (NULL, 1, 1, 1)");
  // The first edit left a comma right after TEXT, so this pattern finds the key column and puts
  // the constraint back.
  run_sql(path,
          "PRAGMA writable_schema = ON;"
          "UPDATE sqlite_master SET sql = replace(sql, 'datum_key TEXT,', 'datum_key TEXT NOT "
          "NULL,') WHERE name = 'review_events';");
  EXPECT_EQ(open_failure_text(path),
            "review database integrity check failed: NULL value in review_events.datum_key");
}

TEST(OpenReviewStore, TablesAndReversalColumnsMatchByExactName) {
  const TempDir dir;
  auto store = open_review_store(dir / "deck.reviews.sqlite3");
  ASSERT_TRUE(store.has_value());
  const struct {
    std::string_view name;
    bool table;
    bool reversal_column;
  } cases[] = {
      {"card_reversals", true, false},
      {"CARD_REVERSALS", false, false},
      {"created_by", false, true},
      {"Created_By", false, false},
      {"bulk_batch_id", false, true},
      {"created_at_unix_seconds", false, true},
      {"review_events_datum_time", false, false},  // an index, not a table
      {"datum", false, false},
      {"datum_key", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_exists(*store, c.name).value(), c.table) << c.name;
    EXPECT_EQ(column_exists(*store, c.name).value(), c.reversal_column) << c.name;
  }
}

TEST(OpenReviewStore, RefusesPathsThatAreNotUtf8BeforeTouchingAnything) {
  const TempDir dir;
  // The byte C3 opens a two-byte UTF-8 sequence, and the parenthesis after it cannot continue one.
  EXPECT_EQ(open_failure_text(dir / "deck\xc3(.reviews.sqlite3"),
            "review database error: database path is not valid UTF-8");
  EXPECT_EQ(open_failure_text(std::filesystem::path()),
            "review database error: database path is empty");
  // An empty directory shows that the refusal came before any file was created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(OpenReviewStore, NamesBeginningWithFileAreOrdinaryFiles) {
  const TempDir dir;
  const auto folder = dir / "file:decks";
  std::filesystem::create_directory(folder);
  // In an SQLite URI, mode=memory asks for a database without a file. Here it is part of the file
  // name, and finding the tables again through the same path shows that they were stored on disk.
  const auto path = folder / "file:deck.reviews.sqlite3?mode=memory";
  ASSERT_TRUE(open_review_store(path).has_value());
  EXPECT_EQ(schema_names(path, "table"), kVersionTenTables);
}

TEST(OpenReviewStore, WaitsForALockHeldByAnotherConnection) {
  const TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  auto store = open_review_store(path);
  ASSERT_TRUE(store.has_value());
  sqlite::Connection other = testing::raw_connection(path);
  // BEGIN IMMEDIATE takes the write lock at once, so record_review below cannot write until the
  // other thread commits.
  ASSERT_TRUE(
      other.execute_batch("BEGIN IMMEDIATE; INSERT INTO card_states VALUES ('k', "
                          "'flag', NULL)"));
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(other.execute_batch("COMMIT"));
  });
  // The thread is already running when the clock starts, so part of its 300 ms may be over. The
  // lower bound of 250 ms leaves room for that.
  const auto started = std::chrono::steady_clock::now();
  const auto recorded =
      record_review(*store, "card:1", RecallFeedback::Hard, PromptGuess::DontKnow, 50);
  const auto waited = std::chrono::steady_clock::now() - started;
  // Joined before the next ASSERT, which returns from the test on failure; destroying a thread
  // that is still joinable would end the whole program.
  release.join();
  ASSERT_TRUE(recorded.has_value()) << display_text(recorded.error());
  EXPECT_GE(waited, std::chrono::milliseconds(250));
}

// A table whose name is not UTF-8 (the byte FF) holds a NULL where its stored definition now
// forbids one, so SQLite's own texts quote that name byte for byte.
constexpr std::string_view kNullInANameOfFF =
    "CREATE TABLE \"t\xFF\" (a); INSERT INTO \"t\xFF\" VALUES (NULL); PRAGMA writable_schema = ON;"
    "UPDATE sqlite_master SET sql = replace(sql, '(a)', '(a NOT NULL)') WHERE type = 'table'";
// The stored definition of that table cannot be parsed any more.
constexpr std::string_view kBrokenDefinitionOfFF =
    "CREATE TABLE \"t\xFF\" (a); PRAGMA writable_schema = ON;"
    "UPDATE sqlite_master SET sql = 'CREATE TABLE \"t\xFF\" (' WHERE type = 'table'";

TEST(OpenReviewStore, ErrorTextsQuotingADamagedSchemaAreValidUtf8) {
  const struct {
    const char* what;
    std::string_view damage;
    std::string_view text_start;
  } cases[] = {
      {"a check row", kNullInANameOfFF,
       "review database integrity check failed: NULL value in t\xEF\xBF\xBD.a"},
      {"a failed prepare", kBrokenDefinitionOfFF,
       "review database integrity check failed: malformed database schema (t\xEF\xBF\xBD)"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    const auto path = dir / "deck.reviews.sqlite3";
    run_sql(path, c.damage);
    const std::string text = open_failure_text(path);
    EXPECT_TRUE(text.starts_with(c.text_start)) << c.what << ": " << lossy_utf8(text);
    EXPECT_TRUE(is_valid_utf8(text)) << c.what;
  }
}

TEST(OpenReviewStore, ConsistencyTextsShowAStoredKeyOfInvalidBytesAsValidUtf8) {
  const TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  auto store = open_review_store(path);
  ASSERT_TRUE(store.has_value());
  // The cast stores the bytes 63 FF as text without checking them, so the key reads c and one
  // invalid byte. The last two columns are 100 and NULL, and this half-filled pair is what the
  // check reports.
  run_sql(path,
          "INSERT INTO card_schedules VALUES (CAST(X'63FF' AS TEXT), 'review', 0, 1, 1, 0, 0, 0, "
          "0, 0, 100, NULL)");
  const auto verified = verify_review_database(*store, {});
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(display_text(verified.error()),
            "review database consistency check failed: card schedule c\xEF\xBF\xBD has "
            "incomplete last-review metadata");
}

// Another program's lock is no damage: the open waits once for it and says the file is locked.
TEST(OpenReviewStore, ALockHeldByAnotherProgramIsReportedAsLockedAfterOneBusyTimeout) {
  const TempDir dir;
  const auto path = dir / "deck.reviews.sqlite3";
  ASSERT_TRUE(open_review_store(path).has_value());
  sqlite::Connection other = testing::raw_connection(path);
  // The exclusive lock is held until the ROLLBACK at the end, so the open cannot succeed by
  // waiting longer.
  ASSERT_TRUE(other.execute_batch("BEGIN EXCLUSIVE"));
  const auto started = std::chrono::steady_clock::now();
  const auto opened = open_review_store(path);
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(display_text(opened.error()), "review database error: database is locked");
  // Lets a caller tell a locked file from a damaged one without comparing texts.
  EXPECT_TRUE(is_busy(opened.error()));
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  // Two full waits of at least 4500 ms would take 9000 ms or more, so this bound rules out a
  // second wait.
  EXPECT_LT(waited, std::chrono::milliseconds(7500));
  ASSERT_TRUE(other.execute_batch("ROLLBACK"));
}

}  // namespace
}  // namespace velmor
