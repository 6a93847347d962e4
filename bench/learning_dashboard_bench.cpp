// The learning dashboard model over a large deck: 50,000 items (a fifth of them reversed),
// 1,000,000 review events and 20,000 recorded passes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/random.hpp"
#include "engine/stored_rows.hpp"
#include "texts/learning_dashboard_model.hpp"

namespace velmor {
namespace {

// Times build_learning_dashboard_model on a deck generated in memory. The deck is a function-local
// static, made on the first call before the timed loop and then shared. Its seed and kNow are
// fixed, so the data is the same in each run, but an added or moved random draw changes the values
// after it.
constexpr std::size_t kItems = 50'000;
constexpr std::size_t kEvents = 1'000'000;
constexpr std::size_t kPasses = 20'000;
constexpr std::int64_t kNow = 1'700'000'000;

struct LargeDeck {
  std::vector<DashboardItemKey> items;
  CardScheduleMap schedules;
  DatumKeySet suspended;
  DashboardHistory history;
  std::vector<StoredReviewPass> passes;

  LargeDeck() {
    SplitMix64 random(42);
    // Leaves out the 5,000 items the loop skips. 1,000,000 events over 45,000 items is 22 each
    // with 10,000 over, so the first 10,000 reviewed items get 23.
    const std::size_t reviewed_items = kItems - kItems / 10;
    std::size_t extra_events = kEvents % reviewed_items;
    for (std::size_t i = 0; i < kItems; ++i) {
      const bool reversed = i % 5 == 4;
      std::string key = "card:" + std::to_string(i) + (reversed ? ":reverse" : "");
      items.push_back({key, reversed});
      // Multiples of 50 are also multiples of 10, so suspended items have neither schedule nor
      // history.
      if (i % 50 == 0)
        suspended.insert(key);
      if (i % 10 == 0)
        continue;  // never reviewed
      CardSchedule schedule = blank_card_schedule(key);
      schedule.memory_state = static_cast<MemoryState>(random.next() % 4);
      schedule.due_at_unix_seconds =
          kNow + static_cast<std::int64_t>(random.next() % 2'000'000) - 1'000'000;
      schedule.stability_days = 0.1 + static_cast<double>(random.next() % 3650) / 10.0;
      schedule.interval_seconds = static_cast<std::int64_t>(random.next() % 100) * 86'400;
      schedule.last_reviewed_at_unix_seconds =
          kNow - static_cast<std::int64_t>(random.next() % 9'000'000);
      schedules.emplace(key, schedule);
      auto& events = history[key];
      std::size_t event_count = kEvents / reviewed_items;
      if (extra_events > 0) {
        ++event_count;
        --extra_events;
      }
      for (std::size_t e = 0; e < event_count; ++e) {
        ReviewEvent event;
        // Ids stay unique because an item has at most 23 events: item 1 takes 100 to 122.
        event.id = static_cast<std::int64_t>(i * 100 + e);
        event.datum_key = key;
        // Oldest first, one event about every 11.6 days, starting some 463 days before kNow.
        event.reviewed_at_unix_seconds =
            kNow - 40'000'000 + static_cast<std::int64_t>(e) * 1'000'000;
        event.prompt_guess = static_cast<PromptGuess>(random.next() % 5);
        event.recall_feedback = static_cast<RecallFeedback>(1 + random.next() % 4);
        events.push_back(event);
      }
    }
    for (std::size_t p = 0; p < kPasses; ++p) {
      StoredReviewPass pass;
      // Newest first, with starts an hour apart. A pass lasts less than half an hour, so no two
      // overlap.
      pass.started_at = kNow - static_cast<std::int64_t>(p) * 3'600;
      pass.finished_at = pass.started_at + static_cast<std::int64_t>(random.next() % 1'800);
      pass.total_questions = 50;
      pass.unique_cards_reviewed = 45;
      passes.push_back(pass);
    }
  }
};

void BM_LearningDashboardModel(benchmark::State& state) {
  static const LargeDeck deck;
  for (auto _ : state) {
    auto model = build_learning_dashboard_model(deck.items, deck.schedules, deck.suspended,
                                                deck.history, deck.passes, kNow, false);
    benchmark::DoNotOptimize(model);
  }
  std::size_t events = 0;
  for (const auto& [key, list] : deck.history)
    events += list.size();
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_LearningDashboardModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
