/*
 * Takes an open database from the version it records to the supported one, then makes sure the
 * current tables exist. Control runs from open_and_migrate to settle_version, which stamps a
 * database that records no version, refuses one it does not know, or lets migrate_from climb one
 * version at a time. Each climb commits its schema change together with its new number, so a later
 * open resumes at the first step not yet done. What follows the climb runs again on databases that
 * are already current, and so has to leave those as they are.
 */
#include "store/migrations.hpp"
#include "store/sql.hpp"

#include <string>
#include <vector>

#include "store/schema.hpp"

namespace velmor {
namespace {

using review_schema::kSupportedVersion;

// Leaves exactly one row by deleting first and inserting after. It opens no transaction itself:
// run_migration_step and write_schema_version call it inside theirs, and SQLite refuses a BEGIN
// within a transaction. Without one around it, a failed INSERT would leave the table empty, which
// settle_version takes for a database with no version yet.
[[nodiscard]] std::expected<void, StoreError> replace_version_rows(ReviewStore& store,
                                                                   std::int64_t version) {
  if (auto cleared = execute(store, "DELETE FROM velmor_schema_version"); !cleared) {
    return cleared;
  }
  return execute(store, "INSERT INTO velmor_schema_version (version) VALUES (?1)",
                 {sqlite::integer(version)});
}

// Reads every row instead of the first, because settle_version has to tell none, one and several
// apart.
[[nodiscard]] std::expected<std::vector<std::int64_t>, StoreError> stored_versions(
    ReviewStore& store) {
  std::vector<std::int64_t> versions;
  auto read = for_each_row(store, "SELECT version FROM velmor_schema_version ORDER BY version", {},
                           [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                             auto version = lift(row.read_int64(0));
                             if (!version)
                               return std::unexpected(std::move(version.error()));
                             versions.push_back(*version);
                             return {};
                           });
  if (!read)
    return std::unexpected(std::move(read.error()));
  return versions;
}

// The stored CREATE statement of a table; nothing when the table is absent or has none.
[[nodiscard]] std::expected<std::optional<std::string>, StoreError> stored_table_sql(
    ReviewStore& store, std::string_view table) {
  auto sql = first_row(store, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1",
                       {sqlite::text(table)}, [](const sqlite::Statement& row) {
                         return lift(row.read_optional_text(0));
                       });
  if (!sql)
    return std::unexpected(std::move(sql.error()));
  // Two optionals are nested here: the outer one is empty when no such table exists, the inner one
  // when its sql column is NULL. Both reach the caller as nullopt.
  if (!sql->has_value())
    return std::nullopt;
  return std::move(**sql);
}

StoreError unsupported(std::vector<std::int64_t> found) {
  return StoreError(store_error::UnsupportedSchemaVersion{std::move(found), kSupportedVersion});
}

[[nodiscard]] std::expected<void, StoreError> add_interval_seconds(ReviewStore& store) {
  const auto has_schedules = table_exists(store, "card_schedules");
  if (!has_schedules)
    return std::unexpected(has_schedules.error());
  if (!*has_schedules)
    return {};
  // SQLite adds a NOT NULL column only with a non-null default, so existing rows start at 0 until
  // the UPDATE below fills them.
  if (auto added = execute(store,
                           "ALTER TABLE card_schedules ADD COLUMN interval_seconds INTEGER NOT "
                           "NULL DEFAULT 0 CHECK (interval_seconds >= 0)");
      !added) {
    return added;
  }
  // A day has 86400 seconds, so a row with scheduled_days 3 gets interval_seconds 259200.
  return execute(store, "UPDATE card_schedules SET interval_seconds = scheduled_days * ?1",
                 {sqlite::integer(86400)});
}

[[nodiscard]] std::expected<void, StoreError> add_reversal_columns(ReviewStore& store) {
  struct AddedColumn {
    std::string_view name;
    std::string_view statement;
  };
  // Rows that already exist read 'manual' for created_by, since a NOT NULL column must bring a
  // default, and NULL for the other two.
  static constexpr AddedColumn kColumns[] = {
      {"created_by",
       "ALTER TABLE card_reversals ADD COLUMN created_by TEXT NOT NULL DEFAULT 'manual' CHECK "
       "(created_by IN ('manual', 'bulk'))"},
      {"bulk_batch_id", "ALTER TABLE card_reversals ADD COLUMN bulk_batch_id INTEGER"},
      {"created_at_unix_seconds",
       "ALTER TABLE card_reversals ADD COLUMN created_at_unix_seconds INTEGER"},
  };
  // A database that started at version 4 or lower has already run this statement in step 4, so it
  // has to accept a table that exists.
  if (auto created = execute(store, review_schema::kCardReversalBatchesTable); !created) {
    return created;
  }
  for (const AddedColumn& column : kColumns) {
    // ALTER TABLE has no IF NOT EXISTS for columns and fails on a duplicate name, hence the
    // question before each addition.
    const auto exists = column_exists(store, column.name);
    if (!exists)
      return std::unexpected(exists.error());
    if (*exists)
      continue;
    if (auto added = execute(store, column.statement); !added)
      return added;
  }
  return {};
}

[[nodiscard]] std::expected<void, StoreError> retire_reversal_exclusions(ReviewStore& store) {
  const auto has_exclusions = table_exists(store, "card_reversal_exclusions");
  if (!has_exclusions)
    return std::unexpected(has_exclusions.error());
  if (!*has_exclusions)
    return {};
  const auto has_legacy = table_exists(store, "legacy_card_reversal_exclusions");
  if (!has_legacy)
    return std::unexpected(has_legacy.error());
  // Renaming onto a taken name would fail. An existing legacy table is therefore kept as it is,
  // and the rows of card_reversal_exclusions go with the drop.
  if (*has_legacy)
    return execute(store, "DROP TABLE card_reversal_exclusions");
  return execute(store,
                 "ALTER TABLE card_reversal_exclusions RENAME TO legacy_card_reversal_exclusions");
}

[[nodiscard]] std::expected<void, StoreError> create_card_states(ReviewStore& store) {
  if (auto created = execute(store, review_schema::card_states_table()); !created) {
    return created;
  }
  if (auto indexed = execute(store, review_schema::kCardStatesIndex); !indexed)
    return indexed;
  // The rows need card_states to be in place. This call already runs inside the step's
  // transaction, so move_legacy_suspensions must not begin one of its own.
  return move_legacy_suspensions(store);
}

// The statements of the step that takes a file from `version` to the next.
[[nodiscard]] std::expected<void, StoreError> run_migration_statements(ReviewStore& store,
                                                                       std::int64_t version) {
  // migrate_from passes 1 up to one below kSupportedVersion, so default stands for 9. When the
  // supported version rises, the new step needs a case of its own or it falls into default as
  // well.
  switch (version) {
    case 1:
      return execute(store, review_schema::kCardSuspensionsTable);
    case 2:
      return execute_batch(store, std::string(review_schema::kReviewPassesTable) + ";" +
                                      std::string(review_schema::kReviewPassesIndex) + ";" +
                                      std::string(review_schema::kReviewPassItemsTable) + ";" +
                                      std::string(review_schema::kReviewPassItemsIndex));
    case 3:
      return add_interval_seconds(store);
    case 4:
      return execute_batch(store, std::string(review_schema::kCardReversalsTable) + ";" +
                                      std::string(review_schema::kCardReversalBatchesTable));
    case 5:
      return add_reversal_columns(store);
    case 6:
      return execute(store, review_schema::kCardReversalExclusionsTable);
    case 7:
      return create_card_states(store);
    case 8:
      return execute_batch(store, review_schema::card_states_rebuild_batch());
    default:
      return retire_reversal_exclusions(store);
  }
}

[[nodiscard]] std::expected<void, StoreError> run_migration_step(ReviewStore& store,
                                                                 std::int64_t version) {
  // For version 3 this adds interval_seconds and stores 4; if either part fails, neither is kept
  // and the next open tries step 3 again.
  return with_transaction(store, TransactionBegin::Immediate,
                          [&]() -> std::expected<void, StoreError> {
                            if (auto ran = run_migration_statements(store, version); !ran) {
                              return ran;
                            }
                            return replace_version_rows(store, version + 1);
                          });
}

[[nodiscard]] std::expected<void, StoreError> migrate_from(ReviewStore& store,
                                                           std::int64_t version) {
  // Comes before the steps because each of them writes a new number, which a CHECK on the table
  // could refuse.
  if (auto repaired = repair_schema_version_table(store); !repaired)
    return repaired;
  // A database at 8 runs steps 8 and 9 and ends at 10; one already at 10 runs none.
  for (std::int64_t v = version; v < kSupportedVersion; ++v) {
    // settle_version checks just the upper bound, so 0 and negative versions are turned away here,
    // before any step runs.
    if (v < 1)
      return std::unexpected(unsupported({v}));
    if (auto stepped = run_migration_step(store, v); !stepped)
      return stepped;
  }
  return repair_schema_version_table(store);
}

[[nodiscard]] std::expected<void, StoreError> settle_version(
    ReviewStore& store, const std::vector<std::int64_t>& versions) {
  if (versions.empty()) {
    // With no version stored there is nothing to climb from: the newest number is written at once,
    // and open_and_migrate creates the tables afterwards.
    if (auto written = write_schema_version(store, kSupportedVersion); !written)
      return written;
    return repair_schema_version_table(store);
  }
  // Two rows such as 9 and 10 do not say which schema is present, so they are refused even though
  // each alone would be accepted.
  if (versions.size() == 1 && versions.front() <= kSupportedVersion) {
    return migrate_from(store, versions.front());
  }
  return std::unexpected(unsupported(versions));
}

// The rebuild drops review_events, which with foreign keys on would cascade into
// review_pass_items; SQLite changes foreign_keys only outside a transaction, so they are off
// around it and on again whatever its outcome.
[[nodiscard]] std::expected<void, StoreError> rebuild_review_events(ReviewStore& store) {
  if (auto off = execute_batch(store, "PRAGMA foreign_keys = OFF"); !off)
    return off;
  const auto rebuilt = with_transaction(store, TransactionBegin::Immediate, [&] {
    return execute_batch(store, review_schema::review_events_rebuild_batch());
  });
  const auto on = execute_batch(store, "PRAGMA foreign_keys = ON");
  // When both the rebuild and the switch back fail, the rebuild's error is the one reported.
  if (!rebuilt)
    return rebuilt;
  return on;
}

[[nodiscard]] std::expected<void, StoreError> bring_review_events_checks(ReviewStore& store) {
  const auto sql = stored_table_sql(store, "review_events");
  if (!sql)
    return std::unexpected(sql.error());
  // The stored CREATE text shows whether the checks are there. The rebuilt table must contain this
  // exact wording, or it would be rebuilt at every open.
  if (sql->has_value() && (*sql)->find("prompt_guess BETWEEN 0 AND 4") != std::string::npos) {
    return {};
  }
  return rebuild_review_events(store);
}

}  // namespace

std::expected<void, StoreError> open_and_migrate(ReviewStore& store) {
  if (auto prepared = execute_batch(
          store, "PRAGMA foreign_keys = ON;" + std::string(review_schema::kVersionTable));
      !prepared) {
    return prepared;
  }
  const auto versions = stored_versions(store);
  if (!versions)
    return std::unexpected(versions.error());
  if (auto settled = settle_version(store, *versions); !settled)
    return settled;
  // Runs after the steps, on new and old databases alike, so its statements have to tolerate
  // tables that exist.
  if (auto created = execute_batch(store, review_schema::base_schema_batch()); !created) {
    return created;
  }
  // Needs the card_states table, and catches a card_suspensions table that is still there although
  // step 7 was not run in this open.
  if (auto moved = move_legacy_suspensions(store); !moved)
    return moved;
  return bring_review_events_checks(store);
}

std::expected<void, StoreError> write_schema_version(ReviewStore& store, std::int64_t version) {
  return with_transaction(store, TransactionBegin::Immediate,
                          [&] { return replace_version_rows(store, version); });
}

std::expected<void, StoreError> repair_schema_version_table(ReviewStore& store) {
  const auto sql = stored_table_sql(store, "velmor_schema_version");
  if (!sql)
    return std::unexpected(sql.error());
  // The search is for the capital letters CHECK anywhere in the definition; without them the table
  // is left alone, which makes repeated calls cheap.
  if (!sql->has_value() || (*sql)->find("CHECK") == std::string::npos)
    return {};
  return with_transaction(store, TransactionBegin::Immediate, [&] {
    // SQLite cannot drop a CHECK from a table in place, so the rows go through a new table that
    // then takes over the old name.
    return execute_batch(store,
                         "CREATE TABLE velmor_schema_version_new (version INTEGER PRIMARY KEY);"
                         "INSERT INTO velmor_schema_version_new (version) "
                         "SELECT version FROM velmor_schema_version;"
                         "DROP TABLE velmor_schema_version;"
                         "ALTER TABLE velmor_schema_version_new RENAME TO velmor_schema_version;");
  });
}

std::expected<void, StoreError> move_legacy_suspensions(ReviewStore& store) {
  const auto has_table = table_exists(store, "card_suspensions");
  if (!has_table)
    return std::unexpected(has_table.error());
  if (!*has_table)
    return {};
  // WHERE 1 keeps SQLite from reading ON CONFLICT as the ON of a join. A key that already has a
  // suspended row, even an ended one, becomes active again instead of failing on the duplicate.
  if (auto moved = execute(store,
                           "INSERT INTO card_states (datum_key, state_type, "
                           "ended_at_unix_seconds) SELECT datum_key, ?1, NULL FROM "
                           "card_suspensions WHERE 1 ON CONFLICT(datum_key, state_type) DO "
                           "UPDATE SET ended_at_unix_seconds = NULL",
                           {sqlite::text("suspended")});
      !moved) {
    return moved;
  }
  // Dropped after the copy, so a failed copy leaves the old rows for the next open.
  return execute(store, "DROP TABLE card_suspensions");
}

}  // namespace velmor
