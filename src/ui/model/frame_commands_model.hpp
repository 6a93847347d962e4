// The frame's commands without the toolkit: the fixed menu command ids and the command each
// stands for, and which deck a Recent Decks item opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/path_text.hpp"

namespace velmor {

enum class FrameCommand : std::uint8_t {
  OpenDeck = 0,
  Options = 1,
  DeckProperties = 2,
  EditDeckProperties = 3,
  LearningDashboard = 4,
  AddCard = 5,
  AddCardBatch = 6,
  EditCard = 7,
  UserGuide = 8,
  About = 9,
  ReportBug = 10,
  ProjectWiki = 11,
  RemoveCard = 12,
  MakeEligibleCardsReversible = 13,
  UndoLastBulkReversal = 14,
  ScrubReviewDatabase = 15,
  ReclaimDatabaseSpace = 16,
  OpenRecentDeck = 17,
  RestoreFromTray = 18,
  QuitFromTray = 19,
};

// A command with the Recent Decks slot (0-7) it carries; the slot is 0 for the others.
struct MenuCommand {
  FrameCommand command = FrameCommand::OpenDeck;
  std::uint8_t slot = 0;

  bool operator==(const MenuCommand&) const = default;
};

// The posted ids: 32001-32029 where the id's bit is set in the mask, and the eight Recent Decks
// ids from 32040.
struct MenuCommandTable {
  static constexpr int kFirstId = 32001;
  static constexpr int kLastId = 32029;
  static constexpr std::uint32_t kValidMask = 0x1ff9fc03;
  static constexpr int kFirstRecentDeckId = 32040;
  static constexpr std::size_t kRecentDeckSlots = 8;

  // None for an id that is not a command, which the handler passes on.
  static std::optional<MenuCommand> command_for_id(int id);
};

// What a Recent Decks item does: open the path its label showed, or only rebuild the menu when
// the item no longer stands for a deck other than the open one.
struct RecentDeckChoice {
  std::optional<Path> deck_to_open;
};
RecentDeckChoice choose_recent_deck(std::span<const Path> shown_decks, std::size_t slot,
                                    const Path& open_deck);

}  // namespace velmor
