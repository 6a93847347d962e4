// The ready list on a deck of 100,000 study items: every filter kind, every sort key in both
// directions, a search text, the filter counts and the row labels. The list refreshes after
// every keystroke and action, so each of these must stay well under a frame of typing delay.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cardlist/ready_list.hpp"
#include "engine/card_schedule.hpp"
#include "engine/random.hpp"
#include "engine/study_item.hpp"

namespace velmor {
namespace {

// Times list building, filter counting and row labelling over one generated deck that all cases
// share through deck(). make_deck first lays out the items, then walks them again to hand out
// schedules and marks by key. Seeds and kNow are fixed, so runs see the same data. Benchmark
// arguments are plain integers cast to the enums, which must therefore number their values from 0
// without gaps.
constexpr std::size_t kItemCount = 100'000;
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 86400;

// Accents, Greek and ß take more than one byte in UTF-8, so text handling is measured beyond plain
// ASCII.
const char* const kSyllables[] = {"ka", "lo", "mi", "ñu", "re", "sta", "ber", "qué", "to", "an",
                                  "El", "ri", "σο", "vi", "Gu", "ße",  "mo",  "ta",  "dí", "ne"};

// Two to six words of two to four syllables. A card repeats the texts of the card 95,000
// places before it, so that the duplicate kinds have groups to find.
std::string card_text(std::size_t card, std::uint64_t side) {
  // The seed depends on the card and side alone, so a text does not change with the order of
  // calls.
  SplitMix64 random(SplitMix64::derive(card % 95'000, side));
  std::string text;
  const auto words = 2 + random.next() % 5;
  for (std::uint64_t word = 0; word < words; ++word) {
    if (word > 0) {
      // About one gap in eight is a line break, which gives some texts several lines.
      text += random.next() % 8 == 0 ? "\r\n" : " ";
    }
    const auto syllables = 2 + random.next() % 3;
    for (std::uint64_t syllable = 0; syllable < syllables; ++syllable) {
      text += kSyllables[random.next() % std::size(kSyllables)];
    }
  }
  return text;
}

CardSchedule random_schedule(SplitMix64& random, const std::string& key) {
  CardSchedule schedule;
  schedule.datum_key = key;
  schedule.memory_state = static_cast<MemoryState>(random.next() % 4);
  // Spreads due times evenly from 30 days before kNow to just under 30 days after, so about half
  // are due.
  schedule.due_at_unix_seconds =
      kNow - 30 * kDay + static_cast<std::int64_t>(random.next() % (60 * kDay));
  schedule.stability_days = 0.1 + static_cast<double>(random.next() % 3650) / 10.0;
  schedule.interval_seconds = static_cast<std::int64_t>(1 + random.next() % 60) * kDay;
  // New cards keep no review time and skip this draw, so the state also shifts the random values
  // that follow.
  if (schedule.memory_state != MemoryState::New) {
    schedule.last_reviewed_at_unix_seconds =
        kNow - static_cast<std::int64_t>(random.next() % (90 * kDay));
  }
  return schedule;
}

struct Deck {
  std::vector<StudyItem> items;
  ReadyListContext context;
};

// About one card in five has a reverse item; 70% of the items have a schedule; a few per cent
// are suspended, flagged, deferred or non-reversible.
Deck make_deck() {
  Deck deck;
  deck.context.now = kNow;
  SplitMix64 random(42);
  // Counts items, not cards: with a fifth of the cards reversed, some 83,000 cards fill the list.
  for (std::size_t card = 0; deck.items.size() < kItemCount; ++card) {
    StudyItem item;
    item.card_id = card + 1;
    item.prompt = card_text(card, 0);
    item.response = card_text(card, 1);
    item.datum_key = format_card_key(card + 1);
    item.card_index = card;
    // A reverse needs room for two items. At 99,999 items only the forward one fits, so the deck
    // ends at exactly 100,000.
    const bool reversed = random.next() % 5 == 0 && deck.items.size() + 1 < kItemCount;
    if (random.next() % 20 == 0) {
      deck.context.non_reversible_keys.insert(item.datum_key);
    }
    deck.items.push_back(item);
    if (reversed) {
      StudyItem reverse;
      reverse.prompt = item.response;
      reverse.response = item.prompt;
      reverse.datum_key = format_reverse_key(item.datum_key);
      // Forward and reverse share the card's index and differ in key; the reverse directly follows
      // its forward item.
      reverse.card_index = card;
      reverse.reversed = true;
      deck.items.push_back(reverse);
    }
  }
  for (const StudyItem& item : deck.items) {
    // One roll decides everything for an item. Rolls 1 and 51 suspend, 2, 35 and 68 flag, and 3
    // defers, so no item gets two of these marks. All six are below 70, so each marked item also
    // has a schedule.
    const std::uint64_t roll = random.next() % 100;
    if (roll < 70) {
      deck.context.schedules.emplace(item.datum_key, random_schedule(random, item.datum_key));
    }
    if (roll % 50 == 1)
      deck.context.suspended_keys.insert(item.datum_key);
    if (roll % 33 == 2)
      deck.context.flagged_keys.insert(item.datum_key);
    if (roll % 97 == 3)
      deck.context.deferred_keys.insert(item.datum_key);
  }
  return deck;
}

const Deck& deck() {
  static const Deck instance = make_deck();
  return instance;
}

void BM_FilterKind(benchmark::State& state) {
  const auto filter = static_cast<ReadyCardFilter>(state.range(0));
  state.SetLabel(std::string(ready_card_filter_name(filter)));
  for (auto _ : state) {
    // Order and search stay fixed, so differences between cases come from the filter.
    benchmark::DoNotOptimize(
        build_sorted_ready_rows(deck().items, filter, "", ReadyCardSort::DeckOrder,
                                ReadyCardSortDirection::Ascending, deck().context));
  }
}
// DenseRange includes its upper end, hence the minus one.
BENCHMARK(BM_FilterKind)->DenseRange(0, kReadyCardFilterCount - 1)->Unit(benchmark::kMillisecond);

void BM_SortKey(benchmark::State& state) {
  const auto sort = static_cast<ReadyCardSort>(state.range(0));
  const auto direction = static_cast<ReadyCardSortDirection>(state.range(1));
  state.SetLabel(std::string(ready_card_sort_name(sort)) + " " +
                 std::string(ready_card_sort_direction_name(direction)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_sorted_ready_rows(deck().items, ReadyCardFilter::All, "", sort,
                                                     direction, deck().context));
  }
}
// Runs each sort key with directions 0 and 1.
BENCHMARK(BM_SortKey)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kReadyCardSortCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_TextFilter(benchmark::State& state) {
  // The table has ka, lo, qué and sta in lower case, so the first two searches occur nowhere
  // exactly as typed. The third contains a c, which no syllable has. The range below must match
  // the number of entries.
  const char* const searches[] = {"  KALO ", "QUÉ STA", "no such text"};
  const char* const search = searches[state.range(0)];
  state.SetLabel(search);
  for (auto _ : state) {
    benchmark::DoNotOptimize(build_sorted_ready_rows(
        deck().items, ReadyCardFilter::All, search, ReadyCardSort::DeckOrder,
        ReadyCardSortDirection::Ascending, deck().context));
  }
}
BENCHMARK(BM_TextFilter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FilterCounts(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(count_ready_filter_matches(deck().items, "", deck().context));
  }
}
BENCHMARK(BM_FilterCounts)->Unit(benchmark::kMillisecond);

void BM_RowLabels(benchmark::State& state) {
  const auto language = static_cast<Language>(state.range(0));
  // Rows hold positions in the item list. This one lists every item in deck order and is built
  // before timing starts.
  ReadyRows rows(deck().items.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = i;
  }
  const ReadyListContext& context = deck().context;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ready_row_labels(rows, deck().items, context.suspended_keys,
                                              context.flagged_keys, context.deferred_keys,
                                              context.non_reversible_keys, language));
  }
}
BENCHMARK(BM_RowLabels)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
