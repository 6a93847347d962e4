// The application state on a large deck, through the state with its database reads: opening a
// deck that needs no repair (whole, and step by step, so that each step's share shows), the
// one-time repair of the same deck without ids, the ready rows and counts after an answer, and
// the rows for every filter kind, sort key and direction, with the plain path as the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/file_ops.hpp"
#include "app/ready_rows.hpp"
#include "app/review_cache.hpp"
#include "engine/fsrs.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "store/records.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

#include "large_deck.hpp"

namespace velmor {
namespace {

using bench::bench_settings;
using bench::kCards;
using bench::kDay;
using bench::kEvents;
using bench::kNow;
using bench::open_bench_state;
namespace fs = std::filesystem;

void BM_OpenNeedingNoRepair(benchmark::State& state) {
  const bench::LargeDeck& deck = bench::shared_large_deck();
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  for (auto _ : state) {
    auto opened = open_app_state(deck.deck(), deck.database(), Language::English, bench_settings());
    if (!opened) {
      state.SkipWithError(opened.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(opened->cards.data());
  }
}
BENCHMARK(BM_OpenNeedingNoRepair)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps of that open one by one, each on inputs prepared outside the timing.
enum OpenStep : int {
  kReadFile,
  kParse,
  kOpenStore,
  kLegacyKeys,
  kAssignIds,
  kVerify,
  kPurge,
  kReadFacts,
};

void BM_OpenStep(benchmark::State& state) {
  const bench::LargeDeck& deck = bench::shared_large_deck();
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  const std::string bytes = *platform::read_utf8_file(deck.deck());
  const std::vector<DeckCard> cards = parse_deck_text(bytes)->cards;
  auto store = open_review_store(deck.database());
  for (auto _ : state) {
    switch (state.range(0)) {
      case kReadFile:
        benchmark::DoNotOptimize(platform::read_utf8_file(deck.deck()));
        break;
      case kParse:
        benchmark::DoNotOptimize(parse_deck_text(bytes));
        break;
      case kOpenStore:
        benchmark::DoNotOptimize(open_review_store(deck.database()));
        break;
      case kLegacyKeys:
        benchmark::DoNotOptimize(legacy_exclusion_keys(*store));
        break;
      case kAssignIds:
        benchmark::DoNotOptimize(assign_missing_card_ids(cards, *store));
        break;
      case kVerify:
        benchmark::DoNotOptimize(verify_review_database(*store, cards));
        break;
      case kPurge:
        benchmark::DoNotOptimize(purge_ended_card_states(*store, kNow));
        break;
      case kReadFacts:
        benchmark::DoNotOptimize(read_review_facts(*store, cards));
        break;
      default:
        break;
    }
  }
}
BENCHMARK(BM_OpenStep)
    ->ArgName("step")
    ->DenseRange(kReadFile, kReadFacts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenRepairingADeckWithoutIds(benchmark::State& state) {
  const bench::LargeDeck& deck = bench::shared_large_deck();
  const bench::LargeDeck& without_ids = bench::shared_large_deck(false);
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  const Path work_deck = deck.folder() / "work.deck";
  const Path work_database = deck.folder() / "work.reviews.sqlite3";
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(without_ids.deck(), work_deck, fs::copy_options::overwrite_existing);
    fs::copy_file(without_ids.database(), work_database, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    auto opened = open_app_state(work_deck, work_database, Language::English, bench_settings());
    if (!opened) {
      state.SkipWithError(opened.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(opened->cards.data());
  }
}
BENCHMARK(BM_OpenRepairingADeckWithoutIds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// After one recorded answer (not timed): the rows with the selection, and the due count.
void BM_RefreshAfterAnAnswer(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  refresh_rows_and_selection(app);
  std::size_t answer = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const DatumKey key = "card:" + std::to_string(1 + answer++ * 7 % kCards);
    if (!record_review_in_state(app, key, RecallFeedback::Good, PromptGuess::ProbablyKnow)) {
      state.SkipWithError("the answer was not recorded");
      return;
    }
    state.ResumeTiming();
    refresh_rows_and_selection(app);
    benchmark::DoNotOptimize(compute_ready_due_count(app));
  }
}
BENCHMARK(BM_RefreshAfterAnAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

void run_rows(benchmark::State& state, AppState& app) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows(app));
  }
}

void BM_RowsByFilter(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  app.ready_card_filter = static_cast<ReadyCardFilter>(state.range(0));
  run_rows(state, app);
}
BENCHMARK(BM_RowsByFilter)
    ->ArgName("filter")
    ->DenseRange(0, 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RowsBySort(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  app.ready_card_sort = static_cast<ReadyCardSort>(state.range(0));
  app.ready_card_sort_direction = static_cast<ReadyCardSortDirection>(state.range(1));
  run_rows(state, app);
}
BENCHMARK(BM_RowsBySort)
    ->ArgNames({"sort", "descending"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RowsForASearchText(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  app.ready_text_filter = "Response 12";
  run_rows(state, app);
}
BENCHMARK(BM_RowsForASearchText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterCounts(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_ready_filter_counts(app));
  }
}
BENCHMARK(BM_FilterCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same rows read from the database and the key-based card list each time.
void BM_RowsFromTheStoreBaseline(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  app.ready_card_sort = static_cast<ReadyCardSort>(state.range(0));
  const std::vector<StudyItem> items = *load_study_items(app);
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows_from_store(app, items, true));
  }
}
BENCHMARK(BM_RowsFromTheStoreBaseline)
    ->ArgName("sort")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velmor
