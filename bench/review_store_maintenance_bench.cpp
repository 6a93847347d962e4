// The consistency check and the scrub on a review database of 50,000 cards and 1,000,000 review
// events (every event answered in a pass of 20), with marks and reverse sides on some cards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/study_item.hpp"
#include "store/store.hpp"
#include "store/sql.hpp"

namespace velmor {
namespace {

// The first two counts also stand as plain numbers in kHistorySql, so changing one here means
// changing it there as well.
constexpr int kCards = 50'000;
constexpr int kReversedCards = 10'000;
constexpr int kRemovedCards = 500;  // the last cards, gone from the deck before the scrub

// Each card gets 20 events: event 1 is for "card:1", and so is event 50,001. Events are grouped by
// id into passes of 20: ids 1 to 20 are positions 1 to 20 of pass 1, and id 21 gives (21 - 1) / 20
// + 1 = 2, position 1 of pass 2. That fills exactly the 50,000 passes. The pass items are selected
// from review_events, so the events must be inserted before them.
const std::string kHistorySql =
    "BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
    "INSERT INTO review_events (id, datum_key, reviewed_at_unix_seconds, prompt_guess, "
    "recall_feedback) SELECT i + 1, 'card:' || (i % 50000 + 1), 1600000000 + i * 60, i % 5, "
    "i % 4 + 1 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
    "INSERT INTO card_schedules SELECT 'card:' || i, 'review', 1700000000 + i, 3.5, 5.0, 1, 3, "
    "259200, 2, 0, 1600000000, 3 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
    "INSERT INTO review_passes SELECT i, 1600000000 + i * 1200, 1600000000 + i * 1200 + 600, 1, "
    "0, 20, 20, 20 FROM n;"
    "INSERT INTO review_pass_items SELECT (id - 1) / 20 + 1, id, (id - 1) % 20 + 1, 0 "
    "FROM review_events;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO card_reversals SELECT 'card:' || i, 'manual', NULL, NULL FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
    "INSERT INTO card_states SELECT 'card:' || i, 'flag', CASE WHEN i % 2 = 0 THEN NULL ELSE "
    "1600000000 END FROM n WHERE i % 10 = 0 UNION ALL SELECT 'card:' || i, 'deferred', "
    "CASE WHEN i % 2 = 0 THEN 4000000000 ELSE 1600000000 END FROM n WHERE i % 10 = 5;"
    "COMMIT;";

// The ids run from 1 up without gaps, matching the "card:" keys of the history. Asking for fewer
// cards therefore leaves out those with the highest ids.
std::vector<DeckCard> deck_of(int cards) {
  std::vector<DeckCard> deck;
  deck.reserve(cards);
  for (int id = 1; id <= cards; ++id) {
    deck.push_back(DeckCard{static_cast<std::uint64_t>(id), "prompt " + std::to_string(id),
                            "response " + std::to_string(id), false});
  }
  return deck;
}

// Takes the result by value and moves the content out, which also works for types that cannot be
// copied. An error becomes an exception that carries its display text.
template <typename T>
T value_or_throw(std::expected<T, StoreError> result) {
  if (!result)
    throw std::runtime_error(display_text(result.error()));
  return std::move(*result);
}

// The generated database, made once per run in a temporary folder removed at exit.
class GeneratedDatabase {
 public:
  GeneratedDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name only after the call.
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    // The store is local to the constructor, so its connection is closed before fresh_copy first
    // copies the file.
    ReviewStore store = value_or_throw(open_review_store(path()));
    if (auto made = execute_batch(store, kHistorySql); !made) {
      throw std::runtime_error(display_text(made.error()));
    }
  }
  ~GeneratedDatabase() { std::filesystem::remove_all(folder_); }

  std::filesystem::path path() const { return folder_ / "generated.reviews.sqlite3"; }
  std::filesystem::path scratch() const { return folder_ / "scratch.reviews.sqlite3"; }

 private:
  std::filesystem::path folder_;
};

// The first caller pays for the generation, and it does so before its timed loop or while its
// timing is paused.
const GeneratedDatabase& generated() {
  static const GeneratedDatabase database;
  return database;
}

// A writable copy of the generated database, for operations that change it.
ReviewStore fresh_copy() {
  // There is one scratch path, overwritten each time, so the store from the previous copy must be
  // closed by then. The loops below see to that by declaring the store inside their body.
  std::filesystem::copy_file(generated().path(), generated().scratch(),
                             std::filesystem::copy_options::overwrite_existing);
  return value_or_throw(open_review_store(generated().scratch()));
}

void BM_VerifyReviewDatabase(benchmark::State& state) {
  // The deck holds all the cards of the history, so no stored key is without its card.
  const std::vector<DeckCard> deck = deck_of(kCards);
  ReviewStore store = value_or_throw(open_review_store(generated().path()));
  for (auto _ : state) {
    if (auto verified = verify_review_database(store, deck); !verified) {
      state.SkipWithError(display_text(verified.error()).c_str());
      return;
    }
  }
}
// The iteration count is fixed because a single run is long; the library then does no trial runs
// to find one.
BENCHMARK(BM_VerifyReviewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrubReviewDatabase(benchmark::State& state) {
  // Cards 49,501 to 50,000 are missing from this deck, so their rows are what the scrub finds
  // without a parent.
  const std::vector<DeckCard> deck = deck_of(kCards - kRemovedCards);
  DatumKeySet parent_keys;
  DatumKeySet active_keys;
  for (const DeckCard& card : deck) {
    const DatumKey key = datum_key_of(card);
    // The first 10,000 cards have a reverse side in the history and get two active keys: card
    // 10,000 adds both, card 10,001 only its own. That makes 59,500 active keys and 49,500 parent
    // keys. The id can be dereferenced because deck_of sets it on every card.
    if (*card.id <= kReversedCards)
      active_keys.insert(format_reverse_key(key));
    active_keys.insert(key);
    parent_keys.insert(key);
  }
  // Declared outside the loop so that the last iteration's result is still there for the counter.
  ScrubSummary summary;
  for (auto _ : state) {
    state.PauseTiming();
    // A scrub changes the file, so each iteration needs a new copy for the same amount of work.
    // The copying is not timed, but the store closes at the end of the body, after timing has
    // resumed.
    ReviewStore store = fresh_copy();
    state.ResumeTiming();
    summary = value_or_throw(scrub_review_database(store, active_keys, parent_keys));
  }
  state.counters["removed_rows"] = static_cast<double>(total_rows(summary));
}
BENCHMARK(BM_ScrubReviewDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// The VACUUM alone, which closes every scrub and is the reclaim command's work.
void BM_VacuumReviewDatabase(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Without a new copy, the second iteration would run on a file that the first had already
    // packed.
    ReviewStore store = fresh_copy();
    state.ResumeTiming();
    if (auto vacuumed = vacuum_review_database(store); !vacuumed) {
      state.SkipWithError(display_text(vacuumed.error()).c_str());
      return;
    }
  }
}
BENCHMARK(BM_VacuumReviewDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmor
