/*
 * Checks two lookups behind the frame's menu: from a numeric item id to a command with its slot,
 * and from a recent-deck slot to the path to open. Both answer nullopt when there is nothing to
 * do, and the tests cover the gaps and edges as well as the hits.
 */
#include "ui/model/frame_commands_model.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace velmor {
namespace {

using C = FrameCommand;

TEST(MenuCommandTable, EveryIdFrom32000To32048) {
  const std::map<int, MenuCommand> commands = {
      {32001, {C::RestoreFromTray, 0}},
      {32002, {C::QuitFromTray, 0}},
      {32011, {C::RemoveCard, 0}},
      {32012, {C::MakeEligibleCardsReversible, 0}},
      {32013, {C::UndoLastBulkReversal, 0}},
      {32014, {C::ScrubReviewDatabase, 0}},
      {32015, {C::ReclaimDatabaseSpace, 0}},
      {32016, {C::DeckProperties, 0}},
      {32017, {C::EditDeckProperties, 0}},
      {32020, {C::OpenDeck, 0}},
      {32021, {C::Options, 0}},
      {32022, {C::LearningDashboard, 0}},
      {32023, {C::AddCard, 0}},
      {32024, {C::AddCardBatch, 0}},
      {32025, {C::EditCard, 0}},
      {32026, {C::UserGuide, 0}},
      {32027, {C::About, 0}},
      {32028, {C::ReportBug, 0}},
      {32029, {C::ProjectWiki, 0}},
      {32040, {C::OpenRecentDeck, 0}},
      {32041, {C::OpenRecentDeck, 1}},
      {32042, {C::OpenRecentDeck, 2}},
      {32043, {C::OpenRecentDeck, 3}},
      {32044, {C::OpenRecentDeck, 4}},
      {32045, {C::OpenRecentDeck, 5}},
      {32046, {C::OpenRecentDeck, 6}},
      {32047, {C::OpenRecentDeck, 7}},
  };
  // Walks the whole range rather than the map, so ids in the gaps, such as 32003 or 32030, must
  // give nullopt. For recent decks the slot is the distance from 32040: 32043 gives slot 3.
  for (int id = 32000; id <= 32048; ++id) {
    const auto found = commands.find(id);
    const std::optional<MenuCommand> expected =
        found == commands.end() ? std::nullopt : std::optional(found->second);
    EXPECT_EQ(MenuCommandTable::command_for_id(id), expected) << id;
  }
  for (const int id : {0, -1, 31999, 32056, 40000}) {
    EXPECT_EQ(MenuCommandTable::command_for_id(id), std::nullopt) << id;
  }
}

TEST(ChooseRecentDeck, TheShownDeckUnlessStaleOrOpen) {
  const std::vector<Path> shown = {"/decks/b.txt", "/decks/c.txt"};
  struct Case {
    std::size_t slot;
    Path open;
    std::optional<Path> expected;
  };
  // The slot indexes the shown list, and the result is dropped if it equals the open deck. With c
  // open, slot 1 is c and gives nothing, while slot 0 still gives b.
  const Case cases[] = {
      {0, "/decks/a.txt", Path("/decks/b.txt")}, {1, "/decks/a.txt", Path("/decks/c.txt")},
      {2, "/decks/a.txt", std::nullopt},  // past the items shown
      {1, "/decks/c.txt", std::nullopt},  // now the open deck
      {0, "/decks/c.txt", Path("/decks/b.txt")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_recent_deck(shown, c.slot, c.open).deck_to_open, c.expected)
        << c.slot << " " << c.open;
  }
  // With an empty list even slot 0 is past the end.
  EXPECT_EQ(choose_recent_deck({}, 0, "/decks/a.txt").deck_to_open, std::nullopt);
}

}  // namespace
}  // namespace velmor
