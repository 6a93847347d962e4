// The statements that create the tables and indexes of review-database schema version 10, in
// the pieces the migration steps of older files reuse. Inside the store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmor::review_schema {

inline constexpr std::int64_t kSupportedVersion = 10;

inline constexpr std::string_view kVersionTable =
    "CREATE TABLE IF NOT EXISTS velmor_schema_version (version INTEGER PRIMARY KEY)";

// The column definitions of review_events, shared by its creation and its rebuild.
inline constexpr std::string_view kReviewEventsColumns =
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "datum_key TEXT NOT NULL, "
    "reviewed_at_unix_seconds INTEGER NOT NULL, "
    "prompt_guess INTEGER NOT NULL CHECK (prompt_guess BETWEEN 0 AND 4), "
    "recall_feedback INTEGER NOT NULL CHECK (recall_feedback BETWEEN 1 AND 4)";

inline constexpr std::string_view kReviewEventsIndexOn =
    "ON review_events (datum_key, reviewed_at_unix_seconds, id)";

inline constexpr std::string_view kCardSchedulesTable =
    "CREATE TABLE IF NOT EXISTS card_schedules ("
    "datum_key TEXT PRIMARY KEY, "
    "memory_state TEXT NOT NULL CHECK (memory_state IN ('new', 'learning', 'review', "
    "'relearning')), "
    "due_at_unix_seconds INTEGER NOT NULL, "
    "stability_days REAL NOT NULL CHECK (stability_days >= 0), "
    "difficulty REAL NOT NULL CHECK (difficulty >= 0), "
    "elapsed_days INTEGER NOT NULL CHECK (elapsed_days >= 0), "
    "scheduled_days INTEGER NOT NULL CHECK (scheduled_days >= 0), "
    "interval_seconds INTEGER NOT NULL CHECK (interval_seconds >= 0), "
    "repetitions INTEGER NOT NULL CHECK (repetitions >= 0), "
    "lapses INTEGER NOT NULL CHECK (lapses >= 0), "
    "last_reviewed_at_unix_seconds INTEGER, "
    "last_recall_feedback INTEGER CHECK (last_recall_feedback IS NULL OR last_recall_feedback "
    "BETWEEN 1 AND 4))";

// The columns and primary key of card_states, shared by its creation and its rebuild.
inline constexpr std::string_view kCardStatesColumns =
    "datum_key TEXT NOT NULL, "
    "state_type TEXT NOT NULL CHECK (state_type IN ('deferred', 'flag', 'suspended')), "
    "ended_at_unix_seconds INTEGER CHECK (ended_at_unix_seconds IS NULL OR "
    "ended_at_unix_seconds >= 0), "
    "PRIMARY KEY (datum_key, state_type)";

inline constexpr std::string_view kCardStatesIndex =
    "CREATE INDEX IF NOT EXISTS card_states_active_type "
    "ON card_states (state_type, ended_at_unix_seconds, datum_key)";

inline constexpr std::string_view kCardReversalsTable =
    "CREATE TABLE IF NOT EXISTS card_reversals ("
    "datum_key TEXT PRIMARY KEY, "
    "created_by TEXT NOT NULL DEFAULT 'manual' CHECK (created_by IN ('manual', 'bulk')), "
    "bulk_batch_id INTEGER, "
    "created_at_unix_seconds INTEGER, "
    "CHECK ((created_by = 'bulk') = (bulk_batch_id IS NOT NULL)))";

inline constexpr std::string_view kCardReversalBatchesTable =
    "CREATE TABLE IF NOT EXISTS card_reversal_batches ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "created_at_unix_seconds INTEGER NOT NULL)";

inline constexpr std::string_view kReviewPassesTable =
    "CREATE TABLE IF NOT EXISTS review_passes ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "started_at_unix_seconds INTEGER NOT NULL, "
    "finished_at_unix_seconds INTEGER NOT NULL, "
    "was_scheduled INTEGER NOT NULL CHECK (was_scheduled IN (0, 1)), "
    "ended_early INTEGER NOT NULL CHECK (ended_early IN (0, 1)), "
    "initial_questions INTEGER NOT NULL CHECK (initial_questions >= 0), "
    "total_questions INTEGER NOT NULL CHECK (total_questions >= 0), "
    "unique_cards_reviewed INTEGER NOT NULL CHECK (unique_cards_reviewed >= 0), "
    "CHECK (finished_at_unix_seconds >= started_at_unix_seconds), "
    "CHECK (unique_cards_reviewed <= total_questions))";

inline constexpr std::string_view kReviewPassesIndex =
    "CREATE INDEX IF NOT EXISTS review_passes_started_at "
    "ON review_passes (started_at_unix_seconds, id)";

inline constexpr std::string_view kReviewPassItemsTable =
    "CREATE TABLE IF NOT EXISTS review_pass_items ("
    "pass_id INTEGER NOT NULL, "
    "review_event_id INTEGER NOT NULL, "
    "position INTEGER NOT NULL CHECK (position > 0), "
    "was_repeat INTEGER NOT NULL CHECK (was_repeat IN (0, 1)), "
    "PRIMARY KEY (pass_id, position), "
    "FOREIGN KEY (pass_id) REFERENCES review_passes(id) ON DELETE CASCADE, "
    "FOREIGN KEY (review_event_id) REFERENCES review_events(id) ON DELETE CASCADE, "
    "UNIQUE (pass_id, review_event_id))";

inline constexpr std::string_view kReviewPassItemsIndex =
    "CREATE INDEX IF NOT EXISTS review_pass_items_event ON review_pass_items (review_event_id)";

// The single-column tables of older files.
inline constexpr std::string_view kCardSuspensionsTable =
    "CREATE TABLE IF NOT EXISTS card_suspensions (datum_key TEXT PRIMARY KEY)";
inline constexpr std::string_view kCardReversalExclusionsTable =
    "CREATE TABLE IF NOT EXISTS card_reversal_exclusions (datum_key TEXT PRIMARY KEY)";

// Every table and index of version 10, "IF NOT EXISTS", as one batch.
std::string base_schema_batch();

// "CREATE TABLE IF NOT EXISTS card_states (...)".
std::string card_states_table();

// The batch that copies review_events into a table with the checks of version 10, keeping
// every id, and puts it in the old table's place with its index.
std::string review_events_rebuild_batch();

// The batch that rebuilds card_states with the definition of version 10.
std::string card_states_rebuild_batch();

// "DROP INDEX" and "CREATE INDEX" of the index of review_events on its keys: a change to the
// keys of most events is much faster with the index built again after it than kept up row by row.
std::string drop_review_events_index();
std::string create_review_events_index();

}  // namespace velmor::review_schema
