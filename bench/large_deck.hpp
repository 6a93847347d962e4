// The heavy user's deck, the one every benchmark measures on: 100,000 cards and a review database
// with 1,000,000 events and a schedule for most items, in the few shapes the benchmarks need.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "engine/deck_format.hpp"
#include "engine/study_item.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor::bench {

inline constexpr std::size_t kCards = 100'000;
inline constexpr std::size_t kEvents = 1'000'000;
inline constexpr std::size_t kPasses = 20'000;
inline constexpr std::int64_t kDay = 86'400;

// The run's present: the history lies around it, so that the same share of items is due whether
// a benchmark runs on the real clock or sets the clock here.
inline const std::int64_t kNow = [] {
  const auto now = platform::read_system_clock();
  return now ? now->secs : 0;
}();

// The shapes the benchmarks need of the one deck.
struct LargeDeckShape {
  // Without ids the history lies under the cards' content keys, as before the first repair.
  bool with_ids = true;
  // Without a history the database is empty and every card may be reversed, as bulk reversal
  // needs; with one, every tenth card is reversed and the rest is studied (see kHistory).
  bool studied = true;
  // The deck as start-up finds it: "decks/deck.velmor-deck" in the program's folder.
  bool beside_program = false;
  // Cards of realistic size (9.9 MB of deck text) where the size of the text is what is measured;
  // otherwise short ones ("prompt 12", "response 12").
  bool realistic_text = false;
  // The studied history answered in recorded passes (see kRecordedPasses).
  bool recorded_passes = false;
};

// Card i + 1 at index i; every tenth card non-reversible unless the deck is unstudied.
inline std::vector<DeckCard> large_deck_cards(const LargeDeckShape& shape = {}) {
  std::vector<DeckCard> cards;
  cards.reserve(kCards);
  for (std::size_t i = 0; i < kCards; ++i) {
    const std::string n = std::to_string(shape.realistic_text ? i : i + 1);
    DeckCard card{shape.with_ids ? std::optional<std::uint64_t>(i + 1) : std::nullopt,
                  "prompt " + n, "response " + n, shape.studied && i % 10 == 0};
    if (shape.realistic_text) {
      card.prompt = "What is the capital of country number " + n + "?";
      if (i % 4 == 0) {
        card.prompt += "\nHint: it is not city " + n + ".";
      }
      card.response = "City " + n + " on the river Nr. " + n;
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

// One item in ten without a schedule, reverse sides in learning and due; of the forward sides a
// third overdue, a third due now, a third due later. Events spread over every card, 29 s apart
// from 400 days ago; a flag and a deferral on one card in 97.
// ?1 is now, and bench_keys holds each card's position (from 1) and key.
inline constexpr std::string_view kHistory[] = {
    "INSERT INTO card_reversals (datum_key) SELECT key FROM bench_keys WHERE i % 10 = 5",
    "INSERT INTO card_schedules SELECT key, 'review', ?1 + (i % 3 - 1) * 86400 * (1 + i % 7), "
    "3.5, 5.25, 2, 4, 345600, 3, i % 3, ?1 - 86400, 1 + i % 4 FROM bench_keys WHERE i % 10 <> 9",
    "INSERT INTO card_schedules SELECT datum_key || ':reverse', 'learning', ?1 - 60, 0.5, 6.0, "
    "0, 0, 600, 1, 0, ?1 - 660, 1 FROM card_reversals",
    "WITH RECURSIVE n(e) AS (SELECT 0 UNION ALL SELECT e + 1 FROM n WHERE e < 999999) "
    "INSERT INTO review_events SELECT e + 1, key, ?1 - 400 * 86400 + e * 29, e % 5, 1 + e % 4 "
    "FROM n JOIN bench_keys ON i = 1 + e % 100000",
    "INSERT INTO card_states SELECT key, 'flag', NULL FROM bench_keys WHERE i % 97 = 0",
    "INSERT INTO card_states SELECT key, 'deferred', ?1 + CASE WHEN i / 97 % 2 = 0 THEN 86400 "
    "ELSE -86400 END FROM bench_keys WHERE i % 97 = 13",
};

// 20,000 recorded passes over those events, 50 answers each.
inline constexpr std::string_view kRecordedPasses[] = {
    "WITH RECURSIVE n(p) AS (SELECT 0 UNION ALL SELECT p + 1 FROM n WHERE p < 19999) "
    "INSERT INTO review_passes SELECT p + 1, ?1 - 400 * 86400 + p * 1450, "
    "?1 - 400 * 86400 + p * 1450 + 900, p % 2, 0, 50, 50, 50 FROM n",
    "INSERT INTO review_pass_items SELECT 1 + (id - 1) / 50, id, 1 + (id - 1) % 50, 0 "
    "FROM review_events",
};

// The deck and its database in a temporary folder of their own, with a stand-in for the
// program's folder beside them; built at construction, removed at destruction.
class LargeDeck {
 public:
  explicit LargeDeck(std::string_view name, LargeDeckShape shape = {})
      : folder_(std::filesystem::temp_directory_path() /
                ("velmor-bench-" + std::to_string(getpid()) + "-" + std::string(name))),
        shape_(shape),
        program_(program_folder()) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(program_folder());
    std::filesystem::create_directories(deck().parent_path());
    const std::vector<DeckCard> cards = large_deck_cards(shape);
    write_deck(cards);
    fill_database(cards);
  }
  ~LargeDeck() { std::filesystem::remove_all(folder_); }
  LargeDeck(const LargeDeck&) = delete;
  LargeDeck& operator=(const LargeDeck&) = delete;

  Path folder() const { return folder_; }
  Path program_folder() const { return folder_ / "program"; }
  Path deck() const {
    return (shape_.beside_program ? program_folder() / "decks" : folder_) / "deck.velmor-deck";
  }
  Path database() const { return deck().parent_path() / "deck.reviews.sqlite3"; }

 private:
  [[noreturn]] static void fail(std::string_view what) {
    std::fprintf(stderr, "cannot build the large deck: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
  }

  void write_deck(const std::vector<DeckCard>& cards) const {
    const DeckMetadata metadata{{"title", "Generated"}, {"author", "Bench"}};
    const auto text = write_deck_text(metadata, DeckVersion::V2, cards);
    if (!text || !write_file_atomically(deck(), *text)) {
      fail("the deck file");
    }
  }

  // By SQL in one transaction, over a table of the cards' keys as the program forms them.
  void fill_database(const std::vector<DeckCard>& cards) const {
    auto store = open_review_store(database());
    if (!store) {
      fail(display_text(store.error()));
    }
    if (!shape_.studied) {
      return;
    }
    const auto check = [](const auto& result) {
      if (!result) {
        fail(display_text(result.error()));
      }
    };
    check(execute_batch(*store,
                        "BEGIN; CREATE TEMP TABLE bench_keys (i INTEGER PRIMARY KEY, key TEXT)"));
    for (std::size_t i = 0; i < cards.size(); ++i) {
      check(execute(*store, "INSERT INTO bench_keys VALUES (?1, ?2)",
                    {sqlite::integer(static_cast<std::int64_t>(i + 1)),
                     sqlite::text(datum_key_of(cards[i]))}));
    }
    const auto run = [&](std::span<const std::string_view> statements) {
      for (const std::string_view statement : statements) {
        const bool reads_now = statement.find("?1") != std::string_view::npos;
        check(
            execute(*store, statement, reads_now ? SqlParams{sqlite::integer(kNow)} : SqlParams{}));
      }
    };
    run(kHistory);
    if (shape_.recorded_passes) {
      run(kRecordedPasses);
    }
    check(execute_batch(*store, "DROP TABLE bench_keys; COMMIT"));
  }

  Path folder_;
  LargeDeckShape shape_;
  platform::ScopedExecutableFolderOverride program_;
};

// The studied deck most benchmarks open, with ids or under content keys; built once per run.
inline const LargeDeck& shared_large_deck(bool with_ids = true) {
  if (with_ids) {
    static const LargeDeck deck("studied");
    return deck;
  }
  static const LargeDeck deck("studied-without-ids", {.with_ids = false});
  return deck;
}

inline EffectiveSettings bench_settings() {
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  settings.minimum_cards_per_session = 50;
  return settings;
}

inline AppState open_bench_state() {
  const LargeDeck& deck = shared_large_deck();
  auto state = open_app_state(deck.deck(), deck.database(), Language::English, bench_settings());
  if (!state) {
    std::abort();
  }
  return std::move(*state);
}

}  // namespace velmor::bench
