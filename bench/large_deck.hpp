// A large deck for the benchmarks of the state and the window: 100,000 cards, a fifth reversed,
// 1,000,000 review events and a schedule for four items in five, with a few flagged and
// deferred items; built once per run in a temporary folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "engine/fsrs.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "platform/process.hpp"
#include "store/records.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor::bench {

namespace fs = std::filesystem;

inline constexpr std::size_t kCards = 100'000;
inline constexpr std::size_t kEvents = 1'000'000;
inline constexpr std::int64_t kNow = 1'700'000'000;
inline constexpr std::int64_t kDay = 86'400;

// A deck of kCards cards, a fifth reversed, with kEvents review events over its study items
// and a schedule for four items in five; once with ids, once without (history under the
// content keys). Built once per run in a temporary folder.
class BenchDeck {
 public:
  static BenchDeck& get() {
    static BenchDeck deck;
    return deck;
  }

  Path folder() const { return folder_; }
  Path deck(bool with_ids) const { return folder_ / (with_ids ? "ids.deck" : "no-ids.deck"); }
  Path database(bool with_ids) const {
    return folder_ / (with_ids ? "ids.reviews.sqlite3" : "no-ids.reviews.sqlite3");
  }

  ~BenchDeck() { fs::remove_all(folder_); }

 private:
  BenchDeck()
      : folder_(fs::temp_directory_path() / ("velmor-bench-state-" + std::to_string(getpid()))),
        executable_(folder_ / "program") {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "program");
    build(true);
    build(false);
  }

  void build(bool with_ids) {
    std::vector<DeckCard> cards;
    cards.reserve(kCards);
    for (std::size_t i = 1; i <= kCards; ++i) {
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
    ignore_failure(set_manual_reversals(*store, reversed, true));
    const std::vector<StudyItem> items =
        build_study_items(cards, {reversed.begin(), reversed.end()});
    ignore_failure(execute_batch(*store, "BEGIN"));
    for (std::size_t e = 0; e < kEvents; ++e) {
      const StudyItem& item = items[e * 104'729 % items.size()];
      ignore_failure(execute(*store,
                             "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, "
                             "prompt_guess, recall_feedback) VALUES (?1, ?2, ?3, ?4)",
                             {sqlite::text(item.datum_key),
                              sqlite::integer(kNow - static_cast<std::int64_t>(e % 400) * kDay),
                              sqlite::integer(static_cast<std::int64_t>(e % 5)),
                              sqlite::integer(static_cast<std::int64_t>(1 + e % 4))}));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i % 5 == 4) {
        continue;
      }
      CardSchedule schedule = blank_card_schedule(items[i].datum_key);
      const std::int64_t reviewed = kNow - static_cast<std::int64_t>(i % 30) * kDay;
      schedule = fsrs_next_schedule(schedule, static_cast<RecallFeedback>(1 + i % 4), reviewed);
      ignore_failure(upsert_card_schedule(*store, schedule));
    }
    for (std::size_t i = 0; i < items.size(); i += 97) {
      ignore_failure(set_card_flag(*store, items[i].datum_key, true));
      ignore_failure(defer_card_until(*store, items[(i + 13) % items.size()].datum_key,
                                      kNow + (i % 2 == 0 ? kDay : -kDay)));
    }
    ignore_failure(execute_batch(*store, "COMMIT"));
  }

  Path folder_;
  platform::ScopedExecutableFolderOverride executable_;
};

inline EffectiveSettings bench_settings() {
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  settings.minimum_cards_per_session = 50;
  return settings;
}

inline AppState open_bench_state() {
  BenchDeck& deck = BenchDeck::get();
  auto state =
      open_app_state(deck.deck(true), deck.database(true), Language::English, bench_settings());
  if (!state) {
    std::abort();
  }
  return std::move(*state);
}

}  // namespace velmor::bench
