/*
 * Checks which deck opens at start-up and what that leaves on disk. The start-up tests lay out a
 * program folder under dir_, with or without a settings file naming the last open deck, then call
 * open_startup_deck and compare the state or the exact error text. A stored deck that exists is
 * tried first; with none stored, or a stored one gone, the default deck is created and opened. The
 * last tests cover creating a deck at a chosen path and choosing between a configured path and a
 * default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_state_fixture.hpp"
#include "app/files/app_config.hpp"
#include "app/state/app_state.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::AppStateTest;
using testing::read_file;
using testing::write_file;

// The exact bytes of a freshly created deck: a version line and a separator, with no cards. Tests
// compare whole files with it, so a change to what creation writes must be matched here.
constexpr std::string_view kNewDeck = "deck_version=2\n:::\n";

class StartupDeckTest : public AppStateTest {
 public:
  Path program() const { return dir_ / "program"; }
  Path default_deck() const { return program() / "decks" / "deck.velmor-deck"; }
  Path settings_file() const { return program() / "velmor.ini"; }

  // Replaces the whole settings file. The list_view text lands in the same [state] section right
  // after the deck line, so it must be complete key=value lines, each with its own newline.
  void write_settings(const Path& last_open, std::string_view list_view = "") const {
    write_file(settings_file(),
               "[state]\nlast_open_deck=" + last_open.native() + "\n" + std::string(list_view));
  }
};

TEST_F(StartupDeckTest, AFirstStartCreatesAndOpensTheDefaultDeck) {
  const auto state = open_startup_deck(Language::English, {});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(read_file(default_deck()), kNewDeck);
  EXPECT_TRUE(fs::exists(program() / "decks" / "deck.reviews.sqlite3"));
  EXPECT_TRUE(state->cards.empty());
  EXPECT_FALSE(state->selected_key);
  // Opening a deck at start-up does not by itself write settings, even on a first start.
  EXPECT_FALSE(fs::exists(settings_file()));
}

TEST_F(StartupDeckTest, TheLastOpenDeckOpensWithTheSettingsFilesListView) {
  // Card 1 has the prompt "b" and card 2 the prompt "a", so file order and prompt order differ.
  // Sorted ascending by prompt text, the rows become indexes 1, 0 and the selection lands on
  // card:2, the first visible row. In file order the rows would be 0, 1.
  write_deck("deck_version=2\n:::\nb\n---\n1\n=1=\na\n---\n2\n=2=\n");
  write_settings(deck(),
                 "ready_card_sort=prompt-text\nready_card_sort_direction=ascending\n"
                 "ready_card_filter=new\n");
  const std::string settings_before = read_file(settings_file());
  const auto state = open_startup_deck(Language::English, {});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->deck_path, deck());
  EXPECT_EQ(state->ready_card_filter, ReadyCardFilter::New);
  EXPECT_EQ(state->ready_card_sort, ReadyCardSort::PromptText);
  EXPECT_EQ(*state->visible_rows.read(), (ReadyRows{1, 0}));
  EXPECT_EQ(state->selected_key, std::optional<DatumKey>("card:2"));
  // The default deck is created only as a fallback, so opening the stored deck must leave no trace
  // of it.
  EXPECT_FALSE(fs::exists(default_deck()));
  EXPECT_EQ(read_file(settings_file()), settings_before);
}

TEST_F(StartupDeckTest, AGoneLastOpenDeckFallsBackToTheDefaultAndLeavesTheSettings) {
  write_settings(dir_ / "gone.velmor-deck");
  const std::string settings_before = read_file(settings_file());
  const auto state = open_startup_deck(Language::English, {});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->deck_path, default_deck());
  EXPECT_EQ(read_file(settings_file()), settings_before);
}

// A relative stored path names a file from the working folder, never beside the executable.
TEST_F(StartupDeckTest, AStoredRelativePathIsNotResolvedBesideTheExecutable) {
  const std::string name = "only-beside-the-program.velmor-deck";
  // The case means something only if the working folder has no file of this name; otherwise the
  // stored path would exist and could rightly be opened.
  ASSERT_FALSE(fs::exists(name));
  write_file(program() / name, "deck_version=2\n:::\nq\n---\na\n=1=\n");
  write_settings(name);
  const auto state = open_startup_deck(Language::English, {});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(state->deck_path, default_deck());
  // The deck beside the program holds one card, so an empty list shows a second time that it was
  // not the one opened.
  EXPECT_TRUE(state->cards.empty());
}

TEST_F(StartupDeckTest, FailuresNameBothFilesAndTryNothingElse) {
  const std::string advice =
      "\n\nFix the file or folder permissions, close any program locking these files, or open "
      "another deck.";
  struct FailureCase {
    const char* name;
    std::function<Path()> arrange;  // the deck start-up should try
    std::string error;              // the inner text, after the deck and database are known
  };
  // The expected texts are built here, before any arrange step runs, so they may use paths but not
  // file contents. In the first case 4096 bytes of "x" stand where the database belongs; in the
  // second a plain file named "decks" blocks the folder of that name.
  const FailureCase cases[] = {
      {"the last deck's database cannot be opened",
       [&] {
         write_deck("deck_version=2\n:::\n");
         write_file(database(), std::string(4096, 'x'));
         write_settings(deck());
         return deck();
       },
       "Could not open review database " + database().native() +
           ": review database integrity check failed: file is not a database\n\nThe deck file "
           "was not changed. If the database is locked, close other Velmor windows or programs "
           "using it. If the database does not exist, Velmor normally creates it; check that the "
           "folder is writable."},
      {"the default deck's folder cannot be created",
       [&] {
         write_file(program() / "decks", "in the way");
         return default_deck();
       },
       "Could not create deck file " + default_deck().native() +
           ": File exists (os error 17)\n\nNo deck was opened. Check that the folder is writable "
           "and then restart Velmor or open another deck."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty program folder, so nothing left by the case before can decide
    // the outcome. The wipe has to come before arrange, which writes the files the case depends
    // on.
    fs::remove_all(dir_.path());
    fs::create_directories(program());
    const Path tried = c.arrange();
    const Path tried_database = tried.parent_path() / "deck.reviews.sqlite3";
    const auto state = open_startup_deck(Language::English, {});
    ASSERT_FALSE(state);
    EXPECT_EQ(state.error(), "No deck is currently open.\n\n" + c.error +
                                 "\n\nDeck file: " + tried.native() +
                                 "\nReview database: " + tried_database.native() + advice);
    // When the stored deck was the one tried, a failure must not create the default deck as a
    // substitute. In the second case tried is the default deck itself, so this check has nothing
    // to say there.
    EXPECT_FALSE(fs::exists(default_deck()) && tried != default_deck());
  }
}

TEST_F(StartupDeckTest, ANewDeckIsNeverWrittenOverAnExistingFile) {
  const Path path = dir_ / "new" / "folder" / "mine.velmor-deck";
  const auto state = create_and_open_deck(path, Language::English, {});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(read_file(path), kNewDeck);
  EXPECT_TRUE(fs::exists(dir_ / "new" / "folder" / "mine.reviews.sqlite3"));

  // Different contents take the place of the new deck, so an overwrite by the second call would
  // show in the final comparison.
  write_file(path, "q\n---\na\n");
  const auto again = create_and_open_deck(path, Language::English, {});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "Could not create deck file " + path.native() +
                               ": File exists (os error 17)\n\nNo deck was opened. Check that "
                               "the folder is writable and then restart Velmor or open another "
                               "deck.");
  EXPECT_EQ(read_file(path), "q\n---\na\n");
}

TEST_F(StartupDeckTest, AnExistingConfiguredPathWinsOverTheDefault) {
  // An empty file is enough to count as existing, since the choice rests on the path being there
  // and not on what it holds.
  write_file(dir_ / "exists", "");
  EXPECT_EQ(existing_path_or_default("/default", dir_ / "exists"), dir_ / "exists");
  EXPECT_EQ(existing_path_or_default("/default", dir_ / "missing"), Path("/default"));
}

}  // namespace
}  // namespace velmor
