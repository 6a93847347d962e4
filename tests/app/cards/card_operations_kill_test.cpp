#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/card_operations_fixture.hpp"
#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/cards/deck_maintenance.hpp"
#include "app/folder_entries.hpp"
#include "support/killed_child.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::folder_entries;
using testing::kTestNow;
using testing::query_rows;
using testing::quiet_settings;
using testing::read_file;
using testing::write_file;

// Seeded, so that a failing round can be replayed; the seed is in every failure message.
constexpr std::uint32_t kSeed = 2525;
// Enough for each operation to be cut short several times; about 2 s, and 5 s under the
// sanitizers.
constexpr int kKills = 150;
constexpr std::size_t kFewestCards = 4;
constexpr std::size_t kMostCards = 14;

// What the deck file and the database should hold, replayed from the operations the child said
// it had done. Keys of removed cards keep their rows, as a removal leaves the history for the
// scrub; so do the switches of a reverse side whose reversal went.
struct Expected {
  std::vector<DeckCard> cards;
  DeckMetadata metadata;
  std::set<DatumKey> flagged;
  std::set<DatumKey> suspended;
  std::set<DatumKey> deferred;
  std::map<DatumKey, int> reversals;  // the reversed card's key: its bulk batch, 0 when manual
  int batches = 0;
  std::set<std::uint64_t> ids_given;  // every id a card of the deck ever had

  bool operator==(const Expected& other) const {
    return cards == other.cards && metadata == other.metadata && flagged == other.flagged &&
           suspended == other.suspended && deferred == other.deferred &&
           ranked(reversals) == ranked(other.reversals);
  }

  // The batches numbered 1, 2, ... in the order they were made: the database's own numbers skip
  // those of batches that reversed nothing or were undone.
  static std::map<DatumKey, int> ranked(const std::map<DatumKey, int>& reversals) {
    std::set<int> batches;
    for (const auto& [key, batch] : reversals)
      batches.insert(batch);
    std::map<DatumKey, int> ranks;
    for (const auto& [key, batch] : reversals)
      ranks[key] = batch == 0
                       ? 0
                       : static_cast<int>(std::distance(batches.begin(), batches.find(batch))) +
                             (batches.contains(0) ? 0 : 1);
    return ranks;
  }
};

std::string keys_text(const std::set<DatumKey>& keys) {
  std::string text;
  for (const DatumKey& key : keys)
    text += key + " ";
  return text;
}

std::ostream& operator<<(std::ostream& out, const Expected& expected) {
  out << "\n  cards:";
  for (const DeckCard& card : expected.cards)
    out << " " << card.id.value_or(0) << "=" << card.prompt << "/" << card.response
        << (card.non_reversible ? "(non-reversible)" : "");
  out << "\n  title: " << (expected.metadata.contains("title") ? expected.metadata.at("title") : "")
      << "\n  flagged: " << keys_text(expected.flagged)
      << "\n  suspended: " << keys_text(expected.suspended)
      << "\n  deferred: " << keys_text(expected.deferred) << "\n  reversals:";
  for (const auto& [key, batch] : expected.reversals)
    out << " " << key << "@" << batch;
  return out << "\n";
}

// One operation as the child reports it: its name, the key it acted on and its text.
struct Operation {
  std::string name;
  std::string key;
  std::string text;
};

// "name key text", each a word; "-" for a part the operation has not.
std::string operation_line(const Operation& operation) {
  return operation.name + " " + (operation.key.empty() ? "-" : operation.key) + " " +
         (operation.text.empty() ? "-" : operation.text) + "\n";
}

Operation parse_operation(const std::string& line) {
  std::istringstream words(line);
  Operation operation;
  words >> operation.name >> operation.key >> operation.text;
  for (std::string* part : {&operation.key, &operation.text}) {
    if (*part == "-")
      part->clear();
  }
  return operation;
}

DeckCard* card_with_key(Expected& expected, const DatumKey& key) {
  for (DeckCard& card : expected.cards) {
    if (datum_key_of(card) == key)
      return &card;
  }
  return nullptr;
}

void flip(std::set<DatumKey>& keys, const DatumKey& key) {
  if (!keys.erase(key))
    keys.insert(key);
}

std::vector<DatumKey> bulk_candidates(const Expected& expected) {
  std::vector<DatumKey> keys;
  for (const DeckCard& card : expected.cards) {
    if (!card.non_reversible && !expected.reversals.contains(datum_key_of(card)))
      keys.push_back(datum_key_of(card));
  }
  return keys;
}

// Applies one done operation. `result` is what it returned (the id of an added card, the
// number a bulk reversal reversed). A mismatch with what the operation's promise allows is a
// failure of the test.
void apply(Expected& expected, const Operation& operation, std::uint64_t result) {
  const DatumKey parent = strip_reverse_suffix(operation.key).value_or(operation.key);
  if (operation.name == "add") {
    EXPECT_FALSE(std::ranges::any_of(expected.cards,
                                     [&](const DeckCard& card) { return card.id == result; }))
        << "an added card took the id " << result << " of a card of the deck";
    const DatumKey key = format_card_key(result);
    for (const auto* keys : {&expected.flagged, &expected.suspended, &expected.deferred})
      EXPECT_FALSE(keys->contains(key) || keys->contains(format_reverse_key(key)))
          << "an added card took the id " << result << " whose rows are still stored";
    EXPECT_FALSE(expected.reversals.contains(key)) << "an added card inherited a reversal";
    expected.cards.push_back(DeckCard{result, operation.text, "R" + operation.text, false});
    expected.ids_given.insert(result);
  } else if (operation.name == "edit") {
    DeckCard* card = card_with_key(expected, operation.key);
    ASSERT_NE(card, nullptr) << operation.key;
    card->prompt = operation.text;
    card->response = "R" + operation.text;
  } else if (operation.name == "remove") {
    std::erase_if(expected.cards,
                  [&](const DeckCard& card) { return datum_key_of(card) == operation.key; });
  } else if (operation.name == "remove-reverse") {
    expected.reversals.erase(parent);
  } else if (operation.name == "reverse") {
    if (!expected.reversals.erase(parent))
      expected.reversals[parent] = 0;
  } else if (operation.name == "non-reversible") {
    DeckCard* card = card_with_key(expected, parent);
    ASSERT_NE(card, nullptr) << parent;
    card->non_reversible = !card->non_reversible;
    if (card->non_reversible)
      expected.reversals.erase(parent);
  } else if (operation.name == "bulk") {
    const std::vector<DatumKey> candidates = bulk_candidates(expected);
    EXPECT_EQ(candidates.size(), result) << "the bulk reversal reversed another number";
    if (!candidates.empty())
      ++expected.batches;
    for (const DatumKey& key : candidates)
      expected.reversals[key] = expected.batches;
  } else if (operation.name == "undo-bulk") {
    int newest = 0;
    for (const auto& [key, batch] : expected.reversals)
      newest = std::max(newest, batch);
    std::erase_if(expected.reversals, [&](const auto& entry) { return entry.second == newest; });
  } else if (operation.name == "flag") {
    flip(expected.flagged, operation.key);
  } else if (operation.name == "suspend") {
    flip(expected.suspended, operation.key);
  } else if (operation.name == "defer") {
    flip(expected.deferred, operation.key);
  } else if (operation.name == "properties") {
    expected.metadata = {{"title", operation.text}};
  } else {
    ADD_FAILURE() << "unknown operation " << operation.name;
  }
}

// What the child runs on the deck it opened: one operation its state allows, chosen at random,
// with the key it acts on selected.
class OperationRunner {
 public:
  OperationRunner(AppState& state, std::uint32_t seed)
      : state_(state), random_(seed), seed_word_(seed) {}

  // Chooses the next operation; its result is what `run` returned.
  Operation choose() {
    const DatumKeySet reversed = load_reversal_keys(state_).value_or(DatumKeySet{});
    std::vector<DatumKey> items;  // the keys of every study item of the deck
    for (const DeckCard& card : state_.cards) {
      items.push_back(datum_key_of(card));
      if (reversed.contains(items.back()))
        items.push_back(format_reverse_key(items.back()));
    }
    const auto any_card = [&] { return datum_key_of(state_.cards[pick(state_.cards.size())]); };
    const std::string text = "T" + std::to_string(seed_word_) + "n" + std::to_string(++counter_);
    std::vector<std::function<Operation()>> allowed;
    if (state_.cards.size() < kMostCards)
      allowed.push_back([&] { return Operation{"add", "", text}; });
    if (state_.cards.size() > kFewestCards)
      allowed.push_back([&] { return Operation{"remove", any_card(), ""}; });
    allowed.push_back([&] { return Operation{"edit", any_card(), text}; });
    std::vector<DatumKey> reverse_items;
    for (const DatumKey& key : items) {
      if (strip_reverse_suffix(key))
        reverse_items.push_back(key);
    }
    if (!reverse_items.empty())
      allowed.push_back([&] {
        return Operation{"remove-reverse", reverse_items[pick(reverse_items.size())], ""};
      });
    std::vector<DatumKey> reversible;  // reversed, so the switch takes it away, or may be
    for (const DeckCard& card : state_.cards) {
      if (!card.non_reversible)
        reversible.push_back(datum_key_of(card));
    }
    if (!reversible.empty())
      allowed.push_back([&] {
        return Operation{"reverse", reversible[pick(reversible.size())], ""};
      });
    allowed.push_back([&] { return Operation{"non-reversible", items[pick(items.size())], ""}; });
    allowed.push_back([&] { return Operation{"bulk", "", ""}; });
    if (count_last_bulk_reversal(state_).value_or(0) > 0)
      allowed.push_back([&] { return Operation{"undo-bulk", "", ""}; });
    for (const char* name : {"flag", "suspend", "defer"})
      allowed.push_back([&, name] { return Operation{name, items[pick(items.size())], ""}; });
    allowed.push_back([&] { return Operation{"properties", "", text}; });
    return allowed[pick(allowed.size())]();
  }

  std::expected<std::uint64_t, std::string> run(const Operation& operation) {
    if (!operation.key.empty())
      state_.selected_key = operation.key;
    const auto done =
        [](std::expected<void, std::string> result) -> std::expected<std::uint64_t, std::string> {
      if (!result)
        return std::unexpected(result.error());
      return 0;
    };
    const std::string& name = operation.name;
    if (name == "add") {
      if (auto added = add_card_to_deck(
              state_, DeckCard{std::nullopt, operation.text, "R" + operation.text, false});
          !added)
        return std::unexpected(added.error());
      return state_.cards.back().id.value_or(0);
    }
    if (name == "edit")
      return done(save_selected_card_edit(
          state_, DeckCard{std::nullopt, operation.text, "R" + operation.text, false}));
    if (name == "remove" || name == "remove-reverse")
      return done(remove_selected_card_from_deck(state_));
    if (name == "reverse")
      return done(flip_selected_card_reversal(state_));
    if (name == "non-reversible")
      return done(flip_selected_card_non_reversible(state_));
    if (name == "bulk")
      return make_eligible_cards_reversible(state_);
    if (name == "undo-bulk")
      return revert_last_bulk_reversal(state_);
    if (name == "flag")
      return done(flip_selected_card_flag(state_));
    if (name == "suspend")
      return done(flip_selected_card_suspension(state_));
    if (name == "defer")
      return done(flip_selected_card_deferral(state_));
    return done(save_deck_metadata(state_, {{"title", operation.text}}));
  }

 private:
  std::size_t pick(std::size_t count) { return random_() % count; }

  AppState& state_;
  std::mt19937 random_;
  std::uint32_t seed_word_;  // in every text, so that no two children write the same
  int counter_ = 0;
};

ino_t inode_of(const Path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Where a round's kill is aimed.
enum class Aim { Anywhere, AfterTheDeckReplace, AfterTheReplaceOfAMark, InsideTheCommit };

// The last whole line of a text; empty when it has none.
std::string last_line(const std::string& text) {
  if (text.empty())
    return {};
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

class CardOperationsKilled : public testing::AppStateTest {
 protected:
  CardOperationsKilled() : clock_at_test_now_(ClockReading{kTestNow, 0}) {
    expected_.cards = testing::numbered_cards(8);
    for (const DeckCard& card : expected_.cards)
      expected_.ids_given.insert(*card.id);
    write_file(deck(), *write_deck_text({}, DeckVersion::V2, expected_.cards));
  }

  Path reports() const { return dir_ / "program" / "done.txt"; }
  Path journal() const { return Path(database().native() + "-journal"); }
  // What the child reported; nothing when it was killed before it opened its report.
  std::string report_text() const { return fs::exists(reports()) ? read_file(reports()) : ""; }
  // Past the child's open, which writes the database (and may write the deck file) too.
  bool operations_begun() const {
    std::error_code error;
    return fs::file_size(reports(), error) > 0 && !error;
  }

  // The child: opens the deck and runs operations until it is killed (or `limit` of them). Before
  // each it reports the operation, after each its result, each line in one write.
  int run_operations(std::uint32_t seed, int limit) const {
    const int out = ::open(reports().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (out < 0)
      return 2;
    auto state = open_app_state(deck(), database(), Language::English, quiet_settings());
    if (!state)
      return 3;
    OperationRunner runner(*state, seed);
    const auto report = [&](const std::string& line) {
      return ::write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    for (int done = 0; done != limit; ++done) {
      const Operation operation = runner.choose();
      if (!report(operation_line(operation)))
        return 2;
      const auto result = runner.run(operation);
      if (!result) {
        report("failed " + result.error() + "\n");
        return 4;
      }
      if (!report("done " + std::to_string(*result) + "\n"))
        return 2;
    }
    return 0;
  }

  // Replays the child's report onto `expected_`; the operation under way at the kill, if any.
  std::optional<Operation> replay_report(const std::string& label) {
    std::istringstream lines(report_text());
    std::optional<Operation> under_way;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("failed ")) {
        ADD_FAILURE() << label << ": " << under_way.value_or(Operation{}).name << " " << line;
        return std::nullopt;
      }
      if (line.starts_with("done ")) {
        EXPECT_TRUE(under_way) << label;
        if (!under_way)
          return std::nullopt;
        apply(expected_, *under_way, std::stoull(line.substr(5)));
        ++done_[under_way->name];
        under_way.reset();
      } else {
        under_way = parse_operation(line);
      }
    }
    return under_way;
  }

  // Holds once the deck file was replaced by the operation under way, when `wanted` accepts its
  // report line: a kill soon after lands between the file replace and what follows it.
  std::function<bool()> replaced_by(std::function<bool(const std::string&)> wanted) const {
    return [this, wanted, line = std::string(), inode = ino_t{0}]() mutable {
      const std::string last = last_line(report_text());
      if (!wanted(last) || last.starts_with("done ")) {
        line.clear();
        return false;
      }
      if (last != line) {
        line = last;
        inode = inode_of(deck());
        return false;
      }
      return inode_of(deck()) != inode;
    };
  }

  testing::ChildEnd kill_child(Aim aim, const std::function<int()>& run, std::mt19937& random,
                               std::chrono::microseconds whole_run,
                               std::chrono::microseconds one_operation) const {
    const auto within = [&](std::chrono::microseconds span) {
      return std::chrono::microseconds(random() % (span.count() + 1));
    };
    switch (aim) {
      case Aim::Anywhere:
        return testing::run_child_and_kill(run, within(whole_run / 2));
      case Aim::AfterTheDeckReplace:
        return testing::run_child_and_kill_after(
            run, replaced_by([](const std::string& line) { return !line.empty(); }),
            within(one_operation / 16));
      case Aim::AfterTheReplaceOfAMark:
        return testing::run_child_and_kill_after(run, replaced_by([](const std::string& line) {
                                                   return line.starts_with("non-reversible ");
                                                 }),
                                                 within(one_operation / 16));
      case Aim::InsideTheCommit:
        break;
    }
    return testing::run_child_and_kill_after(
        run, [this] { return operations_begun() && fs::exists(journal()); },
        within(one_operation / 8));
  }

  // Whether a kill left a mark non-reversible half done: the file marks the card, and the database
  // still holds its reversal (read only when no transaction was cut short, whose journal the
  // open is to roll back).
  bool mark_left_half_done(const std::optional<Operation>& under_way) const {
    if (!under_way || under_way->name != "non-reversible" || fs::exists(journal()))
      return false;
    const DatumKey parent = strip_reverse_suffix(under_way->key).value_or(under_way->key);
    const auto parsed = parse_deck_text(read_file(deck()));
    const bool marked = parsed && std::ranges::any_of(parsed->cards, [&](const DeckCard& card) {
                          return datum_key_of(card) == parent && card.non_reversible;
                        });
    return marked && !query_rows(database(),
                                 "SELECT 1 FROM card_reversals WHERE datum_key = '" + parent + "'")
                          .empty();
  }

  // What the reopened deck holds, read through the state as the window would.
  Expected what_is_there(const AppState& state) const {
    Expected there;
    there.cards = state.cards;
    there.metadata = state.metadata;
    const auto as_set = [](const std::expected<DatumKeySet, std::string>& keys) {
      EXPECT_TRUE(keys) << keys.error();
      return keys ? std::set<DatumKey>(keys->begin(), keys->end()) : std::set<DatumKey>{};
    };
    there.flagged = as_set(load_flagged_keys(state));
    there.suspended = as_set(load_suspended_keys(state));
    there.deferred = as_set(load_deferred_keys(state, kTestNow));
    for (const std::string& row : query_rows(
             database(), "SELECT datum_key, coalesce(bulk_batch_id, 0) FROM card_reversals")) {
      const std::size_t bar = row.find('|');
      there.reversals[row.substr(0, bar)] = std::stoi(row.substr(bar + 1));
    }
    return there;
  }

  // Every card has an id of its own, no card the file marks non-reversible has a reversal, and
  // every key stored in the switches, schedules and reversals is a side of a card the deck has or
  // had.
  void expect_file_and_database_agree(const std::string& label) const {
    const auto parsed = parse_deck_text(read_file(deck()));
    ASSERT_TRUE(parsed) << label << ": the deck file does not parse";
    const auto reversed = query_rows(database(), "SELECT datum_key FROM card_reversals");
    std::set<std::uint64_t> ids;
    for (const DeckCard& card : parsed->cards) {
      ASSERT_TRUE(card.id) << label << ": " << card.prompt << " has no id";
      EXPECT_TRUE(ids.insert(*card.id).second) << label << ": id " << *card.id << " twice";
      EXPECT_FALSE(card.non_reversible &&
                   std::ranges::find(reversed, datum_key_of(card)) != reversed.end())
          << label << ": " << datum_key_of(card) << " is marked non-reversible and reversed";
    }
    std::set<DatumKey> sides;
    for (const std::uint64_t id : expected_.ids_given) {
      sides.insert(format_card_key(id));
      sides.insert(format_reverse_key(format_card_key(id)));
    }
    for (const char* table : {"card_states", "card_schedules", "card_reversals"}) {
      for (const std::string& key :
           query_rows(database(), "SELECT DISTINCT datum_key FROM " + std::string(table)))
        EXPECT_TRUE(sides.contains(key))
            << label << ": " << table << " holds " << key << ", which belongs to no card";
    }
  }

  // The next operations succeed on the reopened deck, the first writing the deck file: no stale
  // lock, refused write or temporary file is left.
  void expect_next_operations(AppState& state, int round) {
    const std::string title = "reopened" + std::to_string(round);
    ASSERT_TRUE(save_deck_metadata(state, {{"title", title}}));
    apply(expected_, Operation{"properties", "", title}, 0);
    state.selected_key = datum_key_of(state.cards.front());
    ASSERT_TRUE(flip_selected_card_flag(state));
    apply(expected_, Operation{"flag", *state.selected_key, ""}, 0);
    const std::vector<std::string> left = folder_entries(dir_.path());
    const std::vector<std::string> files{"deck.reviews.sqlite3", "deck.velmor-deck", "program"};
    EXPECT_EQ(left, files) << "round " << round << ": something was left beside the deck";
  }

  Expected expected_;
  std::map<std::string, int> done_;  // how often each operation was reported done

 private:
  platform::ScopedClockOverride clock_at_test_now_;
};

// Kill -9 at random instants of a run of card and deck operations: a quarter of the rounds
// anywhere, a quarter shortly after an operation replaced the deck file, a quarter shortly after
// marking a card non-reversible replaced it (before its reversal is deleted), a quarter while the
// database holds a write transaction. After each kill the deck opens and holds every operation
// the child said it had done. Of the one under way, the design allows only all or nothing: the
// deck file is replaced atomically and each database change is one transaction. The one change
// that spans both, marking non-reversible, writes the file first, so a kill may leave the card
// marked with its reversal still stored; that half is allowed because the open deletes the
// reversal of every card the file marks, and after the reopen the mark is whole.
TEST_F(CardOperationsKilled, EveryReportedOperationHoldsAndTheOneUnderWayIsAllOrNothing) {
  const auto probe = [&] { return run_operations(kSeed, 40); };
  const auto duration = testing::time_in_child(probe);
  {
    auto state = open(quiet_settings());
    ASSERT_TRUE(state) << state.error();
    ASSERT_FALSE(replay_report("the untouched run").has_value());
    EXPECT_EQ(what_is_there(*state), expected_) << "the untouched run";
  }
  const auto one_operation = duration / 40;

  std::mt19937 random(kSeed);
  int killed = 0;
  int marks_half_done = 0;
  for (int round = 0; killed < kKills && round < 2 * kKills; ++round) {
    const std::string label = "seed " + std::to_string(kSeed) + " round " + std::to_string(round);
    const std::uint32_t child_seed = kSeed + 1 + static_cast<std::uint32_t>(round);
    const auto run = [&] { return run_operations(child_seed, -1); };
    // A child killed before it opened its report must not leave the last round's to replay.
    fs::remove(reports());
    const testing::ChildEnd end =
        kill_child(static_cast<Aim>(round % 4), run, random, duration, one_operation);
    ASSERT_TRUE(end.killed) << label << ": the child ended with " << end.exit_code << "\n"
                            << report_text();
    ++killed;
    const std::optional<Operation> under_way = replay_report(label);
    ASSERT_FALSE(::testing::Test::HasFailure()) << label;
    const Expected before = expected_;
    Expected after = expected_;
    marks_half_done += mark_left_half_done(under_way) ? 1 : 0;
    if (under_way) {
      std::uint64_t result = 0;
      if (under_way->name == "add") {
        // Its id is in the file when the add got that far; when it is not, after is before.
        const auto parsed = parse_deck_text(read_file(deck()));
        ASSERT_TRUE(parsed) << label << ": the deck file does not parse";
        for (const DeckCard& card : parsed->cards)
          result = card.prompt == under_way->text ? card.id.value_or(0) : result;
      } else if (under_way->name == "bulk") {
        result = bulk_candidates(after).size();
      }
      if (under_way->name != "add" || result != 0)
        apply(after, *under_way, result);
    }
    {
      auto state = open(quiet_settings());
      ASSERT_TRUE(state) << label << ": " << state.error();
      const Expected there = what_is_there(*state);
      if (there == after) {
        expected_ = after;
      } else {
        ASSERT_EQ(there, before) << label << ": killed in " << (under_way ? under_way->name : "-")
                                 << "; neither before nor after it:" << after;
      }
      expect_file_and_database_agree(label);
      expect_next_operations(*state, round);
    }
    if (::testing::Test::HasFailure())
      return;
  }
  EXPECT_GE(killed, kKills);
  EXPECT_GE(marks_half_done, kKills / 20)
      << "no kill landed between a mark's file write and its deletion";
  for (const char* name : {"add", "edit", "remove", "remove-reverse", "reverse", "non-reversible",
                           "bulk", "undo-bulk", "flag", "suspend", "defer", "properties"})
    EXPECT_GE(done_[name], 3) << name << " was reached too rarely";
}

}  // namespace
}  // namespace velmor
