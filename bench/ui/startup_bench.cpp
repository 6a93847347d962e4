// Start-up on a deck of 100,000 cards with 1,000,000 stored reviews, to the first refresh of the
// window, beside its parts (reading the deck, opening the database, the ready rows, filling the
// window from the state); and one tick of the 250 ms tray poll. Needs an X display.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/state/app_state.hpp"
#include "engine/deck_format.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "store/store.hpp"
#include "ui/velmor_app.hpp"
#include "ui/window/main_window_refresh.hpp"

namespace velmor {
namespace {

constexpr int kCards = 100'000;
constexpr int kEvents = 1'000'000;

// The program's folder with the default deck and its database filled beside it.
class StartupFolder {
 public:
  StartupFolder()
      : folder_(std::filesystem::temp_directory_path() /
                ("velmor-bench-" + std::to_string(getpid()) + "-startup")),
        beside_(folder_) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "decks");
    write_deck();
    ready_ = fill_database();
  }
  ~StartupFolder() { std::filesystem::remove_all(folder_); }
  StartupFolder(const StartupFolder&) = delete;
  StartupFolder& operator=(const StartupFolder&) = delete;

  Path deck() const { return folder_ / "decks" / "deck.velmor-deck"; }
  Path database() const { return folder_ / "decks" / "deck.reviews.sqlite3"; }
  StartupFiles files() const {
    return {folder_ / "velmor.ini", folder_ / "velmor-settings.txt",
            folder_ / "velmor-last-open-deck.txt"};
  }
  bool ready() const { return ready_; }

 private:
  void write_deck() const {
    std::ofstream out(deck(), std::ios::binary);
    out << "deck_version=2\n:::\n";
    for (int id = 1; id <= kCards; ++id) {
      out << "prompt " << id << "\n---\nresponse " << id << "\n=" << id << "=\n";
    }
  }

  // Schedules for 9 in 10 cards, a third of them due; the events spread over all cards.
  bool fill_database() const {
    if (!open_review_store(database())) {
      return false;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string cards = std::to_string(kCards);
    const std::string fill =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        cards +
        ") INSERT INTO card_schedules SELECT 'card:' || i, 'review', unixepoch() + (i % 3 - 1) * "
        "86400 * (1 + i % 7), 3.5, 5.25, 2, 4, 345600, 3, i % 3, unixepoch() - 86400, 1 + i % 4 "
        "FROM n WHERE i % 10 <> 9;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(kEvents) +
        ") INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
        "recall_feedback) SELECT 'card:' || (1 + i % " +
        cards + "), unixepoch() - 86400 * 400 + i * 30, i % 5, 1 + i % 4 FROM n;COMMIT;";
    const bool filled = sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return filled;
  }

  Path folder_;
  platform::ScopedExecutableFolderOverride beside_;
  bool ready_ = false;
};

const StartupFolder& startup_folder() {
  static const StartupFolder folder;
  return folder;
}

void destroy(const StartedProgram& program) {
  for (const TimerSlot& slot : {program.due_timer, program.tray_timer}) {
    if (slot) {
      slot->write()->reset();
    }
  }
  program.window.window.with([](wxFrame& frame) { frame.Destroy(); });
  wxTheApp->ProcessIdle();
}

bool usable(benchmark::State& state) {
  if (!startup_folder().ready()) {
    state.SkipWithError("cannot fill the database");
    return false;
  }
  return true;
}

// The whole start: layout, settings, deck, database, rows, timers, handlers and the first refresh.
void BM_StartToFirstRefresh(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  for (auto _ : state) {
    const StartedProgram program = start_application(startup_folder().files());
    state.PauseTiming();
    if (!program.state) {
      state.SkipWithError("start-up failed");
    }
    destroy(program);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDeck(benchmark::State& state) {
  for (auto _ : state) {
    const auto text = platform::read_whole_file(startup_folder().deck());
    auto deck = parse_deck_text(*text);
    benchmark::DoNotOptimize(deck);
  }
}
BENCHMARK(BM_ReadDeck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenDatabase(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  for (auto _ : state) {
    auto store = open_review_store(startup_folder().database());
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the deck into a state: the deck, the database and the first rows together.
void BM_OpenStartupDeck(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  for (auto _ : state) {
    auto opened = open_startup_deck(Language::English, EffectiveSettings{});
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_OpenStartupDeck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadyRows(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  auto opened = open_startup_deck(Language::English, EffectiveSettings{});
  for (auto _ : state) {
    refresh_rows_and_selection(*opened);
  }
}
BENCHMARK(BM_ReadyRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the window from the state; the list changes by the fewest edits, so each pass first
// empties it to measure the fill from nothing, as at start-up.
void BM_ListFill(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  const StartedProgram program = start_application(startup_folder().files());
  const auto read = program.state->read();
  for (auto _ : state) {
    state.PauseTiming();
    program.window.list_ready_cards.with([](wxListBox& list) { list.Clear(); });
    state.ResumeTiming();
    refresh_main_window(program.window, *read);
  }
  destroy(program);
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tick of the 250 ms poll through the frame's real handler chain.
void BM_TrayPollTick(benchmark::State& state) {
  if (!usable(state)) {
    return;
  }
  const StartedProgram program = start_application(startup_folder().files());
  wxFrame& frame = *program.window.window.get();
  const int timer_id = (*program.tray_timer->read())->GetId();
  for (auto _ : state) {
    wxTimerEvent tick;
    tick.SetEventType(wxEVT_TIMER);
    tick.SetId(timer_id);
    frame.GetEventHandler()->ProcessEvent(tick);
  }
  destroy(program);
}
BENCHMARK(BM_TrayPollTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmor

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start the toolkit; is DISPLAY set?\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
