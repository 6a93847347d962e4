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

#include "app/state/app_state.hpp"
#include "app/study/review_passes.hpp"
#include "large_deck.hpp"
#include "platform/process.hpp"
#include "raw_review_record.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

// The large deck opened with the review-database backup policy.
std::unique_ptr<AppState> open_large_deck(const bench::LargeDeck& deck,
                                          ReviewDbBackupPolicy backup) {
  EffectiveSettings settings;
  settings.minimum_cards_per_session = 20;
  settings.review_db_backup_policy = backup;
  auto state = open_app_state(deck.deck(), deck.database(), Language::English, settings);
  return state ? std::make_unique<AppState>(std::move(*state)) : nullptr;
}

const bench::LargeDeck& bench_deck() {
  return bench::shared_large_deck();
}

std::unique_ptr<AppState> opened_state(benchmark::State& state, ReviewDbBackupPolicy backup) {
  auto opened = open_large_deck(bench_deck(), backup);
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
  sqlite3* db = nullptr;
  sqlite3_open_v2(bench_deck().database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const std::filesystem::path target = bench_deck().folder() / "raw-copy.sqlite3";
  for (auto _ : state) {
    sqlite3_stmt* vacuum = nullptr;
    sqlite3_prepare_v2(db, "VACUUM main INTO ?1", -1, &vacuum, nullptr);
    sqlite3_bind_text(vacuum, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(vacuum) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(vacuum);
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
  sqlite3* db = nullptr;
  sqlite3_open_v2(bench_deck().database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronous_pragma(state.range(0)), nullptr, nullptr, nullptr);
  {
    const bench::RawStatements statements(db);
    std::int64_t i = 0;
    for (auto _ : state) {
      const std::string key = "card:" + std::to_string(1 + i % bench::kCards);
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
