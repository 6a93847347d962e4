// Start-up on a deck of 100,000 cards with 1,000,000 stored reviews, to the first refresh of the
// window, beside its parts (reading the deck, opening the database, the ready rows, filling the
// window from the state); and one tick of the 250 ms tray poll. Needs an X display.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/state/app_state.hpp"
#include "engine/deck_format.hpp"
#include "large_deck.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "store/store.hpp"
#include "ui/velmor_app.hpp"
#include "ui/window/main_window_refresh.hpp"

namespace velmor {
namespace {

// The program's folder with the default deck and its database beside it, as start-up finds them.
const bench::LargeDeck& startup_folder() {
  static const bench::LargeDeck folder("startup", {.beside_program = true});
  return folder;
}

StartupFiles startup_files() {
  const Path program = startup_folder().program_folder();
  return {program / "velmor.ini", program / "velmor-settings.txt",
          program / "velmor-last-open-deck.txt"};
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

// The whole start: layout, settings, deck, database, rows, timers, handlers and the first refresh.
void BM_StartToFirstRefresh(benchmark::State& state) {
  for (auto _ : state) {
    const StartedProgram program = start_application(startup_files());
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
  for (auto _ : state) {
    auto store = open_review_store(startup_folder().database());
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the deck into a state: the deck, the database and the first rows together.
void BM_OpenStartupDeck(benchmark::State& state) {
  for (auto _ : state) {
    auto opened = open_startup_deck(Language::English, EffectiveSettings{});
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_OpenStartupDeck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadyRows(benchmark::State& state) {
  auto opened = open_startup_deck(Language::English, EffectiveSettings{});
  for (auto _ : state) {
    refresh_rows_and_selection(*opened);
  }
}
BENCHMARK(BM_ReadyRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the window from the state; the list changes by the fewest edits, so each pass first
// empties it to measure the fill from nothing, as at start-up.
void BM_ListFill(benchmark::State& state) {
  const StartedProgram program = start_application(startup_files());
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
  const StartedProgram program = start_application(startup_files());
  wxFrame& frame = *program.window.window.get();
  wxTimer& timer = **program.tray_timer->read();
  for (auto _ : state) {
    wxTimerEvent tick(timer);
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
