#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/state/app_state.hpp"
#include "store/store.hpp"
#include "support/killed_child.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::AppStateTest;
using testing::kDay;
using testing::kNow;
using testing::query_rows;
using testing::read_file;
using testing::run_sql;
using testing::write_file;

// Seeded, so that a failing round can be replayed; the seed is in every failure message.
constexpr std::uint32_t kSeed = 2511;
constexpr std::size_t kCards = 40;
constexpr int kKills = 200;

// Every row of every keyed table, gathered by datum key: what a card side has stored.
using StoredByKey = std::map<std::string, std::string>;

StoredByKey stored_by_key(const Path& database) {
  StoredByKey stored;
  const std::pair<const char*, const char*> tables[] = {
      {"events",
       "SELECT datum_key, count(*), sum(reviewed_at_unix_seconds) FROM review_events "
       "GROUP BY datum_key"},
      {"schedule", "SELECT datum_key, due_at_unix_seconds, repetitions FROM card_schedules"},
      {"state", "SELECT datum_key, state_type FROM card_states ORDER BY 1, 2"},
      {"reversal", "SELECT datum_key, created_by, bulk_batch_id FROM card_reversals"},
      {"pass item",
       "SELECT e.datum_key, i.pass_id, i.position FROM review_pass_items AS i JOIN "
       "review_events AS e ON e.id = i.review_event_id ORDER BY 1, 2, 3"},
  };
  for (const auto& [table, query] : tables) {
    for (const std::string& row : query_rows(database, query)) {
      const std::size_t bar = row.find('|');
      stored[row.substr(0, bar)] += std::string(table) + row.substr(bar) + "; ";
    }
  }
  return stored;
}

// What a card has stored under its key and its reverse side's key.
std::string card_history(const StoredByKey& stored, const DatumKey& key) {
  const auto side = [&](const DatumKey& k) {
    const auto found = stored.find(k);
    return found == stored.end() ? std::string("nothing") : found->second;
  };
  return side(key) + "/ reverse: " + side(format_reverse_key(key));
}

// A deck of cards, four in five without an id, each with its history under its key: answers
// (and so schedules) on the front and, for a reversed card, on the back, reversals made one by
// one and in a batch, a pass over some of the answers, flags and suspensions, and one legacy
// exclusion of a card without id. The repair gives ids, moves all of it, marks
// the excluded card, rewrites the file and drops the legacy table.
class RepairKilled : public AppStateTest {
 protected:
  RepairKilled() {
    fs::create_directories(original_folder());
    for (std::size_t i = 0; i < kCards; ++i) {
      std::optional<std::uint64_t> id;
      if (i % 5 == 0)
        id = i + 1;
      cards_.push_back(
          DeckCard{id, "question " + std::to_string(i), "answer " + std::to_string(i), false});
    }
    write_file(original_deck(), *write_deck_text({}, DeckVersion::V2, cards_));
    plant_histories();
    original_ = stored_by_key(original_database());
    for (const DeckCard& card : cards_)
      expected_.push_back(card_history(original_, datum_key_of(card)));
  }

  Path original_folder() const { return dir_ / "original"; }
  Path original_deck() const { return original_folder() / "deck.velmor-deck"; }
  Path original_database() const { return original_folder() / "deck.reviews.sqlite3"; }

  // The deck and its database as they were before any repair; whatever a killed open left beside
  // them (a journal, a temporary deck file) goes.
  void restore_original() const {
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.is_regular_file())
        fs::remove(entry.path());
    }
    fs::copy_file(original_deck(), deck());
    fs::copy_file(original_database(), database());
  }

  int open_in_child() const {
    EffectiveSettings settings;
    settings.deck_backup_policy = DeckBackupPolicy::None;
    return open_app_state(deck(), database(), Language::English, settings) ? 0 : 1;
  }

  // After the open that follows the kill: the file's cards are the deck's, each with an id, the
  // excluded one marked; every card's history is under its id; no stored key is left without a
  // card; the legacy table is gone.
  void expect_repaired(const std::string& label) const {
    const auto parsed = parse_deck_text(read_file(deck()));
    ASSERT_TRUE(parsed) << label;
    ASSERT_EQ(parsed->cards.size(), kCards) << label;
    const StoredByKey stored = stored_by_key(database());
    std::set<std::string> card_keys;
    for (std::size_t i = 0; i < kCards; ++i) {
      const DeckCard& card = parsed->cards[i];
      ASSERT_TRUE(card.id) << label << ": card " << i << " has no id";
      EXPECT_EQ(card.prompt, cards_[i].prompt) << label;
      EXPECT_EQ(card.non_reversible, i == kExcluded) << label << ": card " << i;
      const DatumKey key = datum_key_of(card);
      EXPECT_EQ(card_history(stored, key), expected_[i]) << label << ": card " << i;
      card_keys.insert(key);
      card_keys.insert(format_reverse_key(key));
    }
    for (const auto& [key, rows] : stored)
      EXPECT_TRUE(card_keys.contains(key)) << label << ": " << key << " belongs to no card";
    EXPECT_TRUE(query_rows(database(),
                           "SELECT name FROM sqlite_master WHERE name = "
                           "'legacy_card_reversal_exclusions'")
                    .empty())
        << label;
  }

  // Where a kill left the two halves of the repair, read before the next open.
  enum class Left { BeforeTheReplace, BetweenTheReplaceAndTheCommit, AfterTheCommit, Torn };

  Left what_was_left() const {
    const auto parsed = parse_deck_text(read_file(deck()));
    EXPECT_TRUE(parsed);
    const bool file_has_ids =
        parsed && std::ranges::all_of(parsed->cards,
                                      [](const DeckCard& card) { return card.id.has_value(); });
    const auto content_keys = query_rows(
        database(), "SELECT count(*) FROM review_events WHERE datum_key LIKE 'fnv1a64:%'");
    const bool history_moved = content_keys == std::vector<std::string>{"0"};
    if (!file_has_ids)
      return history_moved ? Left::Torn : Left::BeforeTheReplace;
    return history_moved ? Left::AfterTheCommit : Left::BetweenTheReplaceAndTheCommit;
  }

  static constexpr std::size_t kExcluded = 2;
  std::vector<DeckCard> cards_;
  StoredByKey original_;
  std::vector<std::string> expected_;  // each card's history before the repair

 private:
  void plant_histories() const {
    auto store = open_review_store(original_database());
    ASSERT_TRUE(store) << display_text(store.error());
    ReviewPassRecord pass;
    std::vector<DatumKey> bulk_reversed;
    for (std::size_t i = 0; i < kCards; ++i) {
      const DatumKey key = datum_key_of(cards_[i]);
      const auto when = [&](std::size_t answer) {
        return kNow - static_cast<std::int64_t>(answer + 1) * kDay - static_cast<std::int64_t>(i);
      };
      for (std::size_t answer = 0; answer <= i % 3; ++answer) {
        const auto recorded =
            record_review(*store, key, static_cast<RecallFeedback>(1 + (i + answer) % 4),
                          PromptGuess::NoGuess, when(answer));
        ASSERT_TRUE(recorded);
        if (answer == 0 && i % 2 == 0)
          pass.items.push_back(PassItem{recorded->id, pass.items.size() + 1, false});
      }
      if (i % 4 == 3)
        bulk_reversed.push_back(key);
      if (i % 4 == 1) {
        ASSERT_TRUE(set_manual_reversal(*store, key, true));
        ASSERT_TRUE(record_review(*store, format_reverse_key(key), RecallFeedback::Hard,
                                  PromptGuess::NoGuess, when(0)));
      }
      if (i % 7 == 3) {
        ASSERT_TRUE(set_card_flag(*store, key, true));
      }
      if (i % 11 == 4) {
        ASSERT_TRUE(set_card_suspended(*store, format_reverse_key(key), true));
      }
    }
    ASSERT_TRUE(insert_bulk_reversal_batch(*store, bulk_reversed));
    pass.started_at = kNow - kDay;
    pass.finished_at = kNow - kDay + 600;
    pass.initial_questions = pass.total_questions = pass.unique_cards_reviewed =
        static_cast<std::int64_t>(pass.items.size());
    ASSERT_TRUE(record_review_pass(*store, pass));
    run_sql(original_database(),
            "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);"
            "INSERT INTO legacy_card_reversal_exclusions VALUES ('" +
                datum_key_of(cards_[kExcluded]) + "');");
  }
};

ino_t inode_of(const Path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Kill -9 at random instants of the open that repairs: half the rounds anywhere in the whole open,
// half shortly after the deck file was replaced, while the database commits. The next open must
// finish the repair from whatever half was left.
TEST_F(RepairKilled, TheNextOpenFinishesTheRepairFromEitherHalf) {
  std::mt19937 random(kSeed);
  const auto open_deck = [&] { return open_in_child(); };
  restore_original();
  const auto duration = testing::time_in_child(open_deck);
  expect_repaired("the repair left to end");

  int killed = 0;
  std::map<Left, int> left;
  for (int round = 0; killed < kKills && round < 2 * kKills; ++round) {
    const std::string label = "seed " + std::to_string(kSeed) + " round " + std::to_string(round);
    restore_original();
    testing::ChildEnd end;
    if (round % 2 == 0) {
      const auto pause = std::chrono::microseconds(random() % (duration.count() + 1));
      end = testing::run_child_and_kill(open_deck, pause);
    } else {
      const ino_t before = inode_of(deck());
      const auto replaced = [&] { return inode_of(deck()) != before; };
      const auto pause = std::chrono::microseconds(random() % (duration.count() / 4 + 1));
      end = testing::run_child_and_kill_after(open_deck, replaced, pause);
    }
    ASSERT_TRUE(end.killed || end.exit_code == 0) << label << ": the open failed";
    killed += end.killed ? 1 : 0;
    const Left state = what_was_left();
    ASSERT_NE(state, Left::Torn) << label << ": history moved to ids the file does not hold";
    ++left[state];
    {
      const auto reopened = open();
      ASSERT_TRUE(reopened) << label << ": " << reopened.error();
    }
    expect_repaired(label);
    if (::testing::Test::HasFailure())
      return;
  }
  EXPECT_GE(killed, kKills);
  EXPECT_GE(left[Left::BeforeTheReplace], 10) << "too few kills landed before the file replace";
  EXPECT_GE(left[Left::BetweenTheReplaceAndTheCommit], 10)
      << "too few kills landed between the file replace and the commit";
}

}  // namespace
}  // namespace velmor
