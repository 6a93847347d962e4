// The card and deck operations on a large deck, through the application state on the real disk:
// 100,000 cards (9.9 MB of deck text), 1,000,000 review events, schedules for most items and
// 20,000 recorded passes. R, one computation of the ready rows, is measured in the same run; each
// single-card operation is measured whole and, beside it, the row rebuild that closes it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/cards/deck_maintenance.hpp"
#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "app/study/dashboard_data.hpp"
#include "large_deck.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

namespace fs = std::filesystem;

// A folder on the real disk beside the other temporary files, removed at the end.
class BenchFolder {
 public:
  // The process id keeps runs at the same time apart, and the removal clears what an earlier
  // process with the same id left. LargeDeck forms its folder names in the same way, so a name
  // used here must differ from the names of the decks, or this constructor would delete their
  // files.
  explicit BenchFolder(std::string_view name)
      : path_(fs::temp_directory_path() /
              ("velmor-bench-" + std::to_string(getpid()) + "-" + std::string(name))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Database backups are off throughout, so an operation's time holds no copy of the large database;
// the deck's backup is left to the caller.
EffectiveSettings bench_settings(DeckBackupPolicy policy) {
  EffectiveSettings settings;
  settings.deck_backup_policy = policy;
  settings.review_db_backup_policy = ReviewDbBackupPolicy::Off;
  return settings;
}

// The large deck opened into a state, made once for every benchmark of the run.
struct OpenedDeck {
  // No benchmark state is at hand here to report a failure to, so a deck that does not open ends
  // the program. The rows are computed once at the end, so that the first benchmark starts with
  // rows and a selection as later ones do.
  explicit OpenedDeck(const bench::LargeDeck& deck) {
    auto opened = open_app_state(deck.deck(), deck.database(), Language::English,
                                 bench_settings(DeckBackupPolicy::None));
    if (!opened) {
      std::abort();
    }
    state.emplace(std::move(*opened));
    refresh_rows_and_selection(*state);
  }

  std::optional<AppState> state;
};

AppState& studied_deck() {
  // The files are declared before the opened state, and statics are destroyed in reverse order, so
  // the state is released before its folder is removed. All benchmarks that call this share one
  // state, so a setting or session that one of them changes must be put back.
  static const bench::LargeDeck files("studied", {.realistic_text = true, .recorded_passes = true});
  static OpenedDeck deck(files);
  return *deck.state;
}

// Nothing reversed yet and no card barred from it, so that bulk reversal has the whole deck.
AppState& reversible_deck() {
  // A deck of its own keeps bulk reversal away from the studied one, whose history already holds
  // reversed cards and whose every tenth card is non-reversible.
  static const bench::LargeDeck files("reversible", {.studied = false, .realistic_text = true});
  static OpenedDeck deck(files);
  return *deck.state;
}

// Reports a failure but does not leave the caller's loop, and drops the value of a success.
template <typename T>
void check(benchmark::State& state, const std::expected<T, std::string>& result) {
  if (!result) {
    state.SkipWithError(result.error().c_str());
  }
}

// ---- The atomic rewrite against raw system calls ------------------------------------------

const std::string& deck_bytes() {
  // Both rewrite benchmarks take their bytes from here, so their figures compare the same content.
  static const std::string text =
      write_deck_text({}, DeckVersion::V2, bench::large_deck_cards({.realistic_text = true}))
          .value();
  return text;
}

void BM_AtomicRewrite(benchmark::State& state) {
  const BenchFolder folder("atomic");
  const fs::path target = folder.path() / "deck.velmor-deck";
  for (auto _ : state) {
    // From the second iteration on the target exists, so this mostly times replacing a file rather
    // than creating one.
    if (!write_file_atomically(target, deck_bytes())) {
      state.SkipWithError("write failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(deck_bytes().size()));
}
BENCHMARK(BM_AtomicRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawRewrite(benchmark::State& state) {
  const BenchFolder folder("raw");
  const fs::path target = folder.path() / "deck.velmor-deck";
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  const fs::path temp = folder.path() / ".deck.tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string& bytes = deck_bytes();
    // The chain stops at the first failure, and its order matters: the bytes are synced before the
    // rename, so the deck's name does not come to stand for content that has not reached the disk.
    // A short write counts as a failure and is not continued.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("raw write failed");
      break;
    }
    // Syncing the folder makes the rename itself durable; syncing the file covers only its
    // content.
    const int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(deck_bytes().size()));
}
BENCHMARK(BM_RawRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- R and the closing rebuild ------------------------------------------------------------

void BM_ComputeVisibleRows(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    benchmark::DoNotOptimize(compute_visible_rows(app));
  }
}
// Without UseRealTime the library goes by CPU time, which suits a computation; the benchmarks that
// write files use real time, so that waiting for the disk counts.
BENCHMARK(BM_ComputeVisibleRows)->Unit(benchmark::kMillisecond);

void BM_RefreshRowsAndSelection(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    // Set this figure against the whole time of a single-card operation to see what the operation
    // costs apart from its closing rebuild.
    refresh_rows_and_selection(app);
  }
}
BENCHMARK(BM_RefreshRowsAndSelection)->Unit(benchmark::kMillisecond);

// ---- Single-card operations ---------------------------------------------------------------

DeckCard bench_card() {
  // The content is the same on each call, so every benchmark that adds this card removes it again
  // before the next add.
  return DeckCard{std::nullopt, "A new prompt", "A response no other card has", false};
}

void select(AppState& app, std::string key) {
  // Only the key changes; the rows are not computed again here.
  app.selected_key = std::move(key);
}

// The study item of a key, as a pass's queue names it: reverse sides come between the cards, so
// a card's item is not its place in the deck.
std::size_t item_of(const AppState& app, std::string_view key) {
  // In the generated history cards 5, 15, 25 and so on are reversed, 5,000 of them before
  // card:50002. That card is at index 50,001 in the deck, but at 55,001 among the items.
  const std::vector<StudyItem> items = load_study_items_or_cards(app);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].datum_key == key) {
      return i;
    }
  }
  // No index could stand for a missing key, so an unknown one ends the program.
  std::abort();
}

void BM_AddCard(benchmark::State& state) {
  AppState& app = studied_deck();
  // The policy is set on the shared state, so it must go back to None after the loop, or the later
  // benchmarks would pay for backups too.
  app.settings.deck_backup_policy = static_cast<DeckBackupPolicy>(state.range(0));
  for (auto _ : state) {
    check(state, add_card_to_deck(app, bench_card()));
    state.PauseTiming();
    // Counts on the add having left the new card selected. Taking it out untimed keeps the deck at
    // the same size for each iteration.
    check(state, remove_selected_card_from_deck(app));
    state.ResumeTiming();
  }
  app.settings.deck_backup_policy = DeckBackupPolicy::None;
}
BENCHMARK(BM_AddCard)
    ->ArgName("backup")
    ->Arg(static_cast<int>(DeckBackupPolicy::None))
    ->Arg(static_cast<int>(DeckBackupPolicy::Full))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RemoveCard(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    state.PauseTiming();
    // The mirror of BM_AddCard: here the add is the untimed preparation, and it also selects the
    // card to be removed.
    check(state, add_card_to_deck(app, bench_card()));
    state.ResumeTiming();
    check(state, remove_selected_card_from_deck(app));
  }
}
BENCHMARK(BM_RemoveCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveReverseItem(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    state.PauseTiming();
    // The history leaves card:50002 unreversed, as 50002 % 10 is 2 and not 5, so the flip creates
    // its reverse side. The timed removal takes that side away again, which lets the next flip
    // create it anew instead of switching it off.
    select(app, "card:50002");
    check(state, flip_selected_card_reversal(app));
    select(app, "card:50002:reverse");
    state.ResumeTiming();
    check(state, remove_selected_card_from_deck(app));
  }
}
BENCHMARK(BM_RemoveReverseItem)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSelectedCardEdit(benchmark::State& state) {
  AppState& app = studied_deck();
  std::size_t i = 0;
  for (auto _ : state) {
    select(app, "card:50002");
    // The counter makes each prompt differ from the one before, so no iteration saves an unchanged
    // card.
    check(state,
          save_selected_card_edit(
              app, DeckCard{std::nullopt, "Edited " + std::to_string(i++), "Edited", false}));
  }
}
BENCHMARK(BM_SaveSelectedCardEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveEditedCard(benchmark::State& state) {
  AppState& app = studied_deck();
  auto pass = std::make_unique<ReviewPass>();
  // The card the selected-card edit changes too, so that only one card answers "Edited".
  pass->queue = {item_of(app, "card:50002")};
  // The queue holds an item index, found once before the loop. It stays right because the edits
  // change the card's text and neither add nor remove items.
  pass->phase = 3;
  app.session = std::move(pass);
  std::size_t i = 0;
  for (auto _ : state) {
    check(state, save_edited_card(app, DeckCard{std::nullopt, "In hand " + std::to_string(i++),
                                                "Edited", false}));
  }
  // Ends the pass so that the benchmarks after this one find no session in the shared state.
  app.session.reset();
}
BENCHMARK(BM_SaveEditedCard)->Unit(benchmark::kMillisecond)->UseRealTime();

using Switch = std::expected<void, std::string> (*)(AppState&);

// Each call turns the switch the other way, so the figure averages turning it on and off, and
// after an even number of iterations the card is back where it began. The key is set each time
// because the rebuild after a flip may leave another selection.
void run_switch(benchmark::State& state, Switch flip) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    select(app, "card:50002");
    check(state, flip(app));
  }
}

void BM_FlipFlag(benchmark::State& state) {
  run_switch(state, flip_selected_card_flag);
}
void BM_FlipSuspension(benchmark::State& state) {
  run_switch(state, flip_selected_card_suspension);
}
void BM_FlipDeferral(benchmark::State& state) {
  run_switch(state, flip_selected_card_deferral);
}
void BM_FlipReversal(benchmark::State& state) {
  run_switch(state, flip_selected_card_reversal);
}
void BM_FlipNonReversible(benchmark::State& state) {
  run_switch(state, flip_selected_card_non_reversible);
}
BENCHMARK(BM_FlipFlag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlipSuspension)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlipDeferral)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlipReversal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlipNonReversible)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDeckMetadata(benchmark::State& state) {
  AppState& app = studied_deck();
  std::size_t i = 0;
  for (auto _ : state) {
    // The changing title gives each save new content to write.
    check(state, save_deck_metadata(app, {{"title", "Generated " + std::to_string(i++)}}));
  }
}
BENCHMARK(BM_SaveDeckMetadata)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Bulk reversal ------------------------------------------------------------------------

void BM_BulkReversalAndUndo(benchmark::State& state) {
  AppState& app = reversible_deck();
  for (auto _ : state) {
    const auto made = make_eligible_cards_reversible(app);
    check(state, made);
    state.PauseTiming();
    // The value is read only after a success. Each undo returns the deck to its start, so the
    // counter, which keeps the last iteration's number, speaks for all of them.
    state.counters["reversed"] = made ? static_cast<double>(*made) : 0;
    state.ResumeTiming();
    check(state, revert_last_bulk_reversal(app));
  }
}
BENCHMARK(BM_BulkReversalAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BulkReversal(benchmark::State& state) {
  AppState& app = reversible_deck();
  for (auto _ : state) {
    check(state, make_eligible_cards_reversible(app));
    state.PauseTiming();
    // Without this undo the next iteration would find the cards already reversed and have nothing
    // left to do.
    check(state, revert_last_bulk_reversal(app));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BulkReversal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoBulkReversal(benchmark::State& state) {
  AppState& app = reversible_deck();
  for (auto _ : state) {
    state.PauseTiming();
    // Makes a fresh bulk reversal for each timed undo, since an undo uses up the one it reverts.
    check(state, make_eligible_cards_reversible(app));
    state.ResumeTiming();
    check(state, revert_last_bulk_reversal(app));
  }
}
BENCHMARK(BM_UndoBulkReversal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountBulkReversalCandidates(benchmark::State& state) {
  AppState& app = reversible_deck();
  for (auto _ : state) {
    check(state, count_bulk_reversal_candidates(app));
  }
}
BENCHMARK(BM_CountBulkReversalCandidates)->Unit(benchmark::kMillisecond);

void BM_CountLastBulkReversal(benchmark::State& state) {
  AppState& app = reversible_deck();
  // There must be a bulk reversal to count. It is made once before the loop and reverted after it,
  // both untimed, so the shared deck ends with nothing reversed.
  check(state, make_eligible_cards_reversible(app));
  for (auto _ : state) {
    check(state, count_last_bulk_reversal(app));
  }
  check(state, revert_last_bulk_reversal(app));
}
BENCHMARK(BM_CountLastBulkReversal)->Unit(benchmark::kMillisecond);

// ---- Dashboard and card details -----------------------------------------------------------

void BM_ComposeLearningDashboard(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    check(state, compose_learning_dashboard(app));
  }
}
BENCHMARK(BM_ComposeLearningDashboard)->Unit(benchmark::kMillisecond);

// The baseline: one ordered scan of every review event, each row's columns read.
void BM_OrderedEventScan(benchmark::State& state) {
  AppState& app = studied_deck();
  for (auto _ : state) {
    std::int64_t sum = 0;
    // The order is that of the index review_events_datum_time, so SQLite can walk the index
    // instead of sorting a million events.
    const auto scanned = for_each_row(
        app.review_store,
        "SELECT id, datum_key, reviewed_at_unix_seconds, prompt_guess, recall_feedback FROM "
        "review_events ORDER BY datum_key, reviewed_at_unix_seconds, id",
        {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
          // The sum gives the reads a result that must be kept. The ids 1 to 1,000,000 add up to
          // 500,000,500,000, far within 64 bits, and a value that cannot be read counts as
          // nothing. The key's length is taken at once, while the row behind the view is still
          // current.
          sum += row.read_int64(0).value_or(0) +
                 static_cast<std::int64_t>(row.read_text_view(1).value_or("").size());
          return {};
        });
    if (!scanned) {
      state.SkipWithError("scan failed");
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_OrderedEventScan)->Unit(benchmark::kMillisecond);

void BM_ComposeCardDetails(benchmark::State& state) {
  AppState& app = studied_deck();
  // One selection serves the whole loop. The generated history gives this card ten events, each
  // 100,000 * 29 seconds or about 34 days after the last.
  select(app, "card:50002");
  for (auto _ : state) {
    check(state, compose_card_details(app));
  }
}
BENCHMARK(BM_ComposeCardDetails)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
