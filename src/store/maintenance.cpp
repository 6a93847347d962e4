#include "store/store.hpp"

#include <string>
#include <system_error>
#include <utility>
#include "platform/expected.hpp"
#include "store/sql.hpp"

#include "platform/path_text.hpp"

namespace velmor {
namespace {

// The inactive keys are the stored event keys outside the active set. They are found once, over
// the datum-key index of review_events, so that the statements on passes and events look up a
// few inactive keys instead of probing the active set once per stored review event.
constexpr std::string_view kPrepareKeyTablesSql =
    "CREATE TEMP TABLE IF NOT EXISTS velmor_active_datum_keys (datum_key TEXT PRIMARY KEY); "
    "CREATE TEMP TABLE IF NOT EXISTS velmor_active_parent_datum_keys "
    "(datum_key TEXT PRIMARY KEY); "
    "CREATE TEMP TABLE IF NOT EXISTS velmor_inactive_datum_keys (datum_key TEXT PRIMARY KEY); "
    "DELETE FROM velmor_active_datum_keys; "
    "DELETE FROM velmor_active_parent_datum_keys; "
    "DELETE FROM velmor_inactive_datum_keys;";

constexpr std::string_view kInsertActiveKeySql =
    "INSERT OR IGNORE INTO velmor_active_datum_keys (datum_key) VALUES (?1)";
constexpr std::string_view kInsertParentKeySql =
    "INSERT OR IGNORE INTO velmor_active_parent_datum_keys (datum_key) VALUES (?1)";

constexpr std::string_view kFindInactiveKeysSql =
    "INSERT INTO velmor_inactive_datum_keys (datum_key) SELECT datum_key FROM "
    "(SELECT DISTINCT datum_key FROM review_events) AS stored WHERE NOT EXISTS "
    "(SELECT 1 FROM velmor_active_datum_keys "
    "WHERE velmor_active_datum_keys.datum_key = stored.datum_key)";

// Both run over the passes that answered at least one inactive key.
constexpr std::string_view kCountPassItemsOfInactiveKeysSql =
    "SELECT COUNT(*) FROM review_pass_items WHERE pass_id IN ("
    "SELECT DISTINCT review_pass_items.pass_id FROM review_pass_items "
    "JOIN review_events ON review_events.id = review_pass_items.review_event_id "
    "WHERE review_events.datum_key IN (SELECT datum_key FROM velmor_inactive_datum_keys))";
constexpr std::string_view kDeletePassesOfInactiveKeysSql =
    "DELETE FROM review_passes WHERE id IN ("
    "SELECT DISTINCT review_pass_items.pass_id FROM review_pass_items "
    "JOIN review_events ON review_events.id = review_pass_items.review_event_id "
    "WHERE review_events.datum_key IN (SELECT datum_key FROM velmor_inactive_datum_keys))";

constexpr std::string_view kDeleteInactiveEventsSql =
    "DELETE FROM review_events "
    "WHERE datum_key IN (SELECT datum_key FROM velmor_inactive_datum_keys)";
constexpr std::string_view kDeleteInactiveSchedulesSql =
    "DELETE FROM card_schedules WHERE NOT EXISTS (SELECT 1 FROM velmor_active_datum_keys "
    "WHERE velmor_active_datum_keys.datum_key = card_schedules.datum_key)";
constexpr std::string_view kDeleteEndedAndInactiveStatesSql =
    "DELETE FROM card_states WHERE (ended_at_unix_seconds IS NOT NULL AND "
    "(state_type != 'deferred' OR "
    "ended_at_unix_seconds <= CAST(strftime('%s', 'now') AS INTEGER))) "
    "OR NOT EXISTS (SELECT 1 FROM velmor_active_datum_keys "
    "WHERE velmor_active_datum_keys.datum_key = card_states.datum_key)";
constexpr std::string_view kDeleteInactiveReversalsSql =
    "DELETE FROM card_reversals WHERE NOT EXISTS (SELECT 1 FROM velmor_active_parent_datum_keys "
    "WHERE velmor_active_parent_datum_keys.datum_key = card_reversals.datum_key)";
constexpr std::string_view kDeleteInactiveLegacyExclusionsSql =
    "DELETE FROM legacy_card_reversal_exclusions WHERE NOT EXISTS "
    "(SELECT 1 FROM velmor_active_parent_datum_keys WHERE "
    "velmor_active_parent_datum_keys.datum_key = legacy_card_reversal_exclusions.datum_key)";
constexpr std::string_view kDeleteUnusedBatchesSql =
    "DELETE FROM card_reversal_batches WHERE NOT EXISTS (SELECT 1 FROM card_reversals "
    "WHERE card_reversals.bulk_batch_id = card_reversal_batches.id)";
constexpr std::string_view kDeleteEmptyPassesSql =
    "DELETE FROM review_passes WHERE NOT EXISTS (SELECT 1 FROM review_pass_items "
    "WHERE review_pass_items.pass_id = review_passes.id)";

constexpr std::string_view kDropKeyTablesSql =
    "DROP TABLE velmor_active_datum_keys; DROP TABLE velmor_active_parent_datum_keys; "
    "DROP TABLE velmor_inactive_datum_keys;";

constexpr std::string_view kVacuumSql = "VACUUM";
constexpr std::string_view kAnyTemporaryObjectSql =
    "SELECT EXISTS (SELECT 1 FROM temp.sqlite_master)";
constexpr std::string_view kTempStoreMemorySql = "PRAGMA temp_store = MEMORY";
constexpr std::string_view kTempStoreDefaultSql = "PRAGMA temp_store = DEFAULT";
constexpr std::string_view kVacuumIntoSql = "VACUUM main INTO ?1";

using Step = std::expected<void, StoreError>;

// Fills one key table with one prepared insert, rebound per key.
Step fill_key_table(ReviewStore& store, std::string_view insert_sql, const DatumKeySet& keys) {
  auto insert = prepare_bound(store, insert_sql);
  if (!insert)
    return std::unexpected(std::move(insert.error()));
  for (const std::string& key : keys) {
    insert->reset();
    if (auto bound = lift(insert->bind(1, sqlite::text(key))); !bound)
      return bound;
    if (auto inserted = lift(insert->run()); !inserted)
      return inserted;
  }
  return {};
}

// Needs the key tables of a running scrub. Counted before the delete, since these items go
// with their passes through the cascade, which SQLite's change count leaves out.
[[nodiscard]] std::expected<std::uint64_t, StoreError> count_pass_items_of_inactive_keys(
    ReviewStore& store) {
  const auto count =
      first_row(store, kCountPassItemsOfInactiveKeysSql, {},
                [](const sqlite::Statement& row) { return lift(row.read_int64(0)); });
  if (!count)
    return std::unexpected(count.error());
  return static_cast<std::uint64_t>(count->value_or(0));
}

// Runs one delete and adds its change count to `count`.
Step delete_counting(ReviewStore& store, std::string_view sql, std::uint64_t& count) {
  const auto removed = execute_counting(store, sql);
  if (!removed)
    return std::unexpected(removed.error());
  count += *removed;
  return {};
}

Step delete_inactive_legacy_exclusions(ReviewStore& store, std::uint64_t& count) {
  const auto exists = table_exists(store, "legacy_card_reversal_exclusions");
  if (!exists)
    return std::unexpected(exists.error());
  if (!*exists)
    return {};
  return delete_counting(store, kDeleteInactiveLegacyExclusionsSql, count);
}

Step delete_inactive_rows(ReviewStore& store, ScrubSummary& summary) {
  const std::pair<std::string_view, std::uint64_t*> before_legacy[] = {
      {kDeletePassesOfInactiveKeysSql, &summary.passes},
      {kDeleteInactiveEventsSql, &summary.review_events},
      {kDeleteInactiveSchedulesSql, &summary.card_schedules},
      {kDeleteEndedAndInactiveStatesSql, &summary.card_states},
      {kDeleteInactiveReversalsSql, &summary.card_reversals},
  };
  for (const auto& [sql, count] : before_legacy) {
    if (auto deleted = delete_counting(store, sql, *count); !deleted)
      return deleted;
  }
  if (auto legacy = delete_inactive_legacy_exclusions(store, summary.legacy_exclusions); !legacy) {
    return legacy;
  }
  if (auto batches = delete_counting(store, kDeleteUnusedBatchesSql, summary.reversal_batches);
      !batches) {
    return batches;
  }
  return delete_counting(store, kDeleteEmptyPassesSql, summary.passes);
}

[[nodiscard]] std::expected<ScrubSummary, StoreError> scrub_in_transaction(
    ReviewStore& store, const DatumKeySet& active_keys, const DatumKeySet& parent_keys) {
  if (auto made = execute_batch(store, kPrepareKeyTablesSql); !made) {
    return std::unexpected(made.error());
  }
  if (auto filled = fill_key_table(store, kInsertActiveKeySql, active_keys); !filled) {
    return std::unexpected(filled.error());
  }
  if (auto filled = fill_key_table(store, kInsertParentKeySql, parent_keys); !filled) {
    return std::unexpected(filled.error());
  }
  if (auto found = execute(store, kFindInactiveKeysSql); !found) {
    return std::unexpected(found.error());
  }
  ScrubSummary summary;
  const auto pass_items = count_pass_items_of_inactive_keys(store);
  if (!pass_items)
    return std::unexpected(pass_items.error());
  summary.pass_items = *pass_items;
  if (auto deleted = delete_inactive_rows(store, summary); !deleted) {
    return std::unexpected(deleted.error());
  }
  VELMOR_TRY(execute_batch(store, kDropKeyTablesSql));
  return summary;
}

// True also when the question cannot be answered, so that nothing is risked on a guess.
bool holds_temporary_objects(ReviewStore& store) {
  const auto found = first_row(store, kAnyTemporaryObjectSql, {}, [](const sqlite::Statement& row) {
    return lift(row.read_int64(0));
  });
  return !found || found->value_or(1) != 0;
}

void set_temp_store_ignoring_failure(ReviewStore& store, std::string_view sql) {
  static_cast<void>(store.connection().execute_batch(sql));
}

// The text SQLite is handed for a backup target: absolute, so that it is never taken for a URI,
// and refused unless it names exactly that file (no NUL, valid UTF-8).
[[nodiscard]] std::expected<std::string, StoreError> backup_target_text(
    const std::filesystem::path& target) {
  const auto refuse = [](std::string problem) {
    return std::unexpected(sqlite_failure(sqlite::Error{sqlite::kCannotOpen, std::move(problem)}));
  };
  if (target.empty())
    return refuse("backup path is empty");
  if (target.native().find('\0') != std::string::npos) {
    return refuse("backup path holds a NUL character");
  }
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(target, failure);
  if (failure)
    return refuse("cannot resolve the backup path: " + failure.message());
  std::optional<std::string> text = path_utf8_text(absolute);
  if (!text)
    return refuse("backup path is not valid UTF-8: " + path_display_text(target));
  return std::move(*text);
}

}  // namespace

std::uint64_t total_rows(const ScrubSummary& summary) {
  return summary.passes + summary.pass_items + summary.review_events + summary.card_schedules +
         summary.card_states + summary.card_reversals + summary.legacy_exclusions +
         summary.reversal_batches;
}

std::expected<ScrubSummary, StoreError> scrub_review_database(ReviewStore& store,
                                                              const DatumKeySet& active_keys,
                                                              const DatumKeySet& parent_keys) {
  const auto summary = with_transaction(store, TransactionBegin::ImmediateTransaction, [&] {
    return scrub_in_transaction(store, active_keys, parent_keys);
  });
  if (!summary)
    return summary;
  VELMOR_TRY(vacuum_review_database(store));
  return summary;
}

std::expected<void, StoreError> vacuum_review_database(ReviewStore& store) {
  // VACUUM builds the new file in a temporary database before copying it over the old one; by
  // default that copy goes to a temporary file through a 2 MB cache, so each of its pages is
  // written out and read back. Kept in memory for this one statement it costs RAM of about the
  // file's size while the vacuum runs (tens of megabytes for a long history) and saves that
  // round trip; the resulting file is the same. Changing the setting drops every temporary
  // table of the connection, so it is left alone while one exists. It only steers where the
  // scratch copy lives: a failure to change it is not the vacuum's failure and is passed over,
  // and it is put back to the default afterwards, so no later temporary table is held in memory.
  const bool scratch_in_memory = !holds_temporary_objects(store);
  if (scratch_in_memory)
    set_temp_store_ignoring_failure(store, kTempStoreMemorySql);
  auto vacuumed = execute_batch(store, kVacuumSql);
  if (scratch_in_memory)
    set_temp_store_ignoring_failure(store, kTempStoreDefaultSql);
  return vacuumed;
}

std::expected<void, StoreError> backup_review_database_to(ReviewStore& store,
                                                          const std::filesystem::path& target) {
  const auto target_text = backup_target_text(target);
  if (!target_text)
    return std::unexpected(target_text.error());
  return execute(store, kVacuumIntoSql, {sqlite::text(*target_text)});
}

}  // namespace velmor
