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
#include "raw_review_record.hpp"
#include "store/sql.hpp"
#include "store/records.hpp"

namespace velmor {
namespace {

using bench::raw_record;
using bench::RawStatements;

constexpr std::int64_t kStart = 1'700'000'000;
// With the 600 seconds between records, a key comes round again after 600,000 seconds, just under
// seven days.
constexpr int kKeys = 1000;
constexpr int kScheduleKeys = 100'000;

// A fresh folder for one benchmark's database, removed when the benchmark ends.
class BenchFolder {
 public:
  // The process id keeps two running programs apart, and the name keeps apart the benchmarks
  // within one, so each benchmark needs a name of its own.
  explicit BenchFolder(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              ("velmor-bench-" + std::to_string(getpid()) + "-" + std::string(name))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Each benchmark declares its folder before its store, so the store is destroyed, and its
  // database closed, before the files are removed.
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path database() const { return path_ / "bench.reviews.sqlite3"; }

 private:
  std::filesystem::path path_;
};

// Only 0 selects OFF; any other level selects FULL. The mode holds for one connection, so each
// benchmark runs this on the connection it records through.
const char* synchronous_pragma(std::int64_t level) {
  return level == 0 ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
}

// Wraps after kKeys: 0 gives "card:0", 999 gives "card:999" and 1,000 gives "card:0" again. After
// the first round, every record is therefore for a key that already has reviews.
std::string key_of(std::int64_t i) {
  return "card:" + std::to_string(i % kKeys);
}

// Cycles through 1, 2, 3, 4, which keeps the cast within the four grades as long as i is not
// negative. Since 1,000 divides by 4, a key gets the same grade in every round: "card:5" has grade
// 2 each time.
RecallFeedback grade_of(std::int64_t i) {
  return static_cast<RecallFeedback>(1 + i % 4);
}

// The keys, grades and times come from i alone, and the raw baseline below uses the same formulas,
// so both record the same sequence of reviews.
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

void BM_RecordReviewRawBaseline(benchmark::State& state) {
  const BenchFolder folder("raw");
  // The store creates the schema; the baseline then works on its own connection.
  if (!open_review_store(folder.database())) {
    state.SkipWithError("cannot create the database");
    return;
  }
  sqlite3* db = nullptr;
  // The store opened in the condition above was a temporary and is already closed, so this is the
  // only connection to the file.
  sqlite3_open_v2(folder.database().c_str(), &db, sqlite::kReadWriteCreateNoMutex, nullptr);
  sqlite3_extended_result_codes(db, 1);
  // These settings are not stored in the file, so the connection starts without them: a wait of up
  // to five seconds for a lock, foreign key checks, and the synchronous mode under test.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronous_pragma(state.range(0)), nullptr, nullptr, nullptr);
  {
    // The statements go out of scope before sqlite3_close_v2 is called on their connection.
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
  // The recursion goes on while i + 1 < ?1, so with 100,000 keys it yields 0 to 99,999. The third
  // column is ?2 + i, which gives each key its own second. The insert is a single statement and
  // therefore a single transaction.
  if (!store || !execute(*store,
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i + 1 < ?1) INSERT INTO card_schedules SELECT 'card:' || i, 'review', "
                         "?2 + i, 3.5, 5.25, 2, 4, 345600, 3, i % 3, ?2 - 86400, 1 + i % 4 FROM n",
                         {sqlite::integer(kScheduleKeys), sqlite::integer(kStart)})) {
    state.SkipWithError("cannot fill the database");
    return std::nullopt;
  }
  // The store is moved out of the result into the optional; without the move this would ask for a
  // copy.
  return std::move(*store);
}

// The keys must be the ones store_with_schedules inserts, as both reading benchmarks treat a key
// without a schedule as an error.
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
    // The map is built afresh in each iteration, so filling and destroying it are part of the
    // time.
    CardScheduleMap schedules;
    for (const std::string& key : keys) {
      auto schedule = schedule_for_key(*store, key);
      // Two separate failures are tested: the query itself failing, and a query that worked but
      // found no schedule for the key.
      if (!schedule || !schedule->has_value()) {
        state.SkipWithError("a schedule is missing");
        break;
      }
      // The first * reaches into the query's result and the second into the optional inside it.
      schedules.emplace(key, std::move(**schedule));
    }
    // Marks the size as used, so that the compiler cannot drop the work that led to it.
    benchmark::DoNotOptimize(schedules.size());
  }
  // Items are schedules, not iterations, which makes the rates of the three reading benchmarks
  // comparable.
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
    // A key without a row would leave the map smaller than the key set, so comparing the sizes is
    // enough to notice it.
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
  // The handle is borrowed: the store still owns the connection, so it is not closed here and the
  // store must outlive the loop.
  sqlite3* db = store->connection().handle();
  const std::string sql = "SELECT " + std::string(kCardScheduleColumns) + " FROM card_schedules";
  for (auto _ : state) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    // Every column goes into the sum, so that each one is fetched and not only stepped over.
    std::int64_t sum = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      // Columns 0 and 1 hold text, the key and a word such as 'review', and count by their length
      // in bytes. The other ten are read as numbers.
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
