// A deck file that another program changes while the state holds its cards: every operation that
// would rewrite the file is refused and keeps the other program's bytes, the operations that only
// write the review database go on, and the state's own writes never refuse the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/cards/deck_maintenance.hpp"

namespace velmor {
namespace {

using testing::numbered_card;
using testing::numbered_cards;
using testing::read_file;
using testing::write_file;
using Operation = std::function<std::expected<void, std::string>(AppState&)>;

template <typename Result>
std::expected<void, std::string> as_void(Result result) {
  if (!result) {
    return std::unexpected(result.error());
  }
  return {};
}

class DeckFileChangesTest : public testing::CardOperationsTest {
 protected:
  // The other program's deck: the first card's response edited, the same length as before.
  std::string edited_text() const {
    std::vector<DeckCard> cards = numbered_cards(3);
    cards[0].response = "Z1";
    return write_deck_text({}, DeckVersion::V2, cards).value();
  }

  // The other program's ways of saving, each public so that a table of cases can name it.
 public:
  // Saved as most editors save: a new file renamed over the deck.
  void edit_by_rename() const {
    const std::filesystem::path temp = deck_.native() + ".editor";
    write_file(temp, edited_text());
    std::filesystem::rename(temp, deck_);
  }

  // Written in place, with the same length and the modification time put back: only the bytes
  // tell this file from the one the state read.
  void edit_in_place_keeping_the_stamp() const {
    const auto modified = std::filesystem::last_write_time(deck_);
    write_file(deck_, edited_text());
    std::filesystem::last_write_time(deck_, modified);
  }

  // A card appended in place.
  void edit_by_appending() const { write_file(deck_, deck_bytes() + "Q9\n---\nA9\n=9=\n"); }

 protected:
  std::string refusal() const {
    return "The deck file " + deck_.native() +
           " was changed by another program after Velmor read it.\n\nThe requested change was "
           "not saved, so that the other program's changes are kept. Reopen the deck to go on "
           "with the file as it is now.";
  }
};

// Each operation that rewrites the deck file, with what it needs to reach its write.
struct RewriteCase {
  const char* what;
  std::function<void(testing::CardOperationsTest&, AppState&)> arrange;
  Operation operation;
};

TEST_F(DeckFileChangesTest, EveryRewriteIsRefusedAndTheOtherProgramsBytesAreKept) {
  const auto none = [](testing::CardOperationsTest&, AppState&) {};
  const RewriteCase cases[] = {
      {"add", none, [](AppState& s) { return add_card_to_deck(s, numbered_card(0)); }},
      {"edit", none,
       [](AppState& s) {
         return save_selected_card_edit(s, DeckCard{std::nullopt, "P", "R"});
       }},
      {"edit in a pass",
       [](testing::CardOperationsTest&, AppState& s) {
         auto pass = std::make_unique<ReviewPass>();
         pass->queue = {2};
         pass->phase = 3;
         s.session = std::move(pass);
       },
       [](AppState& s) {
         return save_edited_card(s, DeckCard{std::nullopt, "P", "R"});
       }},
      {"remove", none, remove_selected_card_from_deck},
      {"mark non-reversible",
       [](testing::CardOperationsTest&, AppState& s) { s.selected_key = "card:1"; },
       flip_selected_card_non_reversible},
      {"clear the non-reversible mark",
       [](testing::CardOperationsTest&, AppState& s) { s.cards[1].non_reversible = true; },
       flip_selected_card_non_reversible},
      {"deck properties", none,
       [](AppState& s) {
         return save_deck_metadata(s, DeckMetadata{{"title", "T"}});
       }},
  };
  for (const RewriteCase& c : cases) {
    reset_files();
    open_three();
    c.arrange(*this, state());
    edit_by_rename();
    expect_refusal(c.operation, refusal(), c.what);
    EXPECT_EQ(deck_bytes(), edited_text()) << c.what;
  }
}

TEST_F(DeckFileChangesTest, EachKindOfOutsideEditIsSeen) {
  const struct {
    const char* what;
    void (DeckFileChangesTest::*edit)() const;
  } cases[] = {
      {"a new file renamed over the deck", &DeckFileChangesTest::edit_by_rename},
      {"the same length and time stamp", &DeckFileChangesTest::edit_in_place_keeping_the_stamp},
      {"a card appended", &DeckFileChangesTest::edit_by_appending},
  };
  for (const auto& c : cases) {
    reset_files();
    open_three();
    (this->*c.edit)();
    const std::string edited = deck_bytes();
    expect_refusal([](AppState& s) { return add_card_to_deck(s, numbered_card(0)); }, refusal(),
                   c.what);
    EXPECT_EQ(deck_bytes(), edited) << c.what;
  }
}

// The review database is keyed by card ids, not by the file: its changes lose nothing of the
// other program's edit, so they go on and leave the file alone.
TEST_F(DeckFileChangesTest, OperationsThatOnlyWriteTheDatabaseGoOnAndLeaveTheFile) {
  const struct {
    const char* what;
    Operation operation;
  } cases[] = {
      {"flag", flip_selected_card_flag},
      {"suspension", flip_selected_card_suspension},
      {"deferral", flip_selected_card_deferral},
      {"reversal", flip_selected_card_reversal},
      {"bulk reversal", [](AppState& s) { return as_void(make_eligible_cards_reversible(s)); }},
      {"remove a reverse side",
       [](AppState& s) {
         s.selected_key = "card:1:reverse";
         return remove_selected_card_from_deck(s);
       }},
  };
  for (const auto& c : cases) {
    reset_files();
    open_three();
    edit_by_rename();
    const auto done = c.operation(state());
    ASSERT_TRUE(done.has_value()) << c.what << ": " << done.error();
    EXPECT_EQ(deck_bytes(), edited_text()) << c.what;
  }
}

TEST_F(DeckFileChangesTest, TheStatesOwnWritesNeverRefuseTheNext) {
  // A deck without ids: the open rewrites the file with them.
  write_file(deck_, "Q1\n---\nA1\n===\nQ2\n---\nA2\n===\nQ3\n---\nA3\n===\n");
  auto opened = open_app_state(deck_, db_, Language::English, testing::quiet_settings());
  ASSERT_TRUE(opened.has_value()) << opened.error();
  state_.emplace(std::move(*opened));
  state().selected_key = "card:2";
  const Operation steps[] = {
      [](AppState& s) { return add_card_to_deck(s, numbered_card(0)); },
      [](AppState& s) {
        return save_selected_card_edit(s, DeckCard{std::nullopt, "P", "R"});
      },
      flip_selected_card_non_reversible,
      flip_selected_card_non_reversible,
      [](AppState& s) {
        return save_deck_metadata(s, DeckMetadata{{"title", "T"}});
      },
      remove_selected_card_from_deck,
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto done = steps[i](state());
    ASSERT_TRUE(done.has_value()) << "step " << i << ": " << done.error();
  }
  EXPECT_EQ(deck_cards().size(), 3u);

  // Marking fails after the file was written and puts the old file back: the state knows that
  // file too.
  state().selected_key = "card:1";
  make_fail("BEFORE DELETE ON card_reversals", "no deletions");
  sql("INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL)");
  const std::string before = deck_bytes();
  ASSERT_FALSE(flip_selected_card_non_reversible(state()).has_value());
  EXPECT_EQ(deck_bytes(), before);
  ASSERT_TRUE(add_card_to_deck(state(), numbered_card(0)).has_value());
}

// A file touched, or copied back as it was, holds nothing of another program's: it may be
// rewritten. Its stamp is then taken as the file's.
TEST_F(DeckFileChangesTest, AFileWithTheRecordedBytesUnderANewStampIsNoChange) {
  open_three();
  const std::string bytes = deck_bytes();
  const std::filesystem::path copy = deck_.native() + ".copy";
  write_file(copy, bytes);
  std::filesystem::rename(copy, deck_);
  std::filesystem::last_write_time(deck_,
                                   std::filesystem::last_write_time(deck_) - std::chrono::hours(1));
  ASSERT_TRUE(add_card_to_deck(state(), numbered_card(0)).has_value());
  EXPECT_EQ(deck_cards().size(), 4u);
}

// A deck written long ago: its stamp alone tells a later edit.
TEST_F(DeckFileChangesTest, AnOldFileIsJudgedByItsStamp) {
  write_file(deck_, write_deck_text({}, DeckVersion::V2, numbered_cards(3)).value());
  std::filesystem::last_write_time(deck_,
                                   std::filesystem::last_write_time(deck_) - std::chrono::hours(1));
  auto opened = open_app_state(deck_, db_, Language::English, testing::quiet_settings());
  ASSERT_TRUE(opened.has_value()) << opened.error();
  state_.emplace(std::move(*opened));
  EXPECT_FALSE(state().deck_file.compare_bytes);
  edit_by_appending();
  const std::string edited = deck_bytes();
  expect_refusal([](AppState& s) { return add_card_to_deck(s, numbered_card(0)); }, refusal(),
                 "appended");
  EXPECT_EQ(deck_bytes(), edited);
}

}  // namespace
}  // namespace velmor
