/*
 * Tests the SQLite binding on database files in temporary folders. Statements are prepared, bound,
 * stepped and then read, where a step gives true for a row and false at the end. Connections open
 * files, run batches and commit. Failures come back as std::expected errors, so the tests compare
 * codes and exact messages.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>
#include <string>

#include "platform/sqlite/connection.hpp"
#include "support/temp_dir.hpp"

namespace velmor::sqlite {
namespace {

using velmor::testing::TempDir;

// Calls with the same folder open the same file, which is how a test gets two connections to one
// database.
Connection open_file(const TempDir& dir) {
  auto connection = Connection::open((dir / "binding.sqlite3").native(), kReadWriteCreateNoMutex);
  EXPECT_TRUE(connection.has_value()) << connection.error().message;
  return std::move(*connection);
}

// A one-row statement selecting each kind of stored value.
Statement select_values(Connection& connection) {
  // The columns count from 0, and the numbers lie on both sides of the unsigned limits: 255 and
  // 4294967295 just fit in 8 and 32 bits, while 256 and 4294967296 are one too large.
  auto statement = connection.prepare(
      "SELECT 7, -1, 256, 4294967296, 2.5, 'seven', NULL, x'00', 4294967295, 255");
  EXPECT_TRUE(statement.has_value());
  // The statement is returned while it stands on its row, so the caller can read at once without
  // stepping.
  EXPECT_EQ(statement->step(), true);
  return std::move(*statement);
}

TEST(SqliteReaders, AcceptOnlyTheirOwnStorageClassAndRange) {
  const TempDir dir;
  Connection connection = open_file(dir);
  const Statement row = select_values(connection);

  EXPECT_EQ(row.read_int64(0), 7);
  EXPECT_EQ(row.read_int64(1), -1);
  EXPECT_EQ(row.read_uint8(9), 255);
  EXPECT_EQ(row.read_uint32(8), 4294967295u);
  EXPECT_EQ(row.read_real(4), 2.5);
  EXPECT_EQ(row.read_real(0), 7.0);  // an integer is a real too
  EXPECT_EQ(row.read_text(5), "seven");
  // There are two layers here: value() unwraps the outcome of the read and throws if it failed,
  // while the nullopt inside stands for a stored NULL.
  EXPECT_EQ(row.read_optional_int64(6).value(), std::nullopt);
  EXPECT_EQ(row.read_optional_text(6).value(), std::nullopt);
  EXPECT_EQ(row.read_optional_uint8(0).value(), std::optional<std::uint8_t>(7));

  struct Refusal {
    std::expected<void, Error> outcome;
    std::string_view message;
  };
  // The readers return different expected types. Dropping the value and keeping the error gives
  // them one type, so they fit into a single array.
  const auto discard = [](const auto& result) -> std::expected<void, Error> {
    if (!result)
      return std::unexpected(result.error());
    return {};
  };
  // The parentheses hold the column's name, which SQLite takes from the expression's text when
  // there is no AS; hence "column 1 (-1) value -1" has the name first and then the value. Optional
  // readers accept NULL but still refuse a number out of range. Index 10 is the first one past the
  // ten columns.
  const Refusal refusals[] = {
      {discard(row.read_uint8(1)),
       "column 1 (-1) value -1 is out of range for an unsigned 8-bit integer"},
      {discard(row.read_uint8(2)),
       "column 2 (256) value 256 is out of range for an unsigned 8-bit integer"},
      {discard(row.read_uint32(3)),
       "column 3 (4294967296) value 4294967296 is out of range for an unsigned 32-bit integer"},
      {discard(row.read_int64(4)),
       "column 4 (2.5) holds a REAL value where a signed 64-bit integer was expected"},
      {discard(row.read_int64(5)),
       "column 5 ('seven') holds a TEXT value where a signed 64-bit integer was expected"},
      {discard(row.read_text(0)), "column 0 (7) holds a INTEGER value where text was expected"},
      {discard(row.read_real(5)),
       "column 5 ('seven') holds a TEXT value where a real was expected"},
      {discard(row.read_int64(6)),
       "column 6 (NULL) holds a NULL value where a signed 64-bit integer was expected"},
      {discard(row.read_text(6)), "column 6 (NULL) holds a NULL value where text was expected"},
      {discard(row.read_text(7)), "column 7 (x'00') holds a BLOB value where text was expected"},
      {discard(row.read_optional_uint8(2)),
       "column 2 (256) value 256 is out of range for an unsigned 8-bit integer"},
      {discard(row.read_int64(10)), "column index 10 is outside the current row"},
      {discard(row.read_optional_int64(10)), "column index 10 is outside the current row"},
  };
  for (const Refusal& refusal : refusals) {
    ASSERT_FALSE(refusal.outcome.has_value()) << refusal.message;
    EXPECT_EQ(refusal.outcome.error().message, refusal.message);
  }
}

TEST(SqliteStatements, BindNumberedParametersOfEveryKind) {
  const TempDir dir;
  Connection connection = open_file(dir);
  // A number used twice takes one value, so five values fill eight columns.
  auto statement = connection.prepare("SELECT ?1, ?2, ?3, ?4, typeof(?4), ?1 + 1, typeof(?5), ?5");
  ASSERT_TRUE(statement.has_value());
  // An empty view that points nowhere is still empty text, not NULL.
  const Value values[] = {integer(std::numeric_limits<std::int64_t>::max() - 1), real(0.25),
                          text(std::string_view("a\0b", 3)), null(), text(std::string_view())};
  ASSERT_TRUE(statement->bind_all(values));
  ASSERT_EQ(statement->step(), true);
  EXPECT_EQ(statement->read_int64(0), std::numeric_limits<std::int64_t>::max() - 1);
  EXPECT_EQ(statement->read_real(1), 0.25);
  // The length is given because a string built from the literal alone would end at the NUL, after
  // "a".
  EXPECT_EQ(statement->read_text(2), std::string("a\0b", 3));
  EXPECT_EQ(statement->read_text(4), "null");
  // The bound value is one below the maximum, so adding 1 lands exactly on it. One more and SQLite
  // would turn the sum into a real, which read_int64 refuses.
  EXPECT_EQ(statement->read_int64(5), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(statement->read_text(6), "text");
  EXPECT_EQ(statement->read_text(7), "");
  EXPECT_EQ(statement->step(), false);

  // SQLite reports misuse when a statement is bound after a step without a reset. Resetting first
  // lets the range error for parameter 6 of 5 show.
  statement->reset();
  const auto out_of_range = statement->bind(6, integer(1));
  ASSERT_FALSE(out_of_range.has_value());
  EXPECT_EQ(out_of_range.error().code, SQLITE_RANGE);
  EXPECT_EQ(out_of_range.error().message, "column index out of range");
}

TEST(SqliteStatements, PrepareRefusesAnythingButOneStatement) {
  const TempDir dir;
  Connection connection = open_file(dir);
  // A closing semicolon and white space after it do not count as a second statement.
  EXPECT_TRUE(connection.prepare("SELECT 1;  \n").has_value());
  // SQLite itself would not report the first two as errors: it compiles the first statement and
  // leaves the rest, and gives no statement for blank text. The binding adds these checks with its
  // own code, while the last two errors come from SQLite.
  const struct {
    std::string_view sql;
    int code;
    std::string_view message;
  } cases[] = {
      {"SELECT 1; SELECT 2", kMisuse, "statement text holds more than one statement"},
      {"  ", kMisuse, "statement text holds no statement"},
      {"SELEKT 1", SQLITE_ERROR, "near \"SELEKT\": syntax error"},
      {"SELECT * FROM missing", SQLITE_ERROR, "no such table: missing"},
  };
  for (const auto& c : cases) {
    const auto prepared = connection.prepare(c.sql);
    ASSERT_FALSE(prepared.has_value()) << c.sql;
    EXPECT_EQ(prepared.error().code, c.code) << c.sql;
    EXPECT_EQ(prepared.error().message, c.message) << c.sql;
  }
}

TEST(SqliteStatements, AReusedStatementStartsAfreshAndFollowsSchemaChanges) {
  const TempDir dir;
  Connection connection = open_file(dir);
  ASSERT_TRUE(connection.execute_batch("CREATE TABLE t (v); INSERT INTO t VALUES (1), (2)"));
  // All three prepares use this same text, so bindings or rows carried over from an earlier use
  // would show up.
  constexpr std::string_view kSql = "SELECT ?1, count(*) FROM t";
  {
    auto first = connection.prepare(kSql);
    ASSERT_TRUE(first->bind(1, integer(5)));
    ASSERT_EQ(first->step(), true);  // left mid-way, holding its row
    // A second statement of the same text while the first is out runs on its own.
    auto second = connection.prepare(kSql);
    ASSERT_EQ(second->step(), true);
    // The first statement has 5 bound to ?1. NULL here shows that the second one does not share
    // that binding.
    EXPECT_EQ(second->read_optional_int64(0).value(), std::nullopt);
    EXPECT_EQ(first->read_int64(0), 5);
  }
  // Dropped statements hold no lock: the table can be replaced, and a statement of the same text
  // comes back reset, unbound and prepared against the new table.
  ASSERT_TRUE(
      connection.execute_batch("DROP TABLE t; CREATE TABLE t (w); INSERT INTO t VALUES (3)"));
  auto again = connection.prepare(kSql);
  ASSERT_EQ(again->step(), true);
  EXPECT_EQ(again->read_optional_int64(0).value(), std::nullopt);
  // The old table held two rows and the new one holds one, so 1 shows that the new table is being
  // counted.
  EXPECT_EQ(again->read_int64(1), 1);
  EXPECT_EQ(again->step(), false);
}

TEST(SqliteConnections, BatchesStopAtTheFirstFailureWithExtendedCodes) {
  const TempDir dir;
  Connection connection = open_file(dir);
  const auto failed = connection.execute_batch(
      "CREATE TABLE t (v INTEGER CHECK (v > 0)); INSERT INTO t VALUES (1);"
      "INSERT INTO t VALUES (0); INSERT INTO t VALUES (2)");
  ASSERT_FALSE(failed.has_value());
  // This is the extended code, which names the kind of constraint; the primary code would be just
  // SQLITE_CONSTRAINT.
  EXPECT_EQ(failed.error().code, SQLITE_CONSTRAINT_CHECK);
  EXPECT_EQ(failed.error().message, "CHECK constraint failed: v > 0");

  auto count = connection.prepare("SELECT count(*), max(v) FROM t");
  ASSERT_EQ(count->step(), true);
  // Without a BEGIN each statement commits by itself: the row 1 stays, 0 is refused, and the
  // insert of 2 is not reached.
  EXPECT_EQ(count->read_int64(0), 1);
  EXPECT_EQ(count->read_int64(1), 1);

  ASSERT_TRUE(connection.execute_batch("INSERT INTO t VALUES (5); UPDATE t SET v = v + 1"));
  // The update touches both rows, 1 and 5. changes() covers the last writing statement, not the
  // whole batch, which would make 3.
  EXPECT_EQ(connection.changes(), 2u);
  ASSERT_TRUE(connection.execute_batch("INSERT INTO t VALUES (9)"));
  // The refused insert used up no row id: 1 got id 1, 5 got id 2, and so 9 gets id 3.
  EXPECT_EQ(connection.last_insert_rowid(), 3);
}

TEST(SqliteConnections, OpenRefusesPathsSqliteMustNotSee) {
  const TempDir dir;
  const struct {
    std::string path;
    std::string_view message;
  } cases[] = {
      {"", "database path is empty"},
      {(dir / "bad\xff.sqlite3").native(), "database path is not valid UTF-8"},
      {(dir / "nul").native() + std::string("\0x", 2), "database path holds a NUL character"},
  };
  // SQLite takes the path as a C string, so a NUL inside it would cut the name short and open a
  // different file.
  for (const auto& c : cases) {
    const auto opened = Connection::open(c.path, kReadWriteCreateNoMutex);
    ASSERT_FALSE(opened.has_value()) << c.message;
    EXPECT_EQ(opened.error().code, SQLITE_CANTOPEN);
    EXPECT_EQ(opened.error().message, c.message);
  }
  // The refusals come before SQLite creates anything, so the folder stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SqliteConnections, FileNamesAreNeverUris) {
  const TempDir dir;
  const std::filesystem::path folder = dir / "file:plain";
  std::filesystem::create_directory(folder);
  const std::string name = "file:notes.sqlite3?mode=ro";
  const std::filesystem::path path = folder / name;
  {
    auto connection = Connection::open(path.native(), kReadWriteCreateNoMutex);
    ASSERT_TRUE(connection.has_value()) << connection.error().message;
    ASSERT_TRUE(connection->execute_batch("CREATE TABLE t (v)"));
  }
  // The file must exist under its literal name, with "?mode=ro" as part of it and not read as an
  // option.
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(SqliteConnections, FailedCommitLeavesNoTransactionOpen) {
  const TempDir dir;
  Connection writer = open_file(dir);
  ASSERT_TRUE(writer.execute_batch("CREATE TABLE t (v)"));
  Connection reader = open_file(dir);
  // A short timeout lets the blocked commit give up after about 20 ms.
  ASSERT_TRUE(writer.set_busy_timeout(std::chrono::milliseconds(20)));

  // The reader's open read transaction keeps the writer from taking the lock COMMIT needs.
  ASSERT_TRUE(reader.execute_batch("BEGIN; SELECT count(*) FROM t"));
  // Taking the write lock and inserting both succeed beside the reader, so the conflict appears at
  // the commit.
  ASSERT_TRUE(writer.execute_batch("BEGIN IMMEDIATE; INSERT INTO t VALUES (1)"));
  const auto committed = writer.commit();
  ASSERT_FALSE(committed.has_value());
  EXPECT_EQ(committed.error().code, SQLITE_BUSY);
  // After a busy COMMIT, SQLite keeps the transaction open for another try. That it is closed here
  // shows that commit() has rolled it back, and the row 1 with it.
  EXPECT_FALSE(writer.in_transaction());
  // The reader has to release its lock, or the next write would be busy as well.
  ASSERT_TRUE(reader.execute_batch("COMMIT"));

  // A later single-statement write commits by itself instead of joining a forgotten transaction.
  ASSERT_TRUE(writer.execute_batch("INSERT INTO t VALUES (2)"));
  auto values = reader.prepare("SELECT group_concat(v) FROM t");
  ASSERT_EQ(values->step(), true);
  // Only 2 is stored. Had the old transaction stayed open, the insert would have joined it and the
  // reader would see no rows.
  EXPECT_EQ(values->read_text(0), "2");
}

}  // namespace
}  // namespace velmor::sqlite
