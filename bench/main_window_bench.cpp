// The main window at work on a large deck: a real window under X over the state of 100,000 cards
// and 1,000,000 review events, each case timed until the event loop is idle. Every case reports
// its share in the state (rows, selection, due count), the view (decided from the state) and the
// widgets (the view applied, and the toolkit's own work until idle).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/state/review_cache.hpp"
#include "large_deck.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor {
namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void run_until_idle() {
  if (wxEventLoopBase* const loop = wxEventLoopBase::GetActive()) {
    while (loop->Pending()) {
      loop->Dispatch();
    }
  }
  wxTheApp->ProcessPendingEvents();
  while (wxTheApp->ProcessIdle()) {
  }
}

}  // namespace

// The window over the large deck, made once: building it takes longer than every case together.
class BenchWindow {
 public:
  static BenchWindow& get() {
    static BenchWindow window;
    return window;
  }

  const MainWindow& window() const { return window_; }
  const SharedAppState& state() const { return state_; }
  const TrayCell& tray() const { return tray_; }

 private:
  BenchWindow()
      : state_(make_shared_app_state(bench::open_bench_state())), tray_(make_tray_cell()) {
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, Language::English);
    refresh_rows_and_selection(*state_->write());
    refresh_main_window(window_, *state_->read());
    window_.window.with([](wxFrame& frame) { frame.Show(); });
    run_until_idle();
  }

  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
  TrayCell tray_;
};

namespace {

// The three shares of one refresh, summed over the iterations.
struct Shares {
  double state = 0;
  double view = 0;
  double widgets = 0;

  void report(benchmark::State& bench) const {
    const auto per = [&](double seconds) {
      return benchmark::Counter(seconds * 1e3 / static_cast<double>(bench.iterations()));
    };
    bench.counters["state_ms"] = per(state);
    bench.counters["view_ms"] = per(view);
    bench.counters["widgets_ms"] = per(widgets);
  }
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the refresh after an action does, timed in its three shares: the rows, the selection and
// the due count under write access, then the view and the widgets under read access.
void timed_refresh(Shares& shares, const std::function<void(AppState&)>& change) {
  BenchWindow& w = BenchWindow::get();
  auto start = Clock::now();
  // As the window's refreshes hold them: the change may touch the cards, the refresh does not.
  std::optional<CardsHeldUnchanged> held;
  {
    const auto write = w.state()->write();
    change(*write);
    held.emplace(*write);
    refresh_rows_and_selection(*write);
    const auto due = compute_ready_due_count(*write);
    write->last_due_count = due ? std::optional<std::uint64_t>(due->due) : std::nullopt;
  }
  shares.state += seconds_since(start);
  const auto read = w.state()->read();
  start = Clock::now();
  MainWindowView view = compose_refresh_view(*read);
  shares.view += seconds_since(start);
  start = Clock::now();
  const bool listed = view.card_menu.selected_listed;
  apply_main_window_view(w.window(), *read, std::move(view));
  w.window().button_ready_edit_card.enable(listed);
  w.window().button_ready_remove_card.enable(listed);
  run_until_idle();
  shares.widgets += seconds_since(start);
}

void BM_F5NothingChanged(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  Shares shares;
  for (auto _ : bench) {
    timed_refresh(shares, [](AppState&) {});
  }
  shares.report(bench);
}
BENCHMARK(BM_F5NothingChanged)->Unit(benchmark::kMillisecond);

void BM_F5ThroughTheKeyHandler(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  BenchWindow& w = BenchWindow::get();
  for (auto _ : bench) {
    refresh_ready_screen_on_f5(w.window(), w.state());
    run_until_idle();
  }
}
BENCHMARK(BM_F5ThroughTheKeyHandler)->Unit(benchmark::kMillisecond);

void BM_TimerTick(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  BenchWindow& w = BenchWindow::get();
  for (auto _ : bench) {
    on_ready_timer_tick(w.window(), w.state(), w.tray());
    run_until_idle();
  }
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMillisecond);

void BM_CardFlagged(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  Shares shares;
  for (auto _ : bench) {
    timed_refresh(shares, [](AppState& state) {
      if (!flip_selected_card_flag(state)) {
        std::abort();
      }
    });
  }
  shares.report(bench);
}
BENCHMARK(BM_CardFlagged)->Unit(benchmark::kMillisecond);

// A keystroke that narrows "prompt 12" (some two thousand rows) to "prompt 123" (a few hundred),
// and the one that widens it again.
void BM_FilterKeystroke(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  const bool narrowing = bench.range(0) == 1;
  Shares shares;
  const auto set_filter = [](std::string text) {
    return [text](AppState& state) { state.ready_text_filter = text; };
  };
  for (auto _ : bench) {
    bench.PauseTiming();
    Shares ignored;
    timed_refresh(ignored, set_filter(narrowing ? "prompt 12" : "prompt 123"));
    bench.ResumeTiming();
    timed_refresh(shares, set_filter(narrowing ? "prompt 123" : "prompt 12"));
  }
  Shares ignored;
  timed_refresh(ignored, set_filter(""));
  shares.report(bench);
}
BENCHMARK(BM_FilterKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The whole list widened back from a few hundred rows to every item.
void BM_FilterCleared(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  Shares shares;
  for (auto _ : bench) {
    bench.PauseTiming();
    Shares ignored;
    timed_refresh(ignored, [](AppState& state) { state.ready_text_filter = "prompt 123"; });
    bench.ResumeTiming();
    timed_refresh(shares, [](AppState& state) { state.ready_text_filter.clear(); });
  }
  shares.report(bench);
}
BENCHMARK(BM_FilterCleared)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortChange(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  Shares shares;
  bool by_prompt = false;
  for (auto _ : bench) {
    by_prompt = !by_prompt;
    timed_refresh(shares, [by_prompt](AppState& state) {
      state.ready_card_sort = by_prompt ? ReadyCardSort::PromptText : ReadyCardSort::DeckOrder;
    });
  }
  timed_refresh(shares, [](AppState& state) { state.ready_card_sort = ReadyCardSort::DeckOrder; });
  shares.report(bench);
}
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond)->Iterations(6);

// The baseline for the list's refills: the labels of every row put into a plain GTK list store,
// attached to no view, and freed again. What the toolkit cannot do faster for these labels.
void BM_PlainListStoreFill(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  std::vector<std::string> labels;
  {
    const auto read = BenchWindow::get().state()->read();
    labels = compose_refresh_view(*read).ready->labels;
  }
  for (auto _ : bench) {
    GtkListStore* const store = gtk_list_store_new(1, G_TYPE_STRING);
    for (const std::string& label : labels) {
      gtk_list_store_insert_with_values(store, nullptr, -1, 0, label.c_str(), -1);
    }
    g_object_unref(store);
  }
  bench.counters["rows"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_PlainListStoreFill)->Unit(benchmark::kMillisecond);

// One card added last (a deck file rewrite), then removed again outside the timing.
void BM_CardAddedLast(benchmark::State& bench) {
  const platform::ScopedClockOverride clock(ClockReading{bench::kNow, 0});
  Shares shares;
  for (auto _ : bench) {
    timed_refresh(shares, [](AppState& state) {
      if (!add_card_to_deck(state, DeckCard{std::nullopt, "zzz added", "last", false})) {
        std::abort();
      }
    });
    bench.PauseTiming();
    Shares ignored;
    timed_refresh(ignored, [](AppState& state) {
      if (!remove_selected_card_from_deck(state)) {
        std::abort();
      }
    });
    bench.ResumeTiming();
  }
  shares.report(bench);
}
BENCHMARK(BM_CardAddedLast)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace velmor

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new velmor::BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot start the toolkit; is DISPLAY set?\n");
    return 1;
  }
  {
    wxGUIEventLoop loop;
    const wxEventLoopActivator active(&loop);
    {
      // Built before any case is timed: the deck and its window take far longer than a case.
      const velmor::platform::ScopedClockOverride clock(
          velmor::ClockReading{velmor::bench::kNow, 0});
      velmor::BenchWindow::get();
    }
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
