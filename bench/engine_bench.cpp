// Throughput of the study engine's hot paths: reading and writing a large deck, the FSRS step,
// and building the review queue of a large deck.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/deck_format.hpp"
#include "engine/fsrs.hpp"
#include "engine/review_queue.hpp"
#include "engine/study_item.hpp"
#include "large_deck.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

const std::string& generated_deck_text() {
  static const std::string text = [] {
    const DeckMetadata metadata = {{"title", "Generated"}, {"author", "Bench"}};
    return write_deck_text(metadata, DeckVersion::V2,
                           bench::large_deck_cards({.realistic_text = true}))
        .value();
  }();
  return text;
}

void BM_ParseDeckText(benchmark::State& state) {
  const std::string& text = generated_deck_text();
  for (auto _ : state) {
    auto deck = parse_deck_text(text);
    benchmark::DoNotOptimize(deck);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDeckText)->Unit(benchmark::kMillisecond);

void BM_WriteDeckText(benchmark::State& state) {
  const Deck deck = parse_deck_text(generated_deck_text()).value();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto text = write_deck(deck);
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteDeckText)->Unit(benchmark::kMillisecond);

void BM_FsrsNextSchedule(benchmark::State& state) {
  constexpr RecallFeedback kGrades[] = {RecallFeedback::Good, RecallFeedback::Hard,
                                        RecallFeedback::Easy, RecallFeedback::Again};
  CardSchedule schedule = blank_card_schedule("card:1");
  std::int64_t now = kNow;
  std::size_t step = 0;
  for (auto _ : state) {
    schedule = fsrs_next_schedule(schedule, kGrades[step % 4], now);
    now += 3 * 86400 + 17;
    ++step;
    benchmark::DoNotOptimize(schedule);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FsrsNextSchedule);

// A deck in mid-study: a third never reviewed, the rest spread over a month around now in every
// state, so that all four buckets and many hour windows are filled.
struct QueueInput {
  std::vector<StudyItem> items;
  std::vector<ReviewCandidate> candidates;
  CardScheduleMap schedules;
};

QueueInput generated_queue_input() {
  QueueInput input;
  input.items = build_study_items(bench::large_deck_cards({.realistic_text = true}), {});
  constexpr MemoryState kStates[] = {MemoryState::Learning, MemoryState::Review,
                                     MemoryState::Relearning, MemoryState::Review};
  for (std::size_t i = 0; i < input.items.size(); ++i) {
    const StudyItem& item = input.items[i];
    input.candidates.push_back(ReviewCandidate{item.datum_key, item});
    if (i % 3 == 0) {
      continue;
    }
    CardSchedule schedule = blank_card_schedule(item.datum_key);
    schedule.memory_state = kStates[i % 4];
    const auto offset = static_cast<std::int64_t>((i * 7919) % (30 * 86400));
    schedule.due_at_unix_seconds = kNow - 15 * 86400 + offset;
    schedule.last_reviewed_at_unix_seconds = schedule.due_at_unix_seconds - 86400;
    input.schedules.emplace(item.datum_key, std::move(schedule));
  }
  return input;
}

void BM_BuildReviewQueue(benchmark::State& state) {
  const QueueInput input = generated_queue_input();
  std::uint64_t seed = 1;
  for (auto _ : state) {
    auto queue =
        build_review_queue(input.candidates, input.schedules,
                           QueueConfig{static_cast<std::uint64_t>(bench::kCards), kNow, seed++});
    benchmark::DoNotOptimize(queue);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.candidates.size()));
}
BENCHMARK(BM_BuildReviewQueue)->Unit(benchmark::kMillisecond);

// What looking each candidate up in the caller's map would cost on its own: the figure the queue
// build's flat schedule index is there to beat.
void BM_ScheduleLookupsOnly(benchmark::State& state) {
  const QueueInput input = generated_queue_input();
  std::string key;
  for (auto _ : state) {
    std::size_t found = 0;
    for (const ReviewCandidate& candidate : input.candidates) {
      key.assign(candidate.datum_key);
      found += input.schedules.count(key);
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.candidates.size()));
}
BENCHMARK(BM_ScheduleLookupsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
