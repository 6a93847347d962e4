// Review passes and frame commands on the real window: keys and buttons through the handler
// chain, posted commands through the frame's handler, and the database file read back by a
// connection of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "app/files/app_config.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "store/store_test_db.hpp"
#include "support/ui_harness.hpp"
#include "texts/message_builders.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/ui_fatal.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/frame_commands.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_wiring.hpp"
#include "ui/window/recent_decks_menu.hpp"

namespace velmor {
namespace {

using Rows = std::vector<std::string>;

// The executable's folder (for the settings file) and the clock are fixed before the deck opens.
struct FixedSurroundings {
  // The members are built before this body runs, so the override already names the folder when it
  // is created.
  FixedSurroundings() { std::filesystem::create_directories(exe_dir.path()); }
  // Must stay ahead of the override that takes its path; destruction runs in reverse, so the
  // override is lifted before the folder goes.
  testing::TempDir exe_dir;
  platform::ScopedExecutableFolderOverride folder{exe_dir.path()};
  platform::ScopedClockOverride clock{ClockReading{1'800'000'000, 0}};
};

// Runs a three-card deck in a fully wired window. Keys, clicks and menu events change the shared
// state through the window's handlers; tests then look at that state and at the rows stored in the
// review database.
class ReviewOnTheWindow : public ::testing::Test {
 protected:
  ReviewOnTheWindow() : deck_({"apple", "banana", "cherry"}) {
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, Language::English);
    // The deck's state is moved out here, so from now on it is reached through state_; deck_ still
    // serves for its paths.
    state_ = make_shared_app_state(std::move(deck_.state()));
    wire_main_window_handlers(window_, state_, make_timer_slot(), make_timer_slot(),
                              make_tray_cell());
    refresh_main_window(window_, *state_->read());
    frame().Show();
    testing::process_pending_events();
  }

  ~ReviewOnTheWindow() override {
    // The frame was loaded as not owned, so it is destroyed here. The pump then finishes the
    // delayed deletion while the state and the deck folder still exist.
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    testing::process_pending_events();
  }

  wxFrame& frame() { return *window_.window.get(); }
  const AppState& view() { return *state_->read(); }
  // Each row comes back as one string with its columns joined by "|", such as "0|2".
  Rows rows(std::string_view sql) { return testing::query_rows(deck_.review_db_path(), sql); }

  DatumKey key_in_hand() { return current_session_item(view()).value().datum_key; }
  // Needs a running pass. Once the answer is shown it holds the guess: 2 after key 2, 0 after a
  // reveal without a guess.
  std::uint8_t phase() { return view().session->phase; }

  // True means a handler took the key, false that it was passed on.
  bool key(wxWindow* target, int code, wxChar typed, int modifiers = wxMOD_NONE) {
    return testing::press_key(*target, code, typed, modifiers);
  }

  // Runs the handlers before returning, unlike a queued event; false means none took the command.
  bool post(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&frame());
    return frame().ProcessWindowEvent(event);
  }

  void force_start() {
    // The click comes first in the condition; if it is not taken, a pass that is already running
    // is accepted too. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(testing::click(*window_.button_force_start_cycle.get()) || view().session);
    ASSERT_TRUE(view().session) << view().status_message;
  }

  // Stays the first member, so that folder and clock are already replaced when deck_ is built.
  FixedSurroundings surroundings_;
  // The statistics dialog of a finished pass is left with Continue.
  testing::DialogRecorder dialogs_{wxID_OK};
  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
};

TEST_F(ReviewOnTheWindow, AWholePassFromKeysEndsInTheDatabase) {
  force_start();
  wxWindow* const prompt = window_.text_prompt.get();
  wxWindow* const response = window_.text_response.get();

  const DatumKey first = key_in_hand();
  // At the prompt a digit is the guess and shows the answer; the next digit, 3, is the recall
  // grade and moves to the next card.
  EXPECT_TRUE(key(prompt, '2', '2'));
  EXPECT_EQ(phase(), 2);
  // E before the guess, Space after it: passed on.
  EXPECT_TRUE(key(response, ' ', ' ') == false);
  EXPECT_TRUE(key(response, '3', '3'));

  const DatumKey second = key_in_hand();
  EXPECT_FALSE(key(prompt, 'E', 'e'));
  // Revealing by button records no guess, hence phase 0 and the 0 in this card's first stored row.
  EXPECT_TRUE(key(window_.button_reveal_response.get(), ' ', ' '));
  EXPECT_EQ(phase(), 0);
  EXPECT_TRUE(key(response, '1', '1'));  // Again: comes back once

  const DatumKey third = key_in_hand();
  // Defers the card without grading it, so it gets no review event; the card graded 1 is next in
  // hand.
  EXPECT_TRUE(key(prompt, 'D', 'D', wxMOD_CONTROL));
  ASSERT_TRUE(view().session);

  EXPECT_EQ(key_in_hand(), second);
  // A keypad digit with NumLock on: the key code alone, no typed character.
  EXPECT_TRUE(key(prompt, WXK_NUMPAD3, 0));
  EXPECT_EQ(phase(), 3);
  // 5 is no grade: the key is passed on and the same card still waits for the 4 below.
  EXPECT_FALSE(key(prompt, WXK_NUMPAD5, 0));
  EXPECT_TRUE(key(response, '4', '4'));

  EXPECT_FALSE(view().session);
  ASSERT_EQ(dialogs_.dialogs().size(), 1U);
  EXPECT_EQ(dialogs_.dialogs()[0].caption, "Review Statistics");
  EXPECT_EQ(view().status_message, msg_ready_to_start_pass(Language::English, 3));
  // One row per grading, as card, guess and grade. The second card appears twice, since its grade
  // of 1 brought it back.
  EXPECT_EQ(rows("SELECT datum_key, prompt_guess, recall_feedback FROM review_events ORDER BY id"),
            (Rows{first + "|2|3", second + "|0|1", second + "|3|4"}));
  // 0 for a pass that ran to its end, and 2 cards: the repeated one counts once and the deferred
  // one not at all.
  EXPECT_EQ(rows("SELECT ended_early, unique_cards_reviewed FROM review_passes"), (Rows{"0|2"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM review_pass_items"), (Rows{"3"}));
  EXPECT_EQ(rows("SELECT datum_key, state_type FROM card_states"), (Rows{third + "|deferred"}));
}

TEST_F(ReviewOnTheWindow, ZeroEndsThePassEarlyInBothPhases) {
  for (const bool shown : {false, true}) {
    force_start();
    // The first round ends the pass at the prompt, the second after a guess has shown the answer
    // but before a grade.
    if (shown) {
      EXPECT_TRUE(key(window_.text_prompt.get(), '4', '4'));
    }
    EXPECT_TRUE(key(window_.text_prompt.get(), '0', '0'));
    EXPECT_FALSE(view().session);
  }
  EXPECT_EQ(rows("SELECT ended_early FROM review_passes ORDER BY id"), (Rows{"1", "1"}));
  // Outside a pass every key is passed on.
  EXPECT_FALSE(key(window_.text_cycle_summary.get(), '0', '0'));
  EXPECT_FALSE(key(window_.text_cycle_summary.get(), 'F', 'F', wxMOD_CONTROL));
}

TEST_F(ReviewOnTheWindow, AnIdThatIsNoCommandChangesNothing) {
  std::vector<int> ids = {32010, 32018, 32019, 32048};
  for (int id = 32003; id <= 32009; ++id) {
    ids.push_back(id);
  }
  for (int id = 32030; id <= 32039; ++id) {
    ids.push_back(id);
  }
  // Read before the commands are sent, so that any rewrite of the deck would show in the
  // comparison.
  const std::string deck_bytes = testing::read_file(deck_.deck_path());
  for (const int id : ids) {
    EXPECT_FALSE(post(id)) << id;
  }
  EXPECT_EQ(view().status_message, "");
  EXPECT_EQ(testing::read_file(deck_.deck_path()), deck_bytes);
  // The settings file must not appear as a side effect, neither from these ids nor from setting up
  // the window.
  EXPECT_FALSE(std::filesystem::exists(surroundings_.exe_dir / "velmor.ini"));
}

TEST_F(ReviewOnTheWindow, RecentDeckOpenedInAPassLeavesThePassInTheFirstDatabase) {
  const Path other = surroundings_.exe_dir / "other.velmor-deck";
  testing::write_file(other, testing::deck_text({"kiwi"}));
  const std::vector<Path> recent = {deck_.deck_path(), other};
  // Written before the menu is rebuilt, which here gets no settings path and so depends on the
  // replaced executable folder. The open deck is left out of the list, leaving only the other one.
  testing::write_file(
      surroundings_.exe_dir / "velmor.ini",
      render_config_text(Settings{}, deck_.deck_path(), recent, ReadyCardFilter::All,
                         ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
  rebuild_recent_decks_menu(frame(), Language::English, deck_.deck_path());
  force_start();
  EXPECT_TRUE(key(window_.text_prompt.get(), '3', '3'));
  EXPECT_TRUE(key(window_.text_response.get(), '3', '3'));

  // The single recent deck is a plain item with the first slot's id; its handler posts.
  wxCommandEvent chosen(wxEVT_MENU, window_.menu_recent_deck_slots[0].id());
  chosen.SetEventObject(&frame());
  EXPECT_TRUE(frame().ProcessWindowEvent(chosen));
  // The handler only queued the command, so the first deck is still open; pumping the events
  // performs the switch.
  EXPECT_EQ(view().deck_path, deck_.deck_path());
  testing::process_pending_events();

  EXPECT_EQ(view().deck_path, other);
  EXPECT_FALSE(view().session);
  // This still reads the first deck's database: the pass was closed there as ended early with its
  // one graded card.
  EXPECT_EQ(rows("SELECT ended_early, unique_cards_reviewed FROM review_passes"), (Rows{"1|1"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM review_pass_items"), (Rows{"1"}));
  EXPECT_EQ(load_config(surroundings_.exe_dir / "velmor.ini").value().last_open_deck, other);
}

TEST_F(ReviewOnTheWindow, ARecentDeckSlotPastTheMenuIsABrokenInvariant) {
  wxCommandEvent event(wxEVT_MENU);
  // Slots count from zero, so kRecentDeckSlots is the first index past the last slot.
  EXPECT_THROW(post_recent_deck_command(&frame(), kRecentDeckSlots, event), UiFatalError);
}

// Real key input through the X server: the focused control sees the key before the menu's
// accelerators, so a taken Ctrl+F flips the flag once.
TEST_F(ReviewOnTheWindow, RealKeysFlagOnceAndTheKeypadGrades) {
  force_start();
  wxWindow* const prompt = window_.text_prompt.get();
  // Simulated keys go to whichever window has the focus, and focus arrives with later events, so
  // it is waited for, not assumed.
  const auto focus_prompt = [&] {
    frame().Raise();
    prompt->SetFocus();
    return testing::wait_until([&] { return wxWindow::FindFocus() == prompt; });
  };
  ASSERT_TRUE(focus_prompt());
  const DatumKey in_hand = key_in_hand();
  wxUIActionSimulator simulator;
  simulator.Char('f', wxMOD_CONTROL);
  const Rows flagged = {in_hand + "|flag"};
  EXPECT_TRUE(testing::wait_until(
      [&] { return rows("SELECT datum_key, state_type FROM card_states") == flagged; }));
  // A second flip would have arrived by now.
  for (int round = 0; round < 30; ++round) {
    testing::process_pending_events();
    wxMilliSleep(10);
  }
  // Two flips would cancel out, so the row must still be there after the wait.
  EXPECT_EQ(rows("SELECT datum_key, state_type FROM card_states"), flagged);

  // NumLock belongs to the whole display and decides whether the keypad key gives a digit. It is
  // switched on only if it was off, and put back at the end.
  const bool numlock_was_on = wxGetKeyState(WXK_NUMLOCK);
  if (!numlock_was_on) {
    simulator.Char(WXK_NUMLOCK);
    ASSERT_TRUE(testing::wait_until([] { return wxGetKeyState(WXK_NUMLOCK); }));
  }
  ASSERT_TRUE(focus_prompt());
  simulator.Char(WXK_NUMPAD2);
  // The session is tested first because phase() reads through it.
  EXPECT_TRUE(testing::wait_until([&] { return view().session && phase() == 2; }));
  if (!numlock_was_on) {
    simulator.Char(WXK_NUMLOCK);
    // The wait lets the key take effect before the window goes; its result does not decide the
    // test.
    testing::wait_until([] { return !wxGetKeyState(WXK_NUMLOCK); });
  }
}

}  // namespace
}  // namespace velmor
