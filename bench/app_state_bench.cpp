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
#include "store/store.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "store/sql.hpp"
#include "store/records.hpp"
#include "engine/fsrs.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Measures how long the application state takes to open, repair, refresh and list its rows over a
// deck kept on disk. BenchDeck writes a deck file and a review database for both variants on first
// use, and the benchmarks reach them by path. The row benchmarks take a fresh AppState from
// open_bench_state; those for filter, sort and search text then set their fields and loop in
// run_rows. Each benchmark fixes the clock at kNow before opening its own state or store, because
// the stored events, schedules and deferrals are dated relative to that moment.
constexpr std::size_t kCards = 100'000;
constexpr std::size_t kEvents = 1'000'000;
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 86'400;

// A deck of kCards cards, a fifth reversed, with kEvents review events over its study items
// and a schedule for four items in five; once with ids, once without (history under the
// content keys). Built once per run in a temporary folder.
class BenchDeck {
 public:
  // The function-local static is built on the first call and destroyed at program exit, so all
  // benchmarks share the same files. Callers fetch it before their timed loop, which keeps the
  // long build out of the figures.
  static BenchDeck& get() {
    static BenchDeck deck;
    return deck;
  }

  Path folder() const { return folder_; }
  Path deck(bool with_ids) const { return folder_ / (with_ids ? "ids.deck" : "no-ids.deck"); }
  Path database(bool with_ids) const {
    return folder_ / (with_ids ? "ids.reviews.sqlite3" : "no-ids.reviews.sqlite3");
  }

  // Also removes the work copies of the repair benchmark, which lie in the same folder.
  ~BenchDeck() { fs::remove_all(folder_); }

 private:
  // The process id in the folder name keeps two runs at the same time apart. The executable folder
  // is overridden before either build starts, so both builds run under the override.
  BenchDeck()
      : folder_(fs::temp_directory_path() / ("velmor-bench-state-" + std::to_string(getpid()))),
        executable_(folder_ / "program") {
    // Clears what an earlier process with the same id may have left; a missing folder is no error
    // here.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "program");
    build(true);
    build(false);
  }

  void build(bool with_ids) {
    std::vector<DeckCard> cards;
    cards.reserve(kCards);
    // Counts from 1 so that the ids run from 1 to 100,000, the range from which
    // BM_RefreshAfterAnAnswer makes its keys.
    for (std::size_t i = 1; i <= kCards; ++i) {
      // 100,003 is prime and larger than the card count, so no two prompts share a number, yet
      // they are out of step with the deck order: card 1 gets 7919 and card 13 gets 102,947 -
      // 100,003 = 2944.
      DeckCard card{std::nullopt, "prompt " + std::to_string(i * 7919 % 100'003) + " word",
                    "answer " + std::to_string(i), false};
      if (with_ids) {
        card.id = i;
      }
      cards.push_back(std::move(card));
    }
    ignore_failure(
        write_file_atomically(deck(with_ids), *write_deck_text({}, DeckVersion::V2, cards)));
    auto store = open_review_store(database(with_ids));
    std::vector<std::string> reversed;
    for (std::size_t i = 0; i < kCards; i += 5) {
      reversed.push_back(datum_key_of(cards[i]));
    }
    // The same keys go to the store and to build_study_items below, so the items given history
    // match the reversals on record.
    ignore_failure(set_manual_reversals(*store, reversed, true));
    const std::vector<StudyItem> items =
        build_study_items(cards, {reversed.begin(), reversed.end()});
    // One transaction spans all the inserts up to COMMIT; otherwise SQLite would commit each of
    // the million events separately.
    ignore_failure(execute_batch(*store, "BEGIN"));
    for (std::size_t e = 0; e < kEvents; ++e) {
      // The prime stride scatters consecutive events over the items and reaches every item before
      // repeating, as long as the item count is no multiple of it. With 120,000 items, event 1
      // falls on item 104,729 and event 2 on 209,458 - 120,000 = 89,458.
      const StudyItem& item = items[e * 104'729 % items.size()];
      // All values follow from the event number, so each run builds the same history. Event 7 is
      // dated 7 days before kNow with guess 2 and feedback 4; the dates reach back 399 days.
      ignore_failure(execute(*store,
                             "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, "
                             "prompt_guess, recall_feedback) VALUES (?1, ?2, ?3, ?4)",
                             {sqlite::text(item.datum_key),
                              sqlite::integer(kNow - static_cast<std::int64_t>(e % 400) * kDay),
                              sqlite::integer(static_cast<std::int64_t>(e % 5)),
                              sqlite::integer(static_cast<std::int64_t>(1 + e % 4))}));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Leaves items 4, 9, 14 and so on without a schedule.
      if (i % 5 == 4) {
        continue;
      }
      CardSchedule schedule = blank_card_schedule(items[i].datum_key);
      const std::int64_t reviewed = kNow - static_cast<std::int64_t>(i % 30) * kDay;
      // The schedule is one FSRS step from blank and is not replayed from the events above. Item 7
      // is graded 4, seven days before kNow.
      schedule = fsrs_next_schedule(schedule, static_cast<RecallFeedback>(1 + i % 4), reviewed);
      ignore_failure(upsert_card_schedule(*store, schedule));
    }
    // Flags every 97th item and defers the one 13 places further on, wrapping at the end. As 97 is
    // odd, the parity of i alternates: item 13 is deferred until a day after kNow, item 110 until
    // a day before it, so both running and ended deferrals exist.
    for (std::size_t i = 0; i < items.size(); i += 97) {
      ignore_failure(set_card_flag(*store, items[i].datum_key, true));
      ignore_failure(defer_card_until(*store, items[(i + 13) % items.size()].datum_key,
                                      kNow + (i % 2 == 0 ? kDay : -kDay)));
    }
    ignore_failure(execute_batch(*store, "COMMIT"));
  }

  // Must stay declared before executable_, whose initializer uses it.
  Path folder_;
  platform::ScopedExecutableFolderOverride executable_;
};

// Every open in these benchmarks uses these settings, so their times can be compared; the deck
// backup policy is None to keep backup work out of them.
EffectiveSettings bench_settings() {
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  settings.minimum_cards_per_session = 50;
  return settings;
}

// Aborts on failure because it has no benchmark state to report through. Callers set the clock
// override first, so that the open already sees kNow.
AppState open_bench_state() {
  BenchDeck& deck = BenchDeck::get();
  auto state =
      open_app_state(deck.deck(true), deck.database(true), Language::English, bench_settings());
  if (!state) {
    std::abort();
  }
  return std::move(*state);
}

void BM_OpenNeedingNoRepair(benchmark::State& state) {
  BenchDeck& deck = BenchDeck::get();
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  for (auto _ : state) {
    // The opened state is local to the loop body, so destroying it counts in the time as well.
    auto opened =
        open_app_state(deck.deck(true), deck.database(true), Language::English, bench_settings());
    if (!opened) {
      state.SkipWithError(opened.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(opened->cards.data());
  }
}
// Wall time is what counts here, since CPU time would leave out waiting for the disk.
BENCHMARK(BM_OpenNeedingNoRepair)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps of that open one by one, each on inputs prepared outside the timing.
enum OpenStep : int {
  // The values run from 0 to 7 and double as the benchmark argument. DenseRange below goes from
  // the first to the last name, so a step added after kReadFacts needs a new upper end there.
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
  BenchDeck& deck = BenchDeck::get();
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  const std::string bytes = *platform::read_utf8_file(deck.deck(true));
  // Copies the cards out of the temporary parse result, which is gone after this statement.
  const std::vector<DeckCard> cards = parse_deck_text(bytes)->cards;
  auto store = open_review_store(deck.database(true));
  for (auto _ : state) {
    switch (state.range(0)) {
      case kReadFile:
        benchmark::DoNotOptimize(platform::read_utf8_file(deck.deck(true)));
        break;
      case kParse:
        benchmark::DoNotOptimize(parse_deck_text(bytes));
        break;
      case kOpenStore:
        // Opens a second connection while store stays open, and closes it again within the timing.
        benchmark::DoNotOptimize(open_review_store(deck.database(true)));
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
  BenchDeck& deck = BenchDeck::get();
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  const Path work_deck = deck.folder() / "work.deck";
  const Path work_database = deck.folder() / "work.reviews.sqlite3";
  for (auto _ : state) {
    state.PauseTiming();
    // Fresh copies are needed each time, because the open repairs the files it is given and a
    // second open would find nothing left to do. The state of the previous iteration is already
    // destroyed at this point.
    fs::copy_file(deck.deck(false), work_deck, fs::copy_options::overwrite_existing);
    fs::copy_file(deck.database(false), work_database, fs::copy_options::overwrite_existing);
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
  // Brings the rows up to date once before timing, so the first timed refresh also follows a
  // single answer.
  refresh_rows_and_selection(app);
  std::size_t answer = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The product is reduced before 1 is added, so the keys stay within card:1 to card:100000.
    // They run card:1, card:8, card:15, and since 7 shares no factor with 100,000, no card repeats
    // within 100,000 answers.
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

// Callers set the filter, sort or search text beforehand, so only the row computation is timed.
void run_rows(benchmark::State& state, AppState& app) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows(app));
  }
}

void BM_RowsByFilter(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  // The cast checks nothing, so the range registered below has to match the values of the enum.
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
// Runs all 12 pairs of six sort keys and two directions.
BENCHMARK(BM_RowsBySort)
    ->ArgNames({"sort", "descending"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RowsForASearchText(benchmark::State& state) {
  const platform::ScopedClockOverride clock(ClockReading{kNow, 0});
  AppState app = open_bench_state();
  // The generated answers are written with a small a, so this matches only if the search ignores
  // case. As a substring it would then fit 1,111 cards: 12, 120 to 129, 1200 to 1299 and 12000 to
  // 12999.
  app.ready_text_filter = "Answer 12";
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
  // Loaded once outside the loop, so building the item list is not part of the baseline.
  const std::vector<StudyItem> items = *load_study_items(app);
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows_from_store(app, items, true));
  }
}
// Sort values 0 and 1 are also the first two of BM_RowsBySort, which gives the figures to compare
// with.
BENCHMARK(BM_RowsFromTheStoreBaseline)
    ->ArgName("sort")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velmor
