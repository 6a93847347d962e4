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

#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "app/state/ready_rows.hpp"
#include "app/state/review_cache.hpp"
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

// Times the whole open and also the release of the opened state, since that object dies at the end
// of each iteration while the timer still runs. The deck files are built before the loop, on the
// first call of shared_large_deck.
void BM_OpenNeedingNoRepair(benchmark::State& state) {
  const bench::LargeDeck& deck = bench::shared_large_deck();
  // Holds the clock at the moment the history was laid around, so that a long run does not turn
  // cards that are due later into due ones.
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  for (auto _ : state) {
    auto opened = open_app_state(deck.deck(), deck.database(), Language::English, bench_settings());
    if (!opened) {
      // SkipWithError only marks the run as failed; the return is what ends the loop.
      state.SkipWithError(opened.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(opened->cards.data());
  }
}
BENCHMARK(BM_OpenNeedingNoRepair)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps of that open one by one, each on inputs prepared outside the timing.
enum OpenStep : int {
  // The values double as the benchmark's argument, so they run on from 0 without gaps. A new step
  // belongs between the first and the last, which bound the registered range.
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
  // One connection serves all iterations, so whatever a step writes through it is there for the
  // next one.
  auto store = open_review_store(deck.database());
  for (auto _ : state) {
    switch (state.range(0)) {
      case kReadFile:
        benchmark::DoNotOptimize(platform::read_utf8_file(deck.deck()));
        break;
      case kParse:
        benchmark::DoNotOptimize(parse_deck_text(bytes));
        break;
      // Opens a second connection beside the one held above; the temporary result is released
      // inside the timing too.
      case kOpenStore:
        benchmark::DoNotOptimize(open_review_store(deck.database()));
        break;
      case kLegacyKeys:
        benchmark::DoNotOptimize(legacy_exclusion_keys(*store));
        break;
      // These cards already carry ids, so this is the cost of finding that none is missing.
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
// DenseRange includes both ends, so steps 0 to 7 give eight runs.
BENCHMARK(BM_OpenStep)
    ->ArgName("step")
    ->DenseRange(kReadFile, kReadFacts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenRepairingADeckWithoutIds(benchmark::State& state) {
  const bench::LargeDeck& deck = bench::shared_large_deck();
  const bench::LargeDeck& without_ids = bench::shared_large_deck(false);
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  // The work copies lie in the folder of the deck with ids and go when that deck removes its
  // folder at the end of the run.
  const Path work_deck = deck.folder() / "work.deck";
  const Path work_database = deck.folder() / "work.reviews.sqlite3";
  for (auto _ : state) {
    state.PauseTiming();
    // The repair changes the files it opens, so each iteration needs a fresh pair; otherwise the
    // second would open a deck already repaired. Deck and database are copied together because the
    // keys in the history must fit the cards.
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
// The fixed count keeps the library from adding iterations, each with its untimed copies, to reach
// its minimum time.
BENCHMARK(BM_OpenRepairingADeckWithoutIds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The repair's baseline: the same key moves (every card's content key and its reverse side to its
// new id key) as plain SQL on the same database, one temporary mapping table filled from the
// cards and one UPDATE ... FROM per table, committed; with the events' key index kept up row by
// row (0) or dropped before and built again after (1). The store is opened outside the timing.
bool move_keys_in_plain_sql(ReviewStore& store, const std::vector<DeckCard>& cards,
                            bool rebuild_index) {
  // The transaction opened here ends only with the COMMIT of the last batch, so after a return of
  // false none of the moves has taken hold. old_key is the primary key: two cards of equal content
  // would fail the insert, and each old key has exactly one new key.
  if (!execute_batch(store,
                     "BEGIN IMMEDIATE; CREATE TEMP TABLE key_moves (old_key TEXT PRIMARY KEY, "
                     "new_key TEXT NOT NULL) WITHOUT ROWID")) {
    return false;
  }
  {
    auto insert = prepare_bound(store, "INSERT INTO key_moves VALUES (?1, ?2), (?3, ?4)");
    // If the statement could not be prepared, the loop is skipped and the check after it returns
    // false.
    for (std::size_t i = 0; insert && i < cards.size(); ++i) {
      const DatumKey old_key = fnv1a64_key_of(cards[i]);
      // Ids count from 1 in deck order, as in the deck generated with ids: the card at index 0
      // gets id 1. Each card gives two rows, one for its forward key and one for its reverse key.
      const DatumKey new_key = format_card_key(i + 1);
      const DatumKey sides[] = {old_key, new_key, format_reverse_key(old_key),
                                format_reverse_key(new_key)};
      for (int side = 0; side < 4; ++side) {
        // SQLite numbers parameters from 1, hence side + 1; the array holds the keys in the order
        // of ?1 to ?4 and outlives the run below.
        if (!insert->bind(side + 1, sqlite::text(sides[side]))) {
          return false;
        }
      }
      if (!insert->run()) {
        return false;
      }
      // SQLite refuses new bindings on a statement that has run and was not reset.
      insert->reset();
    }
    if (!insert) {
      return false;
    }
  }
  // Rows whose key is not in key_moves stay as they are, so a table without a row for some card
  // needs no special case.
  const std::string moves =
      "UPDATE review_events SET datum_key = m.new_key FROM key_moves AS m WHERE "
      "review_events.datum_key = m.old_key;"
      "UPDATE card_schedules SET datum_key = m.new_key FROM key_moves AS m WHERE "
      "card_schedules.datum_key = m.old_key;"
      "UPDATE card_states SET datum_key = m.new_key FROM key_moves AS m WHERE "
      "card_states.datum_key = m.old_key;"
      "UPDATE card_reversals SET datum_key = m.new_key FROM key_moves AS m WHERE "
      "card_reversals.datum_key = m.old_key;";
  // The index leads with datum_key, the column being changed. Kept in place, it must lose and gain
  // an entry for each moved event; dropped first, it is built once over the finished keys.
  const std::string index_on = "review_events (datum_key, reviewed_at_unix_seconds, id);";
  const std::string batch = rebuild_index
                                ? "DROP INDEX review_events_datum_time;" + moves +
                                      "CREATE INDEX review_events_datum_time ON " + index_on
                                : moves;
  return execute_batch(store, batch + "DROP TABLE key_moves; COMMIT").has_value();
}

void BM_RepairKeyMovesInPlainSqlBaseline(benchmark::State& state) {
  const bench::LargeDeck& without_ids = bench::shared_large_deck(false);
  // Parsed once before the loop, so only the SQL work and not the reading of the deck enters the
  // figure.
  const std::vector<DeckCard> cards =
      parse_deck_text(*platform::read_utf8_file(without_ids.deck()))->cards;
  const Path work_database = without_ids.folder() / "baseline.reviews.sqlite3";
  for (auto _ : state) {
    state.PauseTiming();
    // The moves are committed to the file, so a second iteration on the same copy would find no
    // old keys left.
    fs::copy_file(without_ids.database(), work_database, fs::copy_options::overwrite_existing);
    auto store = open_review_store(work_database);
    if (!store) {
      state.SkipWithError("the database did not open");
      return;
    }
    state.ResumeTiming();
    if (!move_keys_in_plain_sql(*store, cards, state.range(0) == 1)) {
      state.SkipWithError("the key moves failed");
      return;
    }
  }
}
BENCHMARK(BM_RepairKeyMovesInPlainSqlBaseline)
    ->ArgName("rebuild_index")
    ->Arg(0)
    ->Arg(1)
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
    // Steps through the deck seven cards at a time: card:1, card:8, card:15. After the end it
    // wraps, so answer 14,286 gives 100,002 % 100,000 = 2 and card:3. As 7 and 100,000 share no
    // factor, no card comes twice within 100,000 answers.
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

// Callers set the filter, sort or search text first, so opening the state stays outside the
// timing.
void run_rows(benchmark::State& state, AppState& app) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows(app));
  }
}

void BM_RowsByFilter(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  // The cast checks nothing, so the registered range must stay within the filter's enumerators.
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
// Six sort keys in two directions give twelve runs.
BENCHMARK(BM_RowsBySort)
    ->ArgNames({"sort", "descending"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RowsForASearchText(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  // The deck writes "response 12" in lower case, so this matches only if the search ignores case.
  // The text then fits 1,111 cards: 12, 120 to 129, 1200 to 1299 and 12000 to 12999.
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
  // Loaded once before the loop, so building the item list is not part of the baseline's figure.
  const std::vector<StudyItem> items = *load_study_items(app);
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows_from_store(app, items, true));
  }
}
// The arguments are the first two sort keys of BM_RowsBySort, while the direction stays as the
// opened state has it.
BENCHMARK(BM_RowsFromTheStoreBaseline)
    ->ArgName("sort")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velmor
