// Review passes on a deck of 100,000 cards (a tenth of them reversed) with 1,000,000 stored
// reviews and schedules for most items: starting a scheduled pass, with and without the session
// backup beside a raw "VACUUM main INTO" of the same file, and one answer beside the raw record
// on the same database.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/review_passes.hpp"
#include "store/store.hpp"
#include "platform/process.hpp"
#include "raw_review_record.hpp"
#include "store/sql.hpp"

namespace velmor {
namespace {

constexpr int kCards = 100'000;
// Spread evenly over the cards, this gives each card ten events.
constexpr int kEvents = 1'000'000;

// Owns a temporary folder with a deck and its filled database. Copying is deleted because each
// copy's destructor would remove the same folder. The member order matters: folder_ comes first
// because program_ is initialized from it, and ready_ has its false before the constructor body
// runs, so fill_database can set it.
class BenchDeck {
 public:
  BenchDeck()
      : folder_(std::filesystem::temp_directory_path() /
                ("velmor-bench-" + std::to_string(getpid()) + "-passes")),
        program_(folder_ / "program") {
    // Clears what an earlier process with the same id may have left, so that the fill starts from
    // an empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "program");
    write_deck();
    fill_database();
  }
  ~BenchDeck() { std::filesystem::remove_all(folder_); }
  BenchDeck(const BenchDeck&) = delete;
  BenchDeck& operator=(const BenchDeck&) = delete;

  std::filesystem::path deck() const { return folder_ / "bench.velmor-deck"; }
  std::filesystem::path database() const { return folder_ / "bench.reviews.sqlite3"; }
  std::filesystem::path folder() const { return folder_; }
  bool ready() const { return ready_; }

  // Returns null on failure and drops the error, so opened_state reports a fixed message instead.
  // The backup policy is the one setting that differs between callers.
  std::unique_ptr<AppState> open(ReviewDbBackupPolicy backup) const {
    EffectiveSettings settings;
    settings.minimum_cards_per_session = 20;
    settings.review_db_backup_policy = backup;
    auto state = open_app_state(deck(), database(), Language::English, settings);
    return state ? std::make_unique<AppState>(std::move(*state)) : nullptr;
  }

 private:
  // Card 7 becomes the lines "prompt 7", "---", "response 7" and "=7=". The ids run from 1 to
  // kCards, the same range as the "card:" keys written by fill_database, and the two must stay in
  // step for the stored rows to belong to cards of the deck.
  void write_deck() const {
    std::ofstream out(deck(), std::ios::binary);
    out << "deck_version=2\n:::\n";
    for (int id = 1; id <= kCards; ++id) {
      out << "prompt " << id << "\n---\nresponse " << id << "\n=" << id << "=\n";
    }
  }

  // Every tenth card reversed; 9 in 10 items scheduled, a third of those due; the events spread
  // over all cards.
  void fill_database() {
    // The store is opened only to create the file and its tables, and it is closed again at the
    // end of the condition. On failure ready_ stays false.
    if (!open_review_store(database())) {
      return;
    }
    sqlite3* db = nullptr;
    // Without the create flag this opens only an existing file, so it has to follow the store's
    // opening above.
    sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The due time is offset by (i % 3 - 1) * (1 + i % 7) days: card 3 gets -1 * 4, four days ago,
    // and card 2 gets 1 * 3, three days ahead. The reverse schedules are selected from
    // card_reversals, so that table must be filled first. Events run from 400 days ago in steps of
    // 30 seconds, and the last falls about 53 days before now. As 100,000 divides by both 4 and 5,
    // a card has the same guess and grade in all ten of its events.
    const std::string fill =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kCards) +
        ") INSERT INTO card_reversals (datum_key) SELECT 'card:' || i FROM n WHERE i % 10 = 0;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kCards) +
        ") INSERT INTO card_schedules SELECT 'card:' || i, 'review', unixepoch() + (i % 3 - 1) * "
        "86400 * (1 + i % 7), 3.5, 5.25, 2, 4, 345600, 3, i % 3, unixepoch() - 86400, 1 + i % 4 "
        "FROM n WHERE i % 10 <> 9;"
        "INSERT INTO card_schedules SELECT datum_key || ':reverse', 'learning', unixepoch() - 60, "
        "0.5, 6.0, 0, 0, 600, 1, 0, unixepoch() - 660, 1 FROM card_reversals;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(kEvents) +
        ") INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
        "recall_feedback) SELECT 'card:' || (1 + i % " +
        std::to_string(kCards) +
        "), unixepoch() - 86400 * 400 + i * 30, i % 5, 1 + i % 4 FROM n;"
        "COMMIT;";
    // sqlite3_exec stops at the first statement that fails. The COMMIT is then not reached, and
    // closing the connection rolls the open transaction back, so the fill is stored whole or not
    // at all.
    ready_ = sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
  }

  std::filesystem::path folder_;
  platform::ScopedExecutableFolderOverride program_;
  bool ready_ = false;
};

// Built on first use and shared by the benchmarks below. By default they run in the order of
// registration, so the two that record reviews come last and their rows do not swell the database
// that the pass starts and the copies are timed on.
const BenchDeck& bench_deck() {
  static const BenchDeck deck;
  return deck;
}

// A null result means that the run is already marked as failed, so a caller has only to return.
std::unique_ptr<AppState> opened_state(benchmark::State& state, ReviewDbBackupPolicy backup) {
  if (!bench_deck().ready()) {
    state.SkipWithError("cannot fill the database");
    return nullptr;
  }
  auto opened = bench_deck().open(backup);
  if (!opened) {
    state.SkipWithError("cannot open the deck");
  }
  return opened;
}

// Level 0 gives OFF, where SQLite does not wait for the disk, and any other value gives FULL,
// where a commit does. The benchmarks pass 0 and 2, which are SQLite's own numbers for these
// modes; passing 1 would also select FULL.
const char* synchronous_pragma(std::int64_t level) {
  return level == 0 ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
}

// Arg 0: review-database backups off; 1: a backup at every start.
void BM_StartScheduledPass(benchmark::State& state) {
  const auto policy =
      state.range(0) == 0 ? ReviewDbBackupPolicy::Off : ReviewDbBackupPolicy::OnSessionStart;
  const std::unique_ptr<AppState> app = opened_state(state, policy);
  if (!app) {
    return;
  }
  for (auto _ : state) {
    start_scheduled_pass(*app);
    // A missing session is the sign that the start failed, and the reason is then in the status
    // message.
    if (!app->session) {
      state.SkipWithError(app->status_message.c_str());
      break;
    }
  }
  // The session is tested again because the loop may have ended by the break above, with no queue
  // to count.
  state.counters["queue"] = static_cast<double>(app->session ? app->session->queue.size() : 0);
}
BENCHMARK(BM_StartScheduledPass)
    ->ArgName("backup")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Times the backup on its own, so it can be set against the difference between the two arguments
// of BM_StartScheduledPass.
void BM_SessionBackup(benchmark::State& state) {
  const std::unique_ptr<AppState> app = opened_state(state, ReviewDbBackupPolicy::OnSessionStart);
  if (!app) {
    return;
  }
  for (auto _ : state) {
    // A value here is a warning, so an empty result is the good case.
    if (const auto warning = backup_review_db_for_session(*app)) {
      state.SkipWithError(warning->c_str());
      break;
    }
  }
}
BENCHMARK(BM_SessionBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy alone: SQLite writing the same file into a new one.
void BM_VacuumIntoRaw(benchmark::State& state) {
  if (!bench_deck().ready()) {
    state.SkipWithError("cannot fill the database");
    return;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(bench_deck().database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const std::filesystem::path target = bench_deck().folder() / "raw-copy.sqlite3";
  for (auto _ : state) {
    sqlite3_stmt* vacuum = nullptr;
    // The statement is prepared, run and finalized in every iteration, so compiling it is part of
    // the measured time.
    sqlite3_prepare_v2(db, "VACUUM main INTO ?1", -1, &vacuum, nullptr);
    sqlite3_bind_text(vacuum, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(vacuum) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(vacuum);
    // VACUUM INTO refuses a target file that already has content, so the copy must go before the
    // next iteration. Removing it is kept out of the time.
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
  }
  sqlite3_close_v2(db);
}
BENCHMARK(BM_VacuumIntoRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

// One answer: the guess, then the grade of the card in hand, through a pass over every card.
void BM_RecordCurrentFeedback(benchmark::State& state) {
  const std::unique_ptr<AppState> app = opened_state(state, ReviewDbBackupPolicy::Off);
  // The synchronous mode belongs to a connection, not to the file, so it is set on the one the
  // state records through.
  if (!app || !execute_batch(app->review_store, synchronous_pragma(state.range(0)))) {
    state.SkipWithError("cannot open the deck");
    return;
  }
  start_unscheduled_pass(*app);
  for (auto _ : state) {
    // The guess has to come first, since the grade is for a card whose response has been shown.
    show_response_after_guess(*app, PromptGuess::ProbablyKnow);
    // The card is graded before the session is looked at, because grading may be what ends it. A
    // new pass is then started inside the timed loop, so its cost is spread over the answers.
    if (record_current_feedback(*app, RecallFeedback::Good) || !app->session) {
      start_unscheduled_pass(*app);
    }
    // Success is recognized by the wording of the status message, so changing that text makes this
    // benchmark report a failure.
    if (!app->status_message.starts_with("Recorded review")) {
      state.SkipWithError(app->status_message.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCurrentFeedback)->ArgName("synchronous")->Arg(0)->Arg(2)->UseRealTime();

// The review alone, on the same database, by a hand-written caller.
void BM_RecordReviewRawBaseline(benchmark::State& state) {
  if (!bench_deck().ready()) {
    state.SkipWithError("cannot fill the database");
    return;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(bench_deck().database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 5000);
  // Foreign key checks and the synchronous mode are settings of a connection, so this one has to
  // make them for itself.
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronous_pragma(state.range(0)), nullptr, nullptr, nullptr);
  {
    // The inner block ends the life of the prepared statements before their connection is closed.
    const bench::RawStatements statements(db);
    std::int64_t i = 0;
    for (auto _ : state) {
      // The keys go round the deck: i = 0 gives "card:1", i = 99,999 gives "card:100000" and i =
      // 100,000 gives "card:1" again. The review time moves on by a minute with each record.
      const std::string key = "card:" + std::to_string(1 + i % kCards);
      if (!bench::raw_record(db, statements, key, RecallFeedback::Good, 1'800'000'000 + i * 60)) {
        state.SkipWithError(sqlite3_errmsg(db));
      }
      ++i;
    }
  }
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordReviewRawBaseline)->ArgName("synchronous")->Arg(0)->Arg(2)->UseRealTime();

}  // namespace
}  // namespace velmor
