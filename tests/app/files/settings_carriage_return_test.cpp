/*
 * Loads a settings file with a carriage return inside a deck path, then saves over it. Each test
 * works on its own copy in a temporary folder, so saving leaves the fixture alone. The damaged
 * path alone must be lost, while the other values survive both loading and rewriting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/files/app_config.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

// A settings file edited by hand, whose deck path holds a carriage return inside its line.
Path copy_of_fixture(const TempDir& dir) {
  const Path settings = dir / "velmor.ini";
  // Without options, copy_file throws when the destination exists, so this can be called only once
  // per folder.
  fs::copy_file(
      fs::path(VELMOR_TEST_SOURCE_DIR) / "app/files/fixtures/carriage_return_in_paths.ini",
      settings);
  return settings;
}

TEST(SettingsWithACarriageReturn, ThePathIsDroppedAndTheRestIsKept) {
  const TempDir dir;
  const auto config = load_config(copy_of_fixture(dir));
  ASSERT_TRUE(config);
  // The damaged path reads as no open deck, and the load as a whole still succeeds.
  EXPECT_FALSE(config->last_open_deck);
  EXPECT_EQ(config->recent_decks, std::vector<Path>{"/home/ana/decks/nouns.velmor-deck"});
  EXPECT_EQ(config->settings.minimum_cards_per_session, 20u);
  EXPECT_EQ(config->settings.deck_backup_policy, DeckBackupPolicy::LastOnly);
  EXPECT_EQ(config->ready_card_filter, ReadyCardFilter::Due);
}

TEST(SettingsWithACarriageReturn, TheNextSaveWritesACleanFile) {
  const TempDir dir;
  const Path settings = copy_of_fixture(dir);
  // Remembering a deck also puts it first among the recent ones, so "nouns" moves to second place.
  ASSERT_TRUE(remember_open_deck(settings, "/home/ana/decks/verbs.velmor-deck"));
  // Comparing the whole file pins the order of sections and keys, and a carriage return left
  // anywhere would break the match.
  EXPECT_EQ(read_file(settings),
            "[settings]\n"
            "language=es\n"
            "minimum_cards_per_session=20\n"
            "deck_backup_policy=last-only\n"
            "review_db_backup_policy=on-session-start\n"
            "sound_notification_policy=never\n"
            "review_audio_policy=off\n"
            "calibration_recall_rule=lenient\n"
            "minimize_to_tray=true\n"
            "\n"
            "[state]\n"
            "last_open_deck=/home/ana/decks/verbs.velmor-deck\n"
            "recent_deck=/home/ana/decks/verbs.velmor-deck\n"
            "recent_deck=/home/ana/decks/nouns.velmor-deck\n"
            "ready_card_filter=due\n"
            "ready_card_sort=last-reviewed\n"
            "ready_card_sort_direction=descending\n");
  // A further save on top of the rewritten file must succeed too.
  EXPECT_TRUE(save_ready_list_state(settings, ReadyCardFilter::New, ReadyCardSort::PromptText,
                                    ReadyCardSortDirection::Ascending));
}

}  // namespace
}  // namespace velmor
