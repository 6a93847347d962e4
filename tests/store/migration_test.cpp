/*
 * Builds review databases as they stood at versions 1 to 9, opens them with open_review_store and
 * checks that they arrive at version 10 with their rows intact. fixture_at joins schema strings
 * and sample rows into one script, make_fixture writes it to a file in a TempDir, and open_outcome
 * turns the open into "opened" or the error text. The tests then read the file back through
 * query_rows and schema_names. Later tests alter a fixture with run_sql before opening it, to
 * reach repairs, table rebuilds, failed steps and second attempts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/migrations.hpp"
#include "store/store.hpp"
#include "store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::query_rows;
using testing::run_sql;
using testing::schema_names;
using testing::TempDir;
using Rows = std::vector<std::string>;

// The index is part of the string because the tests compare index names as well as tables. A
// rebuild of review_events has to bring this index back, since SQLite drops a table's indexes
// along with the table.
constexpr std::string_view kEventsTable =
    "CREATE TABLE review_events (id INTEGER PRIMARY KEY AUTOINCREMENT, datum_key TEXT NOT NULL, "
    "reviewed_at_unix_seconds INTEGER NOT NULL, prompt_guess INTEGER NOT NULL CHECK "
    "(prompt_guess BETWEEN 0 AND 4), recall_feedback INTEGER NOT NULL CHECK (recall_feedback "
    "BETWEEN 1 AND 4));"
    "CREATE INDEX review_events_datum_time ON review_events (datum_key, "
    "reviewed_at_unix_seconds, id);";

// The interval column goes in the middle, between scheduled_days and repetitions, so the rows
// inserted by position need 12 values with it and 11 without. A migrated file gets the column at
// the end instead, which is why column_names sorts by name.
std::string schedules_table(bool with_interval) {
  return std::string(
             "CREATE TABLE card_schedules (datum_key TEXT PRIMARY KEY, memory_state TEXT NOT NULL "
             "CHECK (memory_state IN ('new', 'learning', 'review', 'relearning')), "
             "due_at_unix_seconds INTEGER NOT NULL, stability_days REAL NOT NULL CHECK "
             "(stability_days >= 0), difficulty REAL NOT NULL CHECK (difficulty >= 0), "
             "elapsed_days INTEGER NOT NULL CHECK (elapsed_days >= 0), scheduled_days INTEGER "
             "NOT NULL CHECK (scheduled_days >= 0), ") +
         (with_interval ? "interval_seconds INTEGER NOT NULL CHECK (interval_seconds >= 0), "
                        : "") +
         "repetitions INTEGER NOT NULL CHECK (repetitions >= 0), lapses INTEGER NOT NULL CHECK "
         "(lapses >= 0), last_reviewed_at_unix_seconds INTEGER, last_recall_feedback INTEGER "
         "CHECK (last_recall_feedback IS NULL OR last_recall_feedback BETWEEN 1 AND 4));";
}

// Both foreign keys cascade, so removing a pass or an event also removes its pass items when
// foreign keys are enforced. The rebuild tests rely on this: replacing review_events carelessly
// would empty review_pass_items.
constexpr std::string_view kPassTables =
    "CREATE TABLE review_passes (id INTEGER PRIMARY KEY AUTOINCREMENT, started_at_unix_seconds "
    "INTEGER NOT NULL, finished_at_unix_seconds INTEGER NOT NULL, was_scheduled INTEGER NOT NULL "
    "CHECK (was_scheduled IN (0, 1)), ended_early INTEGER NOT NULL CHECK (ended_early IN (0, "
    "1)), initial_questions INTEGER NOT NULL CHECK (initial_questions >= 0), total_questions "
    "INTEGER NOT NULL CHECK (total_questions >= 0), unique_cards_reviewed INTEGER NOT NULL CHECK "
    "(unique_cards_reviewed >= 0), CHECK (finished_at_unix_seconds >= started_at_unix_seconds), "
    "CHECK (unique_cards_reviewed <= total_questions));"
    "CREATE INDEX review_passes_started_at ON review_passes (started_at_unix_seconds, id);"
    "CREATE TABLE review_pass_items (pass_id INTEGER NOT NULL, review_event_id INTEGER NOT NULL, "
    "position INTEGER NOT NULL CHECK (position > 0), was_repeat INTEGER NOT NULL CHECK "
    "(was_repeat IN (0, 1)), PRIMARY KEY (pass_id, position), FOREIGN KEY (pass_id) REFERENCES "
    "review_passes(id) ON DELETE CASCADE, FOREIGN KEY (review_event_id) REFERENCES "
    "review_events(id) ON DELETE CASCADE, UNIQUE (pass_id, review_event_id));"
    "CREATE INDEX review_pass_items_event ON review_pass_items (review_event_id);";

// The last CHECK of card_reversals compares two truth values: a 'bulk' row must have a batch id
// and a 'manual' row must not. An insert of the key alone passes, as created_by defaults to
// 'manual' and bulk_batch_id to NULL, making both sides 0.
constexpr std::string_view kFullReversalTables =
    "CREATE TABLE card_reversals (datum_key TEXT PRIMARY KEY, created_by TEXT NOT NULL DEFAULT "
    "'manual' CHECK (created_by IN ('manual', 'bulk')), bulk_batch_id INTEGER, "
    "created_at_unix_seconds INTEGER, CHECK ((created_by = 'bulk') = (bulk_batch_id IS NOT "
    "NULL)));"
    "CREATE TABLE card_reversal_batches (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "created_at_unix_seconds INTEGER NOT NULL);";

// The primary key pairs card and state, so one card can hold a flag and a suspension at once but
// not two flags.
constexpr std::string_view kCardStatesTable =
    "CREATE TABLE card_states (datum_key TEXT NOT NULL, state_type TEXT NOT NULL CHECK "
    "(state_type IN ('deferred', 'flag', 'suspended')), ended_at_unix_seconds INTEGER CHECK "
    "(ended_at_unix_seconds IS NULL OR ended_at_unix_seconds >= 0), PRIMARY KEY (datum_key, "
    "state_type));"
    "CREATE INDEX card_states_active_type ON card_states (state_type, ended_at_unix_seconds, "
    "datum_key);";

// A file as it stood at `version`: the tables of version 10 less what the steps from `version`
// on add, holding one row in each table a later step must carry over.
std::string fixture_at(int version) {
  // This statement has to stay first and keep its exact wording:
  // RepairsAVersionTableThatCarriesACheck overwrites it by position and length.
  std::string sql = "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY);";
  sql += "INSERT INTO velmor_schema_version VALUES (" + std::to_string(version) + ");";
  sql += kEventsTable;
  sql += schedules_table(version >= 4);
  // Both events belong to one card. The second has guess 0, the lowest value this table's CHECK
  // admits, so tests that narrow the CHECK must change that row first.
  sql += "INSERT INTO review_events VALUES (1, 'card:1', 100, 3, 3), (2, 'card:1', 200, 0, 1);";
  // The values follow the column order of schedules_table. The extra 777 is the interval, chosen
  // to differ from 5 scheduled days in seconds (432000), so a migration that recomputed an
  // existing interval would be noticed.
  sql += version >= 4 ? "INSERT INTO card_schedules VALUES ('card:1', 'review', 500, 2.5, 5.0, "
                        "1, 5, 777, 2, 0, 200, 3);"
                      : "INSERT INTO card_schedules VALUES ('card:1', 'review', 500, 2.5, 5.0, "
                        "1, 5, 2, 0, 200, 3);";
  // Suspensions have their own table in versions 2 to 7; from version 8 the same information
  // belongs in card_states. Card 2 appears nowhere else in the fixture, so its mark can be
  // followed through the move.
  if (version >= 2 && version <= 7) {
    sql +=
        "CREATE TABLE card_suspensions (datum_key TEXT PRIMARY KEY);"
        "INSERT INTO card_suspensions VALUES ('card:2');";
  }
  // The items point at events 1 and 2, so the events must already be inserted. The pass counts two
  // questions and one distinct card, which satisfies the table's rule that unique cards do not
  // exceed total questions.
  if (version >= 3) {
    sql += kPassTables;
    sql +=
        "INSERT INTO review_passes VALUES (1, 100, 300, 1, 0, 2, 2, 1);"
        "INSERT INTO review_pass_items VALUES (1, 1, 1, 0), (1, 2, 2, 1);";
  }
  if (version == 5) {
    // Before step 5 the reversal table had only its key.
    sql += "CREATE TABLE card_reversals (datum_key TEXT PRIMARY KEY);";
  } else if (version >= 6) {
    sql += kFullReversalTables;
  }
  // Naming the column lets the same insert work on the one-column table of version 5 and on the
  // full table from version 6 on.
  if (version >= 5)
    sql += "INSERT INTO card_reversals (datum_key) VALUES ('card:1');";
  if (version >= 7) {
    sql +=
        "CREATE TABLE card_reversal_exclusions (datum_key TEXT PRIMARY KEY);"
        "INSERT INTO card_reversal_exclusions VALUES ('card:3');";
  }
  if (version >= 8) {
    sql += kCardStatesTable;
    sql += "INSERT INTO card_states VALUES ('card:4', 'flag', NULL);";
  }
  return sql;
}

// The version is part of the file name, so fixtures of different versions can share a directory.
// Two fixtures of the same version in one directory would be written to the same file.
std::filesystem::path make_fixture(const TempDir& dir, int version) {
  const auto path = dir / ("v" + std::to_string(version) + ".sqlite3");
  run_sql(path, fixture_at(version));
  return path;
}

// The store is a local that ends with this call, so the tests go on to inspect the file through
// other connections. Returning text rather than a bool makes a failed comparison print the actual
// database error.
std::string open_outcome(const std::filesystem::path& path) {
  const auto store = open_review_store(path);
  return store ? "opened" : display_text(store.error());
}

Rows column_names(const std::filesystem::path& path, std::string_view table) {
  // By name: a column added by a migration step stands last.
  return query_rows(
      path, "SELECT name FROM pragma_table_info('" + std::string(table) + "') ORDER BY name");
}

// A newly created file serves as the reference for tables, indexes and columns, so those
// expectations follow the base schema. The row expectations are spelled out for each range of
// versions.
TEST(Migration, EveryOlderVersionReachesTheVersionTenSchemaKeepingItsRows) {
  const TempDir fresh_dir;
  const auto fresh = fresh_dir / "fresh.sqlite3";
  ASSERT_TRUE(open_review_store(fresh).has_value());

  for (int version = 1; version <= 9; ++version) {
    SCOPED_TRACE("from version " + std::to_string(version));
    const TempDir dir;
    const auto path = make_fixture(dir, version);
    // A failed ASSERT leaves the whole test, so the versions after the failing one are not tried
    // in that run.
    ASSERT_EQ(open_outcome(path), "opened");

    EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"), Rows{"10"});
    // Step 6 makes the exclusions table and step 9 gives it its legacy name.
    Rows tables = schema_names(fresh, "table");
    // Position 4 keeps the list in name order: the four card_ tables come first, then the legacy
    // table, then review_events. A new table sorting before "legacy" would shift this position.
    tables.insert(tables.begin() + 4, "legacy_card_reversal_exclusions");
    EXPECT_EQ(schema_names(path, "table"), tables);
    EXPECT_EQ(schema_names(path, "index"), schema_names(fresh, "index"));
    for (const std::string_view table :
         {"review_events", "card_schedules", "card_states", "card_reversals",
          "card_reversal_batches", "review_passes", "review_pass_items"}) {
      EXPECT_EQ(column_names(path, table), column_names(fresh, table)) << table;
    }

    EXPECT_EQ(query_rows(path, "SELECT id, datum_key, prompt_guess FROM review_events"),
              (Rows{"1|card:1|3", "2|card:1|0"}));
    // Versions 1 to 3 have no interval, so it is derived from the scheduled days: 5 * 86400 =
    // 432000 seconds. From version 4 the stored 777 must survive unchanged.
    EXPECT_EQ(query_rows(path,
                         "SELECT datum_key, scheduled_days, interval_seconds, "
                         "last_recall_feedback FROM card_schedules"),
              Rows{version <= 3 ? "card:1|5|432000|3" : "card:1|5|777|3"});
    EXPECT_EQ(query_rows(path, "SELECT pass_id, review_event_id FROM review_pass_items"),
              version >= 3 ? (Rows{"1|1", "1|2"}) : Rows{});
    // Cards 2 and 4 never occur together: fixtures 2 to 7 hold a suspension, 8 and 9 a flag, and
    // version 1 neither. A moved suspension has no end time, which means a NULL in the last
    // column.
    Rows states;
    if (version >= 2 && version <= 7)
      states.push_back("card:2|suspended|NULL");
    if (version >= 8)
      states.push_back("card:4|flag|NULL");
    EXPECT_EQ(query_rows(path, "SELECT * FROM card_states ORDER BY datum_key"), states);
    // Rows that had only a key come out as manual reversals without batch or creation time, the
    // same values the full table's defaults give.
    EXPECT_EQ(query_rows(path, "SELECT * FROM card_reversals"),
              version >= 5 ? Rows{"card:1|manual|NULL|NULL"} : Rows{});
    // Before version 7 the fixture has no exclusions, yet the legacy table must exist and be
    // empty, because the steps create it along the way.
    EXPECT_EQ(query_rows(path, "SELECT * FROM legacy_card_reversal_exclusions"),
              version >= 7 ? Rows{"card:3"} : Rows{});
    EXPECT_EQ(query_rows(path, "PRAGMA foreign_key_check"), Rows{});
  }
}

TEST(Migration, StepThreeAddsIntervalsOnlyWhereSchedulesExist) {
  const TempDir dir;
  const auto path = dir / "no-schedules.sqlite3";
  // The file claims version 3 but has no card_schedules, so an unconditional ALTER TABLE in step 3
  // would fail here.
  run_sql(path,
          "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY);"
          "INSERT INTO velmor_schema_version VALUES (3);");
  ASSERT_EQ(open_outcome(path), "opened");
  EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"), Rows{"10"});
  // The base schema then creates the table in its version 10 form.
  EXPECT_EQ(query_rows(path,
                       "SELECT sql LIKE '%DEFAULT 0%' FROM sqlite_master WHERE name = "
                       "'card_schedules'"),
            Rows{"0"});

  // The second half covers the opposite case. Card 9 has zero scheduled days and must get 0
  // seconds, while card 1 gets 5 * 86400 = 432000.
  const auto with_schedules = make_fixture(dir, 3);
  run_sql(with_schedules,
          "INSERT INTO card_schedules VALUES ('card:9', 'new', 0, 0, 0, 0, 0, 0, 0, NULL, NULL)");
  ASSERT_EQ(open_outcome(with_schedules), "opened");
  EXPECT_EQ(query_rows(with_schedules,
                       "SELECT datum_key, interval_seconds FROM card_schedules ORDER BY datum_key"),
            (Rows{"card:1|432000", "card:9|0"}));
}

// Renaming card_reversal_exclusions is impossible when the target name exists. The table already
// there wins: cards 7 and 8 stay, and card 3 from the fixture is not merged in.
TEST(Migration, StepNineDropsExclusionsWhenTheLegacyNameIsTaken) {
  const TempDir dir;
  const auto path = make_fixture(dir, 9);
  run_sql(path,
          "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);"
          "INSERT INTO legacy_card_reversal_exclusions VALUES ('card:7'), ('card:8');");
  ASSERT_EQ(open_outcome(path), "opened");
  EXPECT_FALSE(query_rows(path,
                          "SELECT name FROM sqlite_master WHERE name = "
                          "'card_reversal_exclusions'")
                   .size());
  EXPECT_EQ(query_rows(path, "SELECT * FROM legacy_card_reversal_exclusions ORDER BY 1"),
            (Rows{"card:7", "card:8"}));
}

TEST(Migration, RepairsAVersionTableThatCarriesACheck) {
  const TempDir dir;
  // Version 10 shows that the repair happens even when no migration step is due, version 6 that it
  // combines with the remaining steps.
  for (const int version : {10, 6}) {
    SCOPED_TRACE(version);
    const auto path = dir / ("check" + std::to_string(version) + ".sqlite3");
    // The version 10 file starts from the version 9 fixture and has its number raised below, after
    // the file is written.
    std::string fixture = fixture_at(version == 10 ? 9 : version);
    // Only the length of this string is used, so it must equal the first statement of fixture_at;
    // a mismatch would cut into the following INSERT or leave a fragment behind.
    const std::string plain = "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY);";
    fixture.replace(0, plain.size(),
                    "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY CHECK "
                    "(version > 0));");
    run_sql(path, fixture);
    if (version == 10)
      run_sql(path, "UPDATE velmor_schema_version SET version = 10");
    ASSERT_EQ(open_outcome(path), "opened");
    EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"), Rows{"10"});
    // The expected name is in double quotes because SQLite writes it that way into the stored SQL
    // when a table is renamed. The comparison thus covers the exact form the repair leaves, not
    // just the missing CHECK.
    EXPECT_EQ(query_rows(path,
                         "SELECT sql FROM sqlite_master WHERE name = "
                         "'velmor_schema_version'"),
              Rows{"CREATE TABLE \"velmor_schema_version\" (version INTEGER PRIMARY KEY)"});
  }
}

TEST(Migration, RepairKeepsEveryStoredVersionRow) {
  const TempDir dir;
  const auto path = dir / "rows.sqlite3";
  run_sql(path,
          "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY CHECK (version > 0));"
          "INSERT INTO velmor_schema_version VALUES (4), (10);");
  // Two version rows make the open fail, so the repair cannot be observed through
  // open_review_store. The test therefore opens a second, valid file, swaps its version table
  // afterwards and calls the repair directly.
  ASSERT_TRUE(open_review_store(path).has_value() == false);
  auto store = open_review_store(dir / "other.sqlite3");
  ASSERT_TRUE(store.has_value());
  ASSERT_TRUE(execute_batch(*store,
                            "DROP TABLE velmor_schema_version;"
                            "CREATE TABLE velmor_schema_version (version INTEGER PRIMARY KEY "
                            "CHECK (version > 0));"
                            "INSERT INTO velmor_schema_version VALUES (4), (10);"));
  ASSERT_TRUE(repair_schema_version_table(*store));
  EXPECT_EQ(query_rows(dir / "other.sqlite3", "SELECT version FROM velmor_schema_version"),
            (Rows{"4", "10"}));
  // instr returns 0 when the text is not found, so "0" means that the CHECK is gone.
  EXPECT_EQ(query_rows(dir / "other.sqlite3",
                       "SELECT instr(sql, 'CHECK') FROM sqlite_master WHERE name = "
                       "'velmor_schema_version'"),
            Rows{"0"});
}

// Changing a CHECK in SQLite takes a new table, a copy of the rows and a swap. Dropping the old
// table with foreign keys enforced would delete its rows and cascade into review_pass_items, so
// the surviving items are the main thing tested here.
TEST(Migration, RebuildsReviewEventsWithTheNewGuessCheckKeepingPassItems) {
  const TempDir dir;
  const auto path = make_fixture(dir, 9);
  // An older event table whose guess had to be 1 to 4.
  run_sql(path,
          "PRAGMA writable_schema = ON;"
          "UPDATE sqlite_master SET sql = replace(sql, 'prompt_guess BETWEEN 0 AND 4', "
          "'prompt_guess BETWEEN 1 AND 4') WHERE name = 'review_events';");
  // Event 2 was stored with guess 0, which the narrowed CHECK forbids. Setting it to 2 makes the
  // rows agree with the edited schema before the open.
  run_sql(path, "UPDATE review_events SET prompt_guess = 2 WHERE id = 2");
  ASSERT_EQ(open_outcome(path), "opened");

  EXPECT_EQ(query_rows(path, "SELECT * FROM review_events ORDER BY id"),
            (Rows{"1|card:1|100|3|3", "2|card:1|200|2|1"}));
  EXPECT_EQ(query_rows(path, "SELECT * FROM review_pass_items ORDER BY position"),
            (Rows{"1|1|1|0", "1|2|2|1"}));
  EXPECT_EQ(query_rows(path,
                       "SELECT instr(sql, 'prompt_guess BETWEEN 0 AND 4') > 0 FROM "
                       "sqlite_master WHERE name = 'review_events'"),
            Rows{"1"});
  // The four are the named indexes on events, passes, pass items and card states; losing the one
  // on review_events in the swap would give three.
  EXPECT_EQ(schema_names(path, "index").size(), 4u);
  // Guess 0 is exactly the value the narrower CHECK refused, so this insert exercises the new rule
  // as well as its text.
  run_sql(path,
          "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
          "recall_feedback) VALUES ('card:5', 300, 0, 2)");

  // The cascade is armed again once the rebuild is done.
  auto store = open_review_store(path);
  ASSERT_TRUE(store.has_value());
  // Event 1 is referenced by the first pass item, so the delete must take that item along and
  // leave only the one for event 2.
  ASSERT_TRUE(execute(*store, "DELETE FROM review_events WHERE id = 1"));
  EXPECT_EQ(query_rows(path, "SELECT review_event_id FROM review_pass_items"), Rows{"2"});
}

// The old CHECK is loosened to admit 6, which the new table refuses, so the rebuild fails while
// copying rows. Everything done up to that point must be undone.
TEST(Migration, AFailedRebuildLeavesTheOldTable) {
  const TempDir dir;
  const auto path = make_fixture(dir, 10 - 1);
  run_sql(path,
          "PRAGMA writable_schema = ON;"
          "UPDATE sqlite_master SET sql = replace(sql, 'prompt_guess BETWEEN 0 AND 4', "
          "'prompt_guess >= 0') WHERE name = 'review_events';");
  run_sql(path, "UPDATE review_events SET prompt_guess = 6 WHERE id = 2");
  // The stored SQL is read after the edit above, so the later comparison is with the loosened
  // table, not with kEventsTable.
  const std::string old_sql =
      query_rows(path, "SELECT sql FROM sqlite_master WHERE name = 'review_events'").at(0);

  EXPECT_EQ(open_outcome(path),
            "review database error: CHECK constraint failed: prompt_guess BETWEEN 0 AND 4");
  EXPECT_EQ(query_rows(path, "SELECT sql FROM sqlite_master WHERE name = 'review_events'"),
            Rows{old_sql});
  // A leftover temporary table would show that the rebuild was not rolled back, and its name would
  // be in the way of the next attempt.
  EXPECT_EQ(query_rows(path,
                       "SELECT count(*) FROM sqlite_master WHERE name = "
                       "'review_events_new'"),
            Rows{"0"});
  EXPECT_EQ(query_rows(path, "SELECT count(*) FROM review_pass_items"), Rows{"2"});
}

// The file is already at version 10, so no numbered step is due and the old table must still be
// emptied into card_states and dropped. K's suspension had ended at 500 and becomes active again
// with NULL, its flag keeps 20, and L gets a new row.
TEST(Migration, MovesLeftoverSuspensionsIntoCardStates) {
  const TempDir dir;
  const auto path = dir / "leftover.sqlite3";
  ASSERT_TRUE(open_review_store(path).has_value());
  run_sql(path,
          "CREATE TABLE card_suspensions (datum_key TEXT PRIMARY KEY);"
          "INSERT INTO card_suspensions VALUES ('K'), ('L');"
          "INSERT INTO card_states VALUES ('K', 'suspended', 500), ('K', 'flag', 20);");
  ASSERT_EQ(open_outcome(path), "opened");
  EXPECT_EQ(query_rows(path, "SELECT * FROM card_states ORDER BY datum_key, state_type"),
            (Rows{"K|flag|20", "K|suspended|NULL", "L|suspended|NULL"}));
  EXPECT_EQ(query_rows(path, "SELECT name FROM sqlite_master WHERE name = 'card_suspensions'"),
            Rows{});
}

// A step that fails halfway leaves the file whole at its old version, so that once the cause is
// gone the next open completes the migration.
TEST(Migration, AnInterruptedStepCanBeRunAgain) {
  // Each case lets a step begin and then fail. In the first, the trigger blocks the UPDATE that
  // fills the intervals after the column is added; in the second, two ('x', 'flag') rows collide
  // in the primary key of card_states_new.
  const struct {
    int version;
    std::string_view sabotage;  // makes a statement after the step's first one fail
    std::string_view mend;
    std::string_view failure;
    std::string_view left_alone;  // a query whose rows the failed step must not change
  } cases[] = {
      {3,
       "CREATE TRIGGER no_updates BEFORE UPDATE ON card_schedules BEGIN SELECT "
       "RAISE(ABORT, 'updates are closed'); END",
       "DROP TRIGGER no_updates", "review database error: updates are closed",
       "SELECT name FROM pragma_table_info('card_schedules') WHERE name = 'interval_seconds'"},
      // An older card_states without its primary key, holding one mark twice.
      {8,
       "DROP TABLE card_states; CREATE TABLE card_states (datum_key TEXT NOT NULL, state_type "
       "TEXT NOT NULL, ended_at_unix_seconds INTEGER); INSERT INTO card_states VALUES ('x', "
       "'flag', NULL), ('x', 'flag', 5)",
       "DELETE FROM card_states WHERE ended_at_unix_seconds = 5",
       "review database error: UNIQUE constraint failed: card_states_new.datum_key, "
       "card_states_new.state_type",
       "SELECT name FROM sqlite_master WHERE name = 'card_states_new'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const TempDir dir;
    const auto path = make_fixture(dir, c.version);
    run_sql(path, c.sabotage);
    EXPECT_EQ(open_outcome(path), c.failure);
    EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"),
              Rows{std::to_string(c.version)});
    // Neither the column nor the table exists before the step, so an empty result means that what
    // the step had created was rolled back.
    EXPECT_EQ(query_rows(path, c.left_alone), Rows{});
    // Only the cause is removed, nothing is tidied up, so the next open has to succeed from the
    // state the failure left.
    run_sql(path, c.mend);
    EXPECT_EQ(open_outcome(path), "opened");
    EXPECT_EQ(query_rows(path, "SELECT version FROM velmor_schema_version"), Rows{"10"});
  }
}

TEST(Migration, WriteSchemaVersionLeavesExactlyOneRow) {
  const TempDir dir;
  auto store = open_review_store(dir / "v.sqlite3");
  ASSERT_TRUE(store.has_value());
  // The opened file already holds 10, so the table now has three rows. Writing 7 must replace them
  // all, not add a fourth.
  ASSERT_TRUE(execute(*store, "INSERT INTO velmor_schema_version VALUES (3), (4)"));
  ASSERT_TRUE(write_schema_version(*store, 7));
  EXPECT_EQ(query_rows(dir / "v.sqlite3", "SELECT version FROM velmor_schema_version"), Rows{"7"});
}

}  // namespace
}  // namespace velmor
