// The baseline of recording one review: the store's statements run straight on SQLite's C
// interface in the same transaction shape, as the best a hand-written caller could do.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/card_schedule.hpp"
#include "engine/fsrs.hpp"

namespace velmor::bench {

// Records a review in one write transaction: raw_record reads the card's schedule, computes the
// next one, inserts the event and upserts the schedule, then commits or rolls back. RawStatements
// owns the prepared statements and must go before its connection is closed. Each use ends with a
// reset and cleared bindings, which leaves the statement ready for the next review. Columns and
// parameters are matched by position, so a change to the SQL text must be carried into the
// numbered reads and binds.
inline constexpr const char* kSelectSchedule =
    "SELECT datum_key, memory_state, due_at_unix_seconds, stability_days, difficulty, "
    "elapsed_days, scheduled_days, interval_seconds, repetitions, lapses, "
    "last_reviewed_at_unix_seconds, last_recall_feedback FROM card_schedules WHERE datum_key = ?1";
inline constexpr const char* kInsertEvent =
    "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
    "recall_feedback) VALUES (?1, ?2, ?3, ?4)";
// A card's first review inserts its row; later ones hit the conflict on datum_key and overwrite
// the other columns. "excluded" is the row that could not be inserted. The conflict clause needs a
// unique index or primary key on datum_key.
inline constexpr const char* kUpsertSchedule =
    "INSERT INTO card_schedules (datum_key, memory_state, due_at_unix_seconds, stability_days, "
    "difficulty, elapsed_days, scheduled_days, interval_seconds, repetitions, lapses, "
    "last_reviewed_at_unix_seconds, last_recall_feedback) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
    "?8, ?9, ?10, ?11, ?12) ON CONFLICT(datum_key) DO UPDATE SET memory_state = "
    "excluded.memory_state, due_at_unix_seconds = excluded.due_at_unix_seconds, stability_days = "
    "excluded.stability_days, difficulty = excluded.difficulty, elapsed_days = "
    "excluded.elapsed_days, scheduled_days = excluded.scheduled_days, interval_seconds = "
    "excluded.interval_seconds, repetitions = excluded.repetitions, lapses = excluded.lapses, "
    "last_reviewed_at_unix_seconds = excluded.last_reviewed_at_unix_seconds, "
    "last_recall_feedback = excluded.last_recall_feedback";

// The three statements, prepared once and reused, as the best a hand-written caller could do.
struct RawStatements {
  // SQLite leaves the pointer null when preparing fails, and finalizing null does nothing, so the
  // destructor needs no checks.
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* upsert = nullptr;

  explicit RawStatements(sqlite3* db) {
    sqlite3_prepare_v2(db, kSelectSchedule, -1, &select, nullptr);
    sqlite3_prepare_v2(db, kInsertEvent, -1, &insert, nullptr);
    sqlite3_prepare_v2(db, kUpsertSchedule, -1, &upsert, nullptr);
  }
  ~RawStatements() {
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqlite3_finalize(upsert);
  }
};

// For statements that return no rows: a row counts as failure just like an error. The result is
// taken before the reset, and the bindings are cleared separately because a reset keeps them.
inline bool run_to_end(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

// Gives nullopt when the step yields no row, which the caller takes as a card without a schedule.
inline std::optional<CardSchedule> raw_schedule(sqlite3_stmt* select, const std::string& key) {
  sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<CardSchedule> schedule;
  if (sqlite3_step(select) == SQLITE_ROW) {
    // The text pointers from SQLite hold only until the statement is stepped again or reset, so
    // the row is parsed before the reset below.
    CardScheduleRow row;
    row.datum_key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    row.memory_state = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    row.due_at_unix_seconds = sqlite3_column_int64(select, 2);
    row.stability_days = sqlite3_column_double(select, 3);
    row.difficulty = sqlite3_column_double(select, 4);
    row.elapsed_days = static_cast<std::uint32_t>(sqlite3_column_int64(select, 5));
    row.scheduled_days = static_cast<std::uint32_t>(sqlite3_column_int64(select, 6));
    row.interval_seconds = sqlite3_column_int64(select, 7);
    row.repetitions = static_cast<std::uint32_t>(sqlite3_column_int64(select, 8));
    row.lapses = static_cast<std::uint32_t>(sqlite3_column_int64(select, 9));
    // sqlite3_column_int64 turns NULL into 0, which would read as a review in 1970, so the type is
    // checked first.
    if (sqlite3_column_type(select, 10) != SQLITE_NULL) {
      row.last_reviewed_at_unix_seconds = sqlite3_column_int64(select, 10);
    }
    if (sqlite3_column_type(select, 11) != SQLITE_NULL) {
      row.last_recall_feedback = static_cast<std::uint8_t>(sqlite3_column_int64(select, 11));
    }
    schedule = parse_memory_state(row).value();
  }
  // After a row the statement is still mid-run, and SQLite refuses new bindings until it is reset.
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return schedule;
}

// True only once the commit has succeeded.
inline bool raw_record(sqlite3* db, const RawStatements& statements, const std::string& key,
                       RecallFeedback grade, std::int64_t now) {
  // IMMEDIATE takes the write lock before the read, so no other connection can change the schedule
  // between reading it and writing its successor.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  const CardSchedule next = fsrs_next_schedule(
      raw_schedule(statements.select, key).value_or(blank_card_schedule(key)), grade, now);

  sqlite3_stmt* insert = statements.insert;
  sqlite3_bind_text(insert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert, 2, now);
  sqlite3_bind_int64(insert, 3, static_cast<std::int64_t>(PromptGuess::ProbablyKnow));
  sqlite3_bind_int64(insert, 4, static_cast<std::int64_t>(grade));
  const bool inserted = run_to_end(insert);
  // Read before the upsert, whose own insert could replace the last rowid.
  benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));

  sqlite3_stmt* upsert = statements.upsert;
  // A string_view need not end in a zero byte, so its length is passed along.
  const std::string_view state_text = memory_state_text(next.memory_state);
  sqlite3_bind_text(upsert, 1, next.datum_key.c_str(), static_cast<int>(next.datum_key.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(upsert, 2, state_text.data(), static_cast<int>(state_text.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert, 3, next.due_at_unix_seconds);
  sqlite3_bind_double(upsert, 4, next.stability_days);
  sqlite3_bind_double(upsert, 5, next.difficulty);
  sqlite3_bind_int64(upsert, 6, next.elapsed_days);
  sqlite3_bind_int64(upsert, 7, next.scheduled_days);
  sqlite3_bind_int64(upsert, 8, next.interval_seconds);
  sqlite3_bind_int64(upsert, 9, next.repetitions);
  sqlite3_bind_int64(upsert, 10, next.lapses);
  // Both optionals are dereferenced unchecked: the computed schedule must carry a review time and
  // a grade.
  sqlite3_bind_int64(upsert, 11, *next.last_reviewed_at_unix_seconds);
  sqlite3_bind_int64(upsert, 12, static_cast<std::int64_t>(*next.last_recall_feedback));
  const bool upserted = run_to_end(upsert);

  // The upsert runs even after a failed insert; either failure undoes both, so an event is never
  // stored without its schedule.
  if (!inserted || !upserted) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace velmor::bench
