/*
 * Keeps the set of reversed cards in card_reversals, changed key by key, for a list of keys, or as
 * a numbered bulk batch that can be undone as a unit. A row's presence is what makes a card
 * reversed; created_by and bulk_batch_id only decide which rows an undo removes. Setting and
 * undoing reversals go through with_transaction, so a failure part way through a list leaves none
 * of its changes. The legacy exclusions are read and dropped by separate calls, and the keys have
 * to be read before the drop.
 */
#include "store/sql.hpp"
#include "store/store.hpp"

#include <utility>

#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "store/card_states.hpp"

namespace velmor {
namespace {

constexpr std::string_view kLegacyExclusionTable = "legacy_card_reversal_exclusions";

// A key that is already reversed keeps its row unchanged, so one added by a bulk batch still
// belongs to that batch and goes when it is undone. The NULL batch id is required by the table's
// CHECK for 'manual' rows; OR IGNORE would skip a row that breaks the CHECK without an error.
constexpr std::string_view kReverseOnSql =
    "INSERT OR IGNORE INTO card_reversals "
    "(datum_key, created_by, bulk_batch_id, created_at_unix_seconds) "
    "VALUES (?1, 'manual', NULL, NULL)";

// Removes the row whether it was made by hand or in bulk, so it can also shrink a batch.
constexpr std::string_view kReverseOffSql = "DELETE FROM card_reversals WHERE datum_key = ?1";

constexpr std::string_view kInsertBatchSql =
    "INSERT INTO card_reversal_batches (created_at_unix_seconds) VALUES (?1)";

// Keys reversed earlier keep their old row and owner, so a batch owns just the keys it newly
// reversed and its undo leaves the others reversed.
constexpr std::string_view kInsertBulkReversalSql =
    "INSERT OR IGNORE INTO card_reversals "
    "(datum_key, created_by, bulk_batch_id, created_at_unix_seconds) "
    "VALUES (?1, 'bulk', ?2, ?3)";

constexpr std::string_view kReversalKeysSql = "SELECT datum_key FROM card_reversals";
constexpr std::string_view kReversalOfKeySql =
    "SELECT datum_key FROM card_reversals WHERE datum_key = ?1";

// The newest batch is looked up among the reversal rows, not in card_reversal_batches, so a batch
// with no rows left is passed over: if batch 1 has 3 rows and batch 2 added none, the result is 3.
// With no bulk rows MAX is NULL, the comparison matches nothing and the count is 0.
constexpr std::string_view kLastBatchSizeSql =
    "SELECT COUNT(*) FROM card_reversals WHERE created_by = 'bulk' AND bulk_batch_id = "
    "(SELECT MAX(bulk_batch_id) FROM card_reversals WHERE created_by = 'bulk')";

// Has to choose the same batch as the subquery of kLastBatchSizeSql, or the size reported would
// not be that of the batch undone.
constexpr std::string_view kNewestBatchIdSql =
    "SELECT MAX(bulk_batch_id) FROM card_reversals WHERE created_by = 'bulk'";

constexpr std::string_view kUndoBatchSql =
    "DELETE FROM card_reversals WHERE created_by = 'bulk' AND bulk_batch_id = ?1";

constexpr std::string_view kLegacyExclusionKeysSql =
    "SELECT datum_key FROM legacy_card_reversal_exclusions";

constexpr std::string_view kDropLegacyExclusionsSql = "DROP TABLE legacy_card_reversal_exclusions;";

constexpr std::string_view kNoBatchToUndo = "no bulk reversal batch is available to undo";

std::string_view reversal_statement(bool on) {
  return on ? kReverseOnSql : kReverseOffSql;
}

// Runs a statement prepared once again with new parameters.
[[nodiscard]] std::expected<void, StoreError> rerun(sqlite::Statement& statement,
                                                    SqlParams params) {
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
  // comes first; on a freshly prepared statement it changes nothing.
  statement.reset();
  if (auto bound = lift(statement.bind_all(params)); !bound)
    return bound;
  return lift(statement.run());
}

// The first row's column 0 as a NULL-able integer (an aggregate query always has that row).
[[nodiscard]] std::expected<std::optional<std::int64_t>, StoreError> single_optional_integer(
    ReviewStore& store, std::string_view sql) {
  auto row = first_row(store, sql, {}, [](const sqlite::Statement& statement) {
    return lift(statement.read_optional_int64(0));
  });
  if (!row)
    return std::unexpected(std::move(row.error()));
  // The outer optional means "no row" and the inner one "NULL"; both become nullopt here.
  return row->value_or(std::nullopt);
}

}  // namespace

std::expected<void, StoreError> set_manual_reversal(ReviewStore& store, std::string_view card_key,
                                                    bool on) {
  return with_transaction(store, TransactionBegin::ImmediateTransaction,
                          [&]() -> std::expected<void, StoreError> {
                            return execute(store, reversal_statement(on), {sqlite::text(card_key)});
                          });
}

std::expected<void, StoreError> set_manual_reversals(ReviewStore& store,
                                                     std::span<const std::string> card_keys,
                                                     bool on) {
  return with_transaction(store, TransactionBegin::ImmediateTransaction,
                          [&]() -> std::expected<void, StoreError> {
                            // Prepared once without values; rerun binds each key in turn. An empty
                            // list changes nothing and succeeds.
                            auto statement = prepare_bound(store, reversal_statement(on));
                            if (!statement)
                              return std::unexpected(std::move(statement.error()));
                            for (const std::string& key : card_keys) {
                              if (auto done = rerun(*statement, {sqlite::text(key)}); !done)
                                return done;
                            }
                            return {};
                          });
}

std::expected<std::int64_t, StoreError> insert_bulk_reversal_batch(
    ReviewStore& store, std::span<const std::string> card_keys) {
  return with_transaction(
      store, TransactionBegin::ImmediateTransaction,
      [&]() -> std::expected<std::int64_t, StoreError> {
        // Read once, before the first write, so that the batch and all its rows carry the same
        // time and a clock before the epoch fails with nothing inserted.
        const auto now = platform::read_system_clock();
        if (!now)
          return std::unexpected(StoreError(store_error::TimeBeforeEpoch{now.error()}));
        const auto batch_id = execute_insert(store, kInsertBatchSql, {sqlite::integer(now->secs)});
        if (!batch_id)
          return batch_id;
        auto statement = prepare_bound(store, kInsertBulkReversalSql);
        if (!statement)
          return std::unexpected(std::move(statement.error()));
        for (const std::string& key : card_keys) {
          auto done = rerun(*statement, {sqlite::text(key), sqlite::integer(*batch_id),
                                         sqlite::integer(now->secs)});
          if (!done)
            return std::unexpected(std::move(done.error()));
        }
        // The id is returned even when no row was added, as with an empty list or keys that were
        // all reversed already.
        return *batch_id;
      });
}

std::expected<DatumKeySet, StoreError> reversal_keys(ReviewStore& store) {
  return read_key_set(store, kReversalKeysSql, {});
}

std::expected<bool, StoreError> has_reversal(ReviewStore& store, std::string_view card_key) {
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet keys,
                          read_key_set(store, kReversalOfKeySql, {sqlite::text(card_key)}));
  return !keys.empty();
}

std::expected<std::int64_t, StoreError> last_bulk_batch_size(ReviewStore& store) {
  const auto count = single_optional_integer(store, kLastBatchSizeSql);
  if (!count)
    return std::unexpected(count.error());
  // COUNT is never NULL, so the 0 only satisfies the optional type.
  return count->value_or(0);
}

std::expected<std::uint64_t, StoreError> undo_last_bulk_reversal(ReviewStore& store) {
  return with_transaction(
      store, TransactionBegin::ImmediateTransaction,
      [&]() -> std::expected<std::uint64_t, StoreError> {
        // The lookup and the delete share one immediate transaction, so no other connection can
        // add a newer batch between them. Since the batch is found by its rows, a second call
        // undoes the next older one.
        const auto newest = single_optional_integer(store, kNewestBatchIdSql);
        if (!newest)
          return std::unexpected(newest.error());
        if (!*newest) {
          return std::unexpected(
              StoreError(store_error::ConsistencyCheckFailed{std::string(kNoBatchToUndo)}));
        }
        return execute_counting(store, kUndoBatchSql, {sqlite::integer(**newest)});
      });
}

std::expected<DatumKeySet, StoreError> legacy_exclusion_keys(ReviewStore& store) {
  // Preparing a SELECT on a missing table fails in SQLite, so the table is probed first and its
  // absence reads as no exclusions.
  const auto exists = table_exists(store, kLegacyExclusionTable);
  if (!exists)
    return std::unexpected(exists.error());
  if (!*exists)
    return DatumKeySet{};
  return read_key_set(store, kLegacyExclusionKeysSql, {});
}

std::expected<void, StoreError> drop_legacy_exclusions(ReviewStore& store) {
  const auto exists = table_exists(store, kLegacyExclusionTable);
  if (!exists)
    return std::unexpected(exists.error());
  // The DROP has no IF EXISTS; this return is what lets a repeated call succeed.
  if (!*exists)
    return {};
  return execute_batch(store, kDropLegacyExclusionsSql);
}

}  // namespace velmor
