// Start-up and closing of the whole program in-process: the working start with its timers,
// focus and menu, both failed starts, and every way the close handler ends.
#include "ui/velmor_app.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <wx/display.h>
#include <wx/textctrl.h>

#include "app/files/app_config.hpp"
#include "app/study/review_passes.hpp"
#include "platform/environment.hpp"
#include "platform/process.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Counts a table's rows over a connection of its own. It uses EXPECT throughout because ASSERT
// cannot be used in a function that returns a value. Opening would create a missing database, so a
// wrong path shows up at the prepare step, as a table that does not exist.
std::int64_t count_rows(const Path& database, std::string_view table) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // A table name cannot be bound as an SQL parameter, so it is pasted in; pass only fixed names.
  const std::string sql = "SELECT COUNT(*) FROM " + std::string(table);
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const std::int64_t count = sqlite3_column_int64(statement, 0);
  // The count has to be read before this, and the statement finalised before the close, because
  // sqlite3_close refuses while a statement is open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

// Gives each test its own folder for settings and decks, and records message boxes and process
// exits instead of letting them happen. A test prepares files first, then assigns program_ from
// start_application; the destructor clears up whatever state the program was left in.
class StartupTest : public ::testing::Test {
 protected:
  // A value set in the shell that runs the tests must not leak into them.
  StartupTest() { unsetenv("VELMOR_LANGUAGE"); }
  ~StartupTest() override {
    // The timers go first, as the close handler deletes them: a tick must never reach a frame
    // that is gone.
    for (const TimerSlot& slot : {program_.due_timer, program_.tray_timer}) {
      // A slot is empty when the test never started the program. The loop holds copies of the
      // slots, but they share the timer, so resetting through a copy is enough.
      if (slot) {
        slot->write()->reset();
      }
    }
    if (wxFrame* frame = program_.window.window.get()) {
      frame->Destroy();
    }
    // Runs the deferred deletion while the overrides and the folder still exist, as members are
    // destroyed only after this body.
    testing::process_pending_events();
  }

  // Call it before start_application. The view is always written as deck order, ascending and
  // unfiltered, which the test of an unwritable file relies on at its end.
  void write_settings(Language language, std::optional<Path> last_open = {},
                      std::vector<Path> recent = {}) {
    Settings settings;
    settings.language = language;
    testing::write_file(
        files_.settings,
        render_config_text(settings, last_open, recent, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
  }

  // Has to run before the start, which otherwise creates a default deck of its own.
  void write_default_deck(std::string_view text) {
    std::filesystem::create_directories(folder_ / "decks");
    testing::write_file(default_deck_, text);
  }

  wxFrame* frame() const { return program_.window.window.get(); }
  std::string status() const { return unwrapped_label_text(*program_.window.label_status.get()); }

  // Closes as the close box does and lets deferred deletions run.
  bool close_frame() {
    // Passing false lets the close handler refuse, and the result says whether it did.
    const bool accepted = frame()->Close(false);
    testing::process_pending_events();
    return accepted;
  }

  // Declared first because the overrides and paths below are built from it. The program is
  // declared last, so it is destroyed first, while the overrides and the recorder are still in
  // place.
  testing::TempDir folder_;
  platform::ScopedExecutableFolderOverride beside_{folder_.path()};
  platform::ScopedEnvironmentOverride runtime_{"XDG_RUNTIME_DIR", folder_.path().string()};
  const StartupFiles files_{folder_ / "velmor.ini", folder_ / "velmor-settings.txt",
                            folder_ / "velmor-last-open-deck.txt"};
  const Path default_deck_ = folder_ / "decks" / "deck.velmor-deck";
  std::vector<int> exits_;
  platform::ScopedProcessExitOverride exit_{[this](int code) { exits_.push_back(code); }};
  testing::DialogRecorder boxes_;
  StartedProgram program_;
};

TEST_F(StartupTest, AFreshStartCreatesTheDefaultDeckAndRunsBothTimers) {
  program_ = start_application(files_);

  ASSERT_NE(program_.state, nullptr);
  EXPECT_EQ(testing::read_file(default_deck_), "deck_version=2\n:::\n");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "decks" / "deck.reviews.sqlite3"));
  EXPECT_EQ(from_wx(frame()->GetTitle()), "Velmor Review");
  // The first star goes through the read access, the second through the pointer that owns the
  // timer. Intervals are in milliseconds: 60'000 is once a minute, 250 is four times a second.
  const wxTimer& due = **program_.due_timer->read();
  EXPECT_TRUE(due.IsRunning());
  EXPECT_EQ(due.GetInterval(), 60'000);
  EXPECT_FALSE(due.IsOneShot());
  const wxTimer& poll = **program_.tray_timer->read();
  EXPECT_TRUE(poll.IsRunning());
  EXPECT_EQ(poll.GetInterval(), 250);
  EXPECT_EQ(program_.tray->read()->visibility, TrayVisibility::None);
  // FindFocus is static in wxWidgets, so the parent it is called through does not narrow the
  // search.
  EXPECT_EQ(program_.window.text_cycle_summary.get()->GetParent()->FindFocus(),
            program_.window.text_cycle_summary.get());
  EXPECT_TRUE(frame()->IsShown());
  EXPECT_TRUE(boxes_.dialogs().empty());
}

TEST_F(StartupTest, ShowsTheWindowCentredInTheSettingsLanguage) {
  write_settings(Language::Galician);
  program_ = start_application(files_);

  EXPECT_EQ(from_wx(frame()->GetTitle()), translate("gl", "Velmor Review"));
  const wxRect screen = wxDisplay(frame()).GetGeometry();
  // Allows two pixels either way on each axis. On a screen 1280 wide starting at 0, a frame 801
  // wide has its ideal x at 479 / 2 = 239, so 237 to 241 pass.
  const auto centred = [&] {
    const wxRect rect = frame()->GetRect();
    return std::abs(rect.x - screen.x - (screen.width - rect.width) / 2) <= 2 &&
           std::abs(rect.y - screen.y - (screen.height - rect.height) / 2) <= 2;
  };
  // A window manager maps and moves the window asynchronously; give it a moment to settle.
  for (int attempt = 0; attempt < 100 && !centred(); ++attempt) {
    testing::process_pending_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(centred());
}

struct FailedStartCase {
  const char* name;
  Language settings_language;
  bool merge_fails;  // else the deck cannot be opened
  std::string_view expected_code;
};

TEST_F(StartupTest, FailedStartsAreInertInTheirLanguage) {
  const FailedStartCase cases[] = {
      {"legacy merge fails: English whatever the settings say", Language::Spanish, true, "en"},
      {"deck cannot be made: the settings' language", Language::Galician, false, "gl"},
  };
  for (const FailedStartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own folder and overrides, so the obstacle planted for one cannot affect
    // the other.
    const testing::TempDir folder;
    const platform::ScopedExecutableFolderOverride beside(folder.path());
    const StartupFiles files{folder / "velmor.ini", folder / "velmor-settings.txt",
                             folder / "velmor-last-open-deck.txt"};
    Settings settings;
    settings.language = c.settings_language;
    testing::write_file(
        files.settings,
        render_config_text(settings, std::nullopt, {}, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
    if (c.merge_fails) {
      std::filesystem::create_directory(files.legacy_settings);  // exists but cannot be read
    } else {
      testing::write_file(folder / "decks", "a file where the deck folder should be");
    }
    // Kept in a local, not in program_, so the fixture's destructor does not see this frame and
    // the row has to close it itself.
    StartedProgram started = start_application(files);

    EXPECT_EQ(started.state, nullptr);
    EXPECT_EQ(started.due_timer, nullptr);
    EXPECT_EQ(started.tray, nullptr);
    wxFrame& frame = *started.window.window.get();
    EXPECT_EQ(from_wx(frame.GetTitle()), translate(c.expected_code, "Velmor Review"));
    // Compares only the first 20 bytes, since the error text replaces the placeholder. In English
    // that is "Unable to start revi", which ends before the placeholder at position 24.
    EXPECT_THAT(
        unwrapped_label_text(*started.window.label_status.get()),
        StartsWith(std::string(translate(c.expected_code, "Unable to start review. {error}"))
                       .substr(0, 20)));
    EXPECT_FALSE(started.window.panel_start_cycle.get()->IsShown());
    EXPECT_FALSE(started.window.menu_add_card.find()->IsEnabled());
    EXPECT_TRUE(frame.IsShown());
    // No close handler is bound: the close box destroys the frame in the toolkit's way.
    EXPECT_TRUE(frame.Close(false));
    testing::process_pending_events();
    EXPECT_FALSE(started.window.window.exists());
    EXPECT_FALSE(std::filesystem::exists(files.settings.string() + ".tmp"));
  }
  EXPECT_TRUE(exits_.empty());
}

TEST_F(StartupTest, RecentDecksLeaveOutTheDeckActuallyOpened) {
  // The last deck is gone, so the default deck opens; the menu must not offer it as recent.
  const Path gone = folder_ / "gone.velmor-deck";
  write_settings(Language::English, gone, {default_deck_, gone});
  program_ = start_application(files_);

  ASSERT_NE(program_.state, nullptr);
  // Of the two recent decks, the default one is open and drops out. The one left is a plain item
  // at position 1 rather than a submenu, and it is listed although its file does not exist.
  wxMenuItem* const entry = frame()->GetMenuBar()->GetMenu(0)->FindItemByPosition(1);
  ASSERT_FALSE(entry->IsSubMenu());
  EXPECT_EQ(from_wx(entry->GetItemLabelText()), path_display_text(gone));
}

TEST_F(StartupTest, ClosingSavesTheViewAndDestroysTheFrame) {
  program_ = start_application(files_);
  {
    // The inner scope ends the write access before the close, whose handler needs the same state
    // to save the view.
    const auto write = program_.state->write();
    write->ready_card_sort = ReadyCardSort::PromptText;
    write->ready_card_sort_direction = ReadyCardSortDirection::Descending;
    write->ready_card_filter = ReadyCardFilter::Flagged;
  }
  const SharedAppState state = program_.state;
  EXPECT_TRUE(close_frame());

  EXPECT_FALSE(program_.window.window.exists());
  // Closing empties the slot but leaves the slot itself, so it can still be read here.
  EXPECT_EQ(*program_.due_timer->read(), nullptr);
  EXPECT_EQ(*program_.tray_timer->read(), nullptr);
  // Loaded from disk again, so the three values are shown to have gone through the file.
  const AppConfig config = *load_config(files_.settings);
  EXPECT_EQ(config.ready_card_sort, ReadyCardSort::PromptText);
  EXPECT_EQ(config.ready_card_sort_direction, ReadyCardSortDirection::Descending);
  EXPECT_EQ(config.ready_card_filter, ReadyCardFilter::Flagged);
  EXPECT_TRUE(exits_.empty()) << "never minimised to the tray: the frame goes, no exit";
}

TEST_F(StartupTest, ClosingDuringAPassStoresThePass) {
  write_default_deck("deck_version=2\n:::\none\n---\n1\n===\ntwo\n---\n2\n===\n");
  program_ = start_application(files_);
  ASSERT_NE(program_.state, nullptr) << status();
  start_unscheduled_pass(*program_.state->write());
  // Checks the premise: without a running pass, the count below would fail for an unrelated
  // reason.
  ASSERT_NE(program_.state->read()->session, nullptr);
  EXPECT_TRUE(close_frame());

  const Path database = folder_ / "decks" / "deck.reviews.sqlite3";
  EXPECT_EQ(count_rows(database, "review_passes"), 1);
}

TEST_F(StartupTest, AnUnreadableSettingsFileShowsTheErrorAndStillCloses) {
  program_ = start_application(files_);
  // Swapped only after the start, which reads the settings itself. Removing a file that is not
  // there is no error, and the directory then makes the read during the close fail.
  std::filesystem::remove(files_.settings);
  std::filesystem::create_directory(files_.settings);
  EXPECT_TRUE(close_frame());

  ASSERT_EQ(boxes_.dialogs().size(), 1U);
  EXPECT_EQ(boxes_.dialogs()[0].caption, "Could not save view");
  // Masked because the style may carry other flags, such as the buttons.
  EXPECT_EQ(boxes_.dialogs()[0].style & wxICON_ERROR, wxICON_ERROR);
  EXPECT_FALSE(program_.window.window.exists());
}

TEST_F(StartupTest, AnUnwritableSettingsFileRefusesTheFirstCloseOnly) {
  write_settings(Language::Spanish);
  program_ = start_application(files_);
  // Every temporary name the writer could use is taken, so the new file cannot be written.
  const platform::ScopedProcessIdOverride pid(4242);
  for (int counter = 0; counter < 1000; ++counter) {
    testing::write_file(folder_ / (".velmor.ini.4242." + std::to_string(counter) + ".tmp"), "");
  }
  { program_.state->write()->ready_card_sort = ReadyCardSort::ResponseText; }
  EXPECT_FALSE(close_frame());

  ASSERT_TRUE(program_.window.window.exists());
  ASSERT_EQ(boxes_.dialogs().size(), 1U);
  EXPECT_EQ(boxes_.dialogs()[0].caption, translate("es", "Could not save view"));
  // A refused close stops both timers but keeps them in their slots, unlike an accepted one, which
  // empties the slots.
  EXPECT_FALSE((*program_.due_timer->read())->IsRunning());
  EXPECT_FALSE((*program_.tray_timer->read())->IsRunning());

  EXPECT_TRUE(close_frame());
  EXPECT_FALSE(program_.window.window.exists());
  EXPECT_EQ(boxes_.dialogs().size(), 1U) << "the second close asks nothing";
  // The failed save never touched the real file, so it still holds the order written at the top of
  // the test, and the second close did not save either.
  EXPECT_EQ(load_config(files_.settings)->ready_card_sort, ReadyCardSort::DeckOrder);
}

}  // namespace
}  // namespace velmor
