// Recording reviews into a file database through the store, against the same statements run
// with raw SQLite calls in the same transaction shape; and reading the schedules of a large deck.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/fsrs.hpp"
#include "engine/stored_rows.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kStart = 1'700'000'000;
constexpr int kKeys = 1000;
constexpr int kScheduleKeys = 100'000;

// A fresh folder for one benchmark's database, removed when the benchmark ends.
class BenchFolder {
 public:
  explicit BenchFolder(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              ("velmor-bench-" + std::to_string(getpid()) + "-" + std::string(name))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path database() const { return path_ / "bench.reviews.sqlite3"; }

 private:
  std::filesystem::path path_;
};

const char* synchronous_pragma(std::int64_t level) {
  return level == 0 ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
}

std::string key_of(std::int64_t i) {
  return "card:" + std::to_string(i % kKeys);
}

RecallFeedback grade_of(std::int64_t i) {
  return static_cast<RecallFeedback>(1 + i % 4);
}

void BM_RecordReview(benchmark::State& state) {
  const BenchFolder folder("record");
  auto store = open_review_store(folder.database());
  if (!store || !execute_batch(*store, synchronous_pragma(state.range(0)))) {
    state.SkipWithError("cannot open the database");
    return;
  }
  std::int64_t i = 0;
  for (auto _ : state) {
    const auto recorded =
        record_review(*store, key_of(i), grade_of(i), PromptGuess::ProbablyKnow, kStart + i * 600);
    if (!recorded)
      state.SkipWithError(display_text(recorded.error()).c_str());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordReview)->ArgName("synchronous")->Arg(0)->Arg(2)->UseRealTime();

// ---- The baseline: the same statements, straight on the C interface ----------------------

constexpr const char* kSelectSchedule =
    "SELECT datum_key, memory_state, due_at_unix_seconds, stability_days, difficulty, "
    "elapsed_days, scheduled_days, interval_seconds, repetitions, lapses, "
    "last_reviewed_at_unix_seconds, last_recall_feedback FROM card_schedules WHERE datum_key = ?1";
constexpr const char* kInsertEvent =
    "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
    "recall_feedback) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kUpsertSchedule =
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

bool run_to_end(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

std::optional<CardSchedule> raw_schedule(sqlite3_stmt* select, const std::string& key) {
  sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<CardSchedule> schedule;
  if (sqlite3_step(select) == SQLITE_ROW) {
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
    if (sqlite3_column_type(select, 10) != SQLITE_NULL) {
      row.last_reviewed_at_unix_seconds = sqlite3_column_int64(select, 10);
    }
    if (sqlite3_column_type(select, 11) != SQLITE_NULL) {
      row.last_recall_feedback = static_cast<std::uint8_t>(sqlite3_column_int64(select, 11));
    }
    schedule = parse_memory_state(row).value();
  }
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return schedule;
}

bool raw_record(sqlite3* db, const RawStatements& statements, const std::string& key,
                RecallFeedback grade, std::int64_t now) {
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
  benchmark::DoNotOptimize(sqlite3_last_insert_rowid(db));

  sqlite3_stmt* upsert = statements.upsert;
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
  sqlite3_bind_int64(upsert, 11, *next.last_reviewed_at_unix_seconds);
  sqlite3_bind_int64(upsert, 12, static_cast<std::int64_t>(*next.last_recall_feedback));
  const bool upserted = run_to_end(upsert);

  if (!inserted || !upserted) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_RecordReviewRawBaseline(benchmark::State& state) {
  const BenchFolder folder("raw");
  // The store creates the schema; the baseline then works on its own connection.
  if (!open_review_store(folder.database())) {
    state.SkipWithError("cannot create the database");
    return;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(folder.database().c_str(), &db, sqlite::kReadWriteCreateNoMutex, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronous_pragma(state.range(0)), nullptr, nullptr, nullptr);
  {
    const RawStatements statements(db);
    std::int64_t i = 0;
    for (auto _ : state) {
      if (!raw_record(db, statements, key_of(i), grade_of(i), kStart + i * 600)) {
        state.SkipWithError(sqlite3_errmsg(db));
      }
      ++i;
    }
  }
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordReviewRawBaseline)->ArgName("synchronous")->Arg(0)->Arg(2)->UseRealTime();

// ---- Reading the schedule map of a large deck --------------------------------------------

// A database holding the schedules of kScheduleKeys keys, "card:0" up; nothing (and the
// benchmark marked failed) when it cannot be made.
std::optional<ReviewStore> store_with_schedules(benchmark::State& state,
                                                const BenchFolder& folder) {
  auto store = open_review_store(folder.database());
  if (!store || !execute(*store,
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i + 1 < ?1) INSERT INTO card_schedules SELECT 'card:' || i, 'review', "
                         "?2 + i, 3.5, 5.25, 2, 4, 345600, 3, i % 3, ?2 - 86400, 1 + i % 4 FROM n",
                         {sqlite::integer(kScheduleKeys), sqlite::integer(kStart)})) {
    state.SkipWithError("cannot fill the database");
    return std::nullopt;
  }
  return std::move(*store);
}

DatumKeySet schedule_keys() {
  DatumKeySet keys;
  for (int i = 0; i < kScheduleKeys; ++i) {
    keys.insert("card:" + std::to_string(i));
  }
  return keys;
}

// One query per key, as the schedule map was first built.
void BM_ReadAllSchedulesKeyByKey(benchmark::State& state) {
  const BenchFolder folder("schedules");
  auto store = store_with_schedules(state, folder);
  if (!store)
    return;
  const DatumKeySet keys = schedule_keys();
  for (auto _ : state) {
    CardScheduleMap schedules;
    for (const std::string& key : keys) {
      auto schedule = schedule_for_key(*store, key);
      if (!schedule || !schedule->has_value()) {
        state.SkipWithError("a schedule is missing");
        break;
      }
      schedules.emplace(key, std::move(**schedule));
    }
    benchmark::DoNotOptimize(schedules.size());
  }
  state.SetItemsProcessed(state.iterations() * kScheduleKeys);
}
BENCHMARK(BM_ReadAllSchedulesKeyByKey)->Unit(benchmark::kMillisecond);

void BM_ReadAllSchedules(benchmark::State& state) {
  const BenchFolder folder("schedules-all");
  auto store = store_with_schedules(state, folder);
  if (!store)
    return;
  const DatumKeySet keys = schedule_keys();
  for (auto _ : state) {
    const auto schedules = schedules_for_keys(*store, keys);
    if (!schedules || schedules->size() != keys.size()) {
      state.SkipWithError("schedules missing");
      break;
    }
    benchmark::DoNotOptimize(schedules->size());
  }
  state.SetItemsProcessed(state.iterations() * kScheduleKeys);
}
BENCHMARK(BM_ReadAllSchedules)->Unit(benchmark::kMillisecond);

// The floor under the read above: stepping through the same rows and columns with raw calls,
// converting nothing.
void BM_ScanSchedulesRawFloor(benchmark::State& state) {
  const BenchFolder folder("schedules-raw");
  auto store = store_with_schedules(state, folder);
  if (!store)
    return;
  sqlite3* db = store->connection().handle();
  const std::string sql = "SELECT " + std::string(kCardScheduleColumns) + " FROM card_schedules";
  for (auto _ : state) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    std::int64_t sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      sum += sqlite3_column_bytes(select, 0) + sqlite3_column_bytes(select, 1);
      for (int column = 2; column < 12; ++column) {
        sum += sqlite3_column_int64(select, column);
      }
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kScheduleKeys);
}
BENCHMARK(BM_ScanSchedulesRawFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
