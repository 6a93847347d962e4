// A deck and its review database in a temporary folder, opened into an application state for
// the card and deck operations, with the clock and the executable's folder set for the test, the
// database read back through a connection of its own and the failures the tests force.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "store/store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor::testing {

// Far from the real time, so that SQLite's own clock and the program's never judge a mark alike
// by accident: marks ended at this time lie in SQLite's future.
inline constexpr std::int64_t kTestNow = 2'500'000'000;

using Rows = std::vector<std::string>;

inline DeckCard numbered_card(std::uint64_t id, bool non_reversible = false) {
  return DeckCard{id, "Q" + std::to_string(id), "A" + std::to_string(id), non_reversible};
}

inline std::vector<DeckCard> numbered_cards(std::uint64_t count) {
  std::vector<DeckCard> cards;
  for (std::uint64_t id = 1; id <= count; ++id) {
    cards.push_back(numbered_card(id));
  }
  return cards;
}

// No copies of the deck or the database unless a test asks for them.
inline EffectiveSettings quiet_settings() {
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  settings.review_db_backup_policy = ReviewDbBackupPolicy::Off;
  return settings;
}

// Everything an operation that failed must leave as it was.
struct StateSnapshot {
  std::string deck_bytes;
  Rows database_rows;
  std::vector<DeckCard> cards;
  std::optional<DatumKey> selected_key;
  std::string status_message;
  DeckMetadata metadata;

  bool operator==(const StateSnapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StateSnapshot& snapshot) {
  out << "selected " << snapshot.selected_key.value_or("(none)") << ", status \""
      << snapshot.status_message << "\", " << snapshot.cards.size() << " cards, deck:\n"
      << snapshot.deck_bytes << "rows:\n";
  for (const std::string& row : snapshot.database_rows) {
    out << "  " << row << "\n";
  }
  return out;
}

class CardOperationsTest : public ::testing::Test {
 protected:
  void open_deck(std::span<const DeckCard> cards, EffectiveSettings settings = quiet_settings()) {
    open_text(write_deck_text({}, DeckVersion::V2, cards).value(), settings);
  }

  void open_text(std::string_view text, EffectiveSettings settings = quiet_settings()) {
    write_file(deck_, text);
    auto opened = open_app_state(deck_, db_, Language::English, settings);
    ASSERT_TRUE(opened.has_value()) << opened.error();
    state_.emplace(std::move(*opened));
  }

  // Three cards, the first reversed, the second selected.
  void open_three() {
    open_deck(numbered_cards(3));
    sql("INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL)");
    state().selected_key = "card:2";
  }

  AppState& state() { return *state_; }
  Rows rows(std::string_view sql) const { return query_rows(db_, sql); }
  void sql(std::string_view batch) const { run_sql(db_, batch); }
  std::string deck_bytes() const { return read_file(deck_); }
  std::vector<DeckCard> deck_cards() const { return parse_deck_text(deck_bytes()).value().cards; }
  std::filesystem::path backups_dir() const { return dir_ / "exe" / "backups"; }

  // Every row of every review table, each prefixed with its table.
  Rows database_rows() const {
    Rows all;
    for (const char* table : {"review_events", "card_schedules", "card_states", "card_reversals",
                              "card_reversal_batches", "review_passes", "review_pass_items"}) {
      for (std::string& row : rows("SELECT * FROM " + std::string(table) + " ORDER BY 1, 2")) {
        all.push_back(std::string(table) + ": " + row);
      }
    }
    return all;
  }

  StateSnapshot snapshot() {
    return {std::filesystem::is_regular_file(deck_) ? deck_bytes() : "(not a file)",
            database_rows(),
            state().cards,
            state().selected_key,
            state().status_message,
            state().metadata};
  }

  // The visible rows' keys, in display order.
  std::vector<DatumKey> shown_keys() {
    const auto items = load_study_items_or_cards(state());
    std::vector<DatumKey> keys;
    for (const std::size_t row : *state().visible_rows.read()) {
      keys.push_back(items.at(row).datum_key);
    }
    return keys;
  }

  // Closes the state and empties the folder, for the next case of a table.
  void reset_files() {
    state_.reset();
    early_clock_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::filesystem::remove_all(entry.path());
    }
  }

  // Deck backups under "full" fail: a file stands where the backups folder would be.
  void block_deck_backups() {
    state().settings.deck_backup_policy = DeckBackupPolicy::Full;
    std::filesystem::create_directories(dir_ / "exe");
    write_file(backups_dir(), "");
  }

  // Replacing the deck fails: a folder stands in its place.
  void block_deck_replace() const {
    std::filesystem::remove(deck_);
    std::filesystem::create_directory(deck_);
  }

  // Keys stored as BLOBs: every read of the table's keys (of each state type) fails from now on.
  void plant_blob_key(std::string_view table) const {
    sql(table == "card_states"
            ? "INSERT INTO card_states VALUES (X'00', 'flag', NULL), (X'01', 'suspended', NULL), "
              "(X'02', 'deferred', 4000000000)"
            : "INSERT INTO " + std::string(table) + " VALUES (X'00', 'manual', NULL, NULL)");
  }

  // Reads of the clock fail until the next reset.
  void set_clock_before_1970() { early_clock_.emplace(ClockReading{-5, 0}); }

  // A pass over the given study items whose response is shown (or not yet).
  void start_pass(std::vector<std::size_t> queue, bool response_shown = true) {
    auto pass = std::make_unique<ReviewPass>();
    pass->queue = std::move(queue);
    pass->phase = response_shown ? 3 : kPromptShownPhase;
    state().session = std::move(pass);
  }

  // Runs the operation and expects a failure whose text starts with `expected`, after which the
  // deck, the database and the state are as they were.
  template <typename Operation>
  void expect_refusal(Operation operation, std::string_view expected, std::string_view what) {
    const StateSnapshot before = snapshot();
    const auto result = operation(state());
    ASSERT_FALSE(result.has_value()) << what;
    EXPECT_TRUE(result.error().starts_with(expected))
        << what << ":\n"
        << result.error() << "\nexpected to start with:\n"
        << expected;
    EXPECT_EQ(snapshot(), before) << what;
  }

  std::string deck_write_failure() const { return "Could not write " + deck_.string() + ": "; }

  // A statement that fails with `message` from now on, planted by a trigger.
  void make_fail(std::string_view trigger_timing, std::string_view message) const {
    sql("CREATE TRIGGER velmor_test_fail " + std::string(trigger_timing) +
        " BEGIN SELECT RAISE(ABORT, '" + std::string(message) + "'); END");
  }

  const TempDir dir_;
  const platform::ScopedExecutableFolderOverride folder_{dir_ / "exe"};
  const platform::ScopedClockOverride clock_{ClockReading{kTestNow, 0}};
  const std::filesystem::path deck_ = dir_ / "deck.velmor-deck";
  const std::filesystem::path db_ = dir_ / "deck.reviews.sqlite3";
  std::optional<platform::ScopedClockOverride> early_clock_;
  std::optional<AppState> state_;
};

// One refusal of an operation: how to provoke it and how its text starts.
struct RefusalCase {
  const char* what;
  std::function<void()> arrange;
  std::string expected;
};

}  // namespace velmor::testing
