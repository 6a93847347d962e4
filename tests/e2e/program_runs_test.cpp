// Whole runs of the program: a first run on a fresh folder, a second run that keeps what the
// first left, a settings file that cannot be read at the close, and scripts/run on a fresh home.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/files/app_config.hpp"
#include "support/e2e_harness.hpp"
#include "support/temp_dir.hpp"
#include "texts/messages.hpp"

namespace velmor::e2e {
namespace {

// Returns -1 when the database cannot be opened, the table is missing or no row comes back, so a
// failure can never pass for a count of 0 or 1. Read-only opening also means a missing database is
// reported rather than created by the check itself.
std::int64_t count_rows(const std::filesystem::path& database, const std::string& table) {
  sqlite3* db = nullptr;
  std::int64_t count = -1;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    // A table name cannot be a bound SQL parameter, so it is joined into the text; pass fixed
    // names only.
    const std::string sql = "SELECT COUNT(*) FROM " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int64(statement, 0);
    }
    // Finalizing is harmless when the prepare failed, because the statement is then null. It must
    // come before the close, which refuses a connection that still has open statements.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return count;
}

// Ends the run through the window manager's close key instead of the File menu. With --sync the
// key is sent only once the window is active, so it cannot land on another one.
void close_by_window_manager(const XSession& x, const std::string& window) {
  x.tool({"xdotool", "windowactivate", "--sync", window, "key", "alt+F4"});
}

// Two runs share one folder: the first is left through the Quit menu, the second through the
// window manager, and the settings are read back after each exit.
TEST(ProgramRun, FirstRunMakesTheEmptyDefaultDeckAndKeepsTheLanguageForTheNext) {
  XSession x(WindowManager::Icewm);
  ProgramRun run(x);
  run.start();
  const std::string frame = run.main_window();
  EXPECT_EQ(testing::read_file(run.folder() / "decks" / "deck.velmor-deck"),
            "deck_version=2\n:::\n");
  EXPECT_TRUE(std::filesystem::exists(run.folder() / "decks" / "deck.reviews.sqlite3"));
  // View, Prompt Text by its mnemonics, then Quit from the File menu.
  x.tool({"xdotool", "windowactivate", "--sync", frame, "key", "--delay", "150", "alt+v", "p"});
  x.tool({"xdotool", "windowactivate", "--sync", frame, "key", "--delay", "150", "alt+f", "q"});
  EXPECT_EQ(run.wait_exit(), 0);
  const auto config = load_config(run.folder() / "velmor.ini");
  ASSERT_TRUE(config) << display_text(config.error(), Language::English);
  EXPECT_EQ(config->ready_card_sort, ReadyCardSort::PromptText);

  // The language the user chose is kept in the settings file; the next run speaks it.
  AppConfig chosen = *config;
  // The file is rewritten while no program runs, so no closing run can overwrite it. The sort also
  // changes from PromptText to LastReviewed, so the last checks cannot pass on what the first run
  // saved.
  chosen.settings.language = Language::Galician;
  testing::write_file(
      run.folder() / "velmor.ini",
      render_config_text(chosen.settings, chosen.last_open_deck, chosen.recent_decks,
                         ReadyCardFilter::Flagged, ReadyCardSort::LastReviewed,
                         ReadyCardSortDirection::Descending));
  run.start();
  const std::string second = run.main_window();
  EXPECT_EQ(x.tool({"xdotool", "getwindowname", second}),
            std::string(translate("gl", "Velmor Review")) + "\n");
  close_by_window_manager(x, second);
  EXPECT_EQ(run.wait_exit(), 0);
  const auto kept = load_config(run.folder() / "velmor.ini");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->settings.language, Language::Galician);
  EXPECT_EQ(kept->ready_card_filter, ReadyCardFilter::Flagged);
  EXPECT_EQ(kept->ready_card_sort, ReadyCardSort::LastReviewed);
  EXPECT_EQ(kept->ready_card_sort_direction, ReadyCardSortDirection::Descending);
}

TEST(ProgramRun, ASettingsFolderShowsTheBoxAtTheCloseThenTheProgramEnds) {
  XSession x(WindowManager::Icewm);
  ProgramRun run(x);
  // A folder with the settings file's name can be neither read nor written as a file, yet the main
  // window must still come up.
  std::filesystem::create_directory(run.folder() / "velmor.ini");
  run.start();
  const std::string frame = run.main_window();
  close_by_window_manager(x, frame);
  const auto box = x.wait_for_window("^Could not save view$");
  ASSERT_TRUE(box) << "no error box";
  // Checked before Return dismisses the box, since afterwards the program is expected to end, and
  // with code 0 despite the failed save.
  EXPECT_TRUE(run.running()) << "the program waits for the box";
  x.tool({"xdotool", "windowactivate", "--sync", *box, "key", "Return"});
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(run.folder() / "velmor.ini"));
}

// The ready, guess and grade screens in each language, reached by the keyboard alone (Tab to
// Force Start, then to the fourth guess); the close during the pass still stores the pass.
TEST(ProgramRun, ScreensInEachLanguageAndAPassStoredAtTheClose) {
  // Each language gets its own session and folder, so the count of stored passes starts afresh;
  // the trace names the language in a failure.
  for (const Language language : {Language::English, Language::Spanish, Language::Galician}) {
    const std::string code(language_code(language));
    SCOPED_TRACE(code);
    XSession x(WindowManager::Icewm);
    ProgramRun run(x);
    Settings settings;
    settings.language = language;
    testing::write_file(
        run.folder() / "velmor.ini",
        render_config_text(settings, std::nullopt, {}, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
    // The deck has to be in place before the start, because a run on a fresh folder makes an empty
    // deck at this path and there would be no card to guess.
    std::filesystem::create_directories(run.folder() / "decks");
    testing::write_file(run.folder() / "decks" / "deck.velmor-deck",
                        "deck_version=2\ntitle=Capitals\n:::\nFrance\n---\nParis\n===\nSpain\n---\n"
                        "Madrid\n===\nGalicia\n---\nSantiago de Compostela\n===\n");
    run.start();
    const std::string frame = run.main_window();
    EXPECT_EQ(x.tool({"xdotool", "getwindowname", frame}),
              std::string(translate(code, "Velmor Review")) + "\n");
    x.screenshot(code, "ready");
    // From the summary: the list, the filter text and choice, three card buttons, Start, then
    // Force Start.
    x.tool({"xdotool", "windowactivate", "--sync", frame, "key", "--delay", "100", "Tab", "Tab",
            "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    // No window title is awaited here, so a fixed pause lets the guess screen appear. The next
    // keys name no window and go to whichever has the focus.
    std::this_thread::sleep_for(500ms);
    x.screenshot(code, "guess");
    // From the prompt: Reveal Response, End Pass, then the four guesses.
    x.tool({"xdotool", "key", "--delay", "100", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    std::this_thread::sleep_for(500ms);
    x.screenshot(code, "grade");
    close_by_window_manager(x, frame);
    EXPECT_EQ(run.wait_exit(), 0);
    // The guess was made but no grade given when the window closed. A dropped pass would give 0
    // and an unreadable database -1, so both fail.
    EXPECT_EQ(count_rows(run.folder() / "decks" / "deck.reviews.sqlite3", "review_passes"), 1)
        << "the pass running at the close is stored";
  }
}

TEST(ProgramRun, ScriptsRunStartsTheProgramFromAFreshHome) {
  XSession x(WindowManager::Icewm);
  const testing::TempDir home;
  Environment environment = x.environment(home.path());
  const std::filesystem::path data = home / ".local" / "share" / "velmor";
  Child script({std::string(VELMOR_SOURCE_ROOT) + "/scripts/run"}, environment, home.path(),
               home / "run.log");
  // The limit is far longer than the 15 seconds allowed for the exit, leaving the script time for
  // its work before the window shows.
  const auto frame = x.wait_for_window("^Velmor Review$", 240s);
  ASSERT_TRUE(frame) << testing::read_file(home / "run.log");
  EXPECT_TRUE(std::filesystem::exists(data / "velmor"));
  EXPECT_EQ(testing::read_file(data / "decks" / "deck.velmor-deck"), "deck_version=2\n:::\n");
  close_by_window_manager(x, *frame);
  EXPECT_EQ(script.wait_exit(15s), 0);
}

// The environment holds just PATH and HOME, with nothing taken from an X session, so the script
// finds no display to use.
TEST(ProgramRun, ScriptsRunWithoutADisplaySaysSo) {
  const testing::TempDir home;
  Environment environment;
  environment["PATH"] = std::getenv("PATH");
  environment["HOME"] = home.path().string();
  Child script({std::string(VELMOR_SOURCE_ROOT) + "/scripts/run", "--no-build"}, environment,
               home.path(), home / "run.log");
  // A script that gives no exit code within the limit counts as 0 here and fails the check, just
  // as a successful exit does.
  EXPECT_NE(script.wait_exit(15s).value_or(0), 0);
  EXPECT_NE(testing::read_file(home / "run.log").find("no graphical display"), std::string::npos);
  // The refusal must come before anything is put under the home folder.
  EXPECT_FALSE(std::filesystem::exists(home / ".local"));
}

}  // namespace
}  // namespace velmor::e2e
