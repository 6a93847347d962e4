// The main window at work: a real window over a real deck and review database, its handlers
// wired, driven by events through the real dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include "app/cards/card_edits.hpp"
#include "platform/clock.hpp"
#include "store/store_test_db.hpp"
#include "support/ui_harness.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/main_window_wiring.hpp"
#include "ui/window/wired_main_window.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The fixture adds short readers and drivers on top of the wired window, which supplies the
// controls, the state, the tray and the deck folder. A test changes the state or sends an event,
// then compares what the controls show with what the state holds.
class MainWindowAtWork : public testing::WiredMainWindow {
 protected:
  // The three default prompts fix numbers that the tests below rely on: three list rows, a due
  // count of 3 and the keys card:1 to card:3 for rows 0 to 2.
  explicit MainWindowAtWork(std::vector<std::string> prompts = {"apple", "banana", "cherry"})
      : WiredMainWindow(prompts) {}

  // Changing the state through this reference does not touch the controls. A test has to follow
  // the change with a refresh, a tick or an event before it looks at the window.
  AppState& state() { return *state_->write(); }

  std::vector<std::string> list_items() {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list().GetCount(); ++i) {
      items.push_back(from_wx(list().GetString(i)));
    }
    return items;
  }

  // Reading the label unwrapped keeps the expected texts independent of where the label breaks its
  // lines.
  std::string status_line() { return unwrapped_label_text(*window_.label_status.get()); }

  // The check is read from the live menu item and not from the state, so it shows whether a
  // refresh has carried the state over to the menu.
  bool checked(const MenuItemRef& item) { return item.find()->IsChecked(); }

  // A menu item chosen as the menu bar sends it: a menu event with its id on the frame.
  bool choose(const MenuItemRef& item) {
    // The event is handled before ProcessWindowEvent returns. The result is true when a handler
    // took it and false when it was skipped or found no handler.
    wxCommandEvent event(wxEVT_MENU, item.id());
    event.SetEventObject(&frame());
    return frame().ProcessWindowEvent(event);
  }

  // Puts a pass straight into the state, without the Start button. The fixed queue makes the card
  // at deck index 0, "apple", the first prompt, and the caller picks the phase and with it the
  // panel that shows.
  void start_pass(std::uint8_t phase) {
    std::vector<std::size_t> queue = {0, 1};
    auto pass = start_review_pass(queue, 3, true, 7, 0);
    ASSERT_TRUE(pass);
    (*pass)->phase = phase;
    // The session has to be in the state before the refresh, because the refresh chooses the
    // panels from it.
    state().session = std::move(*pass);
    refresh_main_window(window_, *state_->read());
  }
};

TEST_F(MainWindowAtWork, TheReadyScreenShowsTheDeck) {
  EXPECT_THAT(list_items(), ElementsAre("apple", "banana", "cherry"));
  EXPECT_EQ(list().GetSelection(), 0);
  EXPECT_TRUE(window_.panel_start_cycle.get()->IsShown());
  EXPECT_FALSE(window_.panel_guess_ratings.get()->IsShown());
  EXPECT_TRUE(window_.button_ready_edit_card.get()->IsEnabled());
  // Index 1 is the second entry of the filter. None of the three cards has been reviewed yet, and
  // all of them count as due.
  EXPECT_EQ(from_wx(window_.choice_ready_card_filter.get()->GetString(1)), "Due cards (3)");
  EXPECT_THAT(from_wx(window_.status_bar.get()->GetStatusText(0)), HasSubstr("due: 3"));
  // The fixed row width does not widen the window past the screen.
  EXPECT_LT(frame().GetSize().x, 1280);
}

TEST_F(MainWindowAtWork, AnAmpersandInTheStatusShowsAsItself) {
  // In a wx label a single ampersand marks a mnemonic and is not drawn, so a message has to be
  // escaped on its way to the label. The refresh adds "Ready." after the message.
  state().status_message = "Opened /decks/salt & pepper.deck.";
  refresh_main_window(window_, *state_->read());
  EXPECT_EQ(status_line(), "Opened /decks/salt & pepper.deck. Ready.");
}

TEST_F(MainWindowAtWork, F5RefreshesFromEachReadyControlAndNothingDuringAPass) {
  // A key event starts at the control that has the focus, so F5 has to work from each of these and
  // not just from the frame.
  const std::vector<wxWindow*> controls = {
      &frame(),
      window_.panel_root.get(),
      window_.panel_start_cycle.get(),
      window_.text_cycle_summary.get(),
      &list(),
      window_.text_ready_card_filter.get(),
      window_.choice_ready_card_filter.get(),
      window_.button_ready_add_card.get(),
      window_.button_ready_edit_card.get(),
      window_.button_ready_remove_card.get(),
      window_.button_start_cycle.get(),
      window_.button_force_start_cycle.get(),
      window_.button_review_flagged_cards.get(),
      window_.button_start_exam.get(),
      window_.button_start_quit.get(),
  };
  // The counter goes up before each use, so the 15 controls with two key codes each give "Round
  // 1." to "Round 30.". Text left over from an earlier press can never satisfy a later one.
  int round = 0;
  for (wxWindow* control : controls) {
    for (const int code : {static_cast<int>(WXK_F5), 116}) {
      SCOPED_TRACE(from_wx(control->GetName()) + " " + std::to_string(code));
      const std::string marker = "Round " + std::to_string(++round) + ".";
      // The marker is written without a refresh, so it reaches the status line only if the key
      // press itself causes one.
      state().status_message = marker;
      EXPECT_TRUE(testing::press_key(*control, code));
      EXPECT_EQ(status_line(), marker + " Ready.");
    }
  }
  start_pass(kPromptShownPhase);
  const std::string before = status_line();
  // The same device the other way round: the message changes behind the window, and the label must
  // keep its old text because F5 is passed on during a pass.
  state().status_message = "Changed behind the window.";
  const std::vector<wxWindow*> during_pass = {&frame(), &list(), window_.text_prompt.get()};
  for (wxWindow* control : during_pass) {
    EXPECT_FALSE(testing::press_key(*control, WXK_F5));
    EXPECT_EQ(status_line(), before);
  }
}

TEST_F(MainWindowAtWork, PostingItemsQueueTheirCommandForALaterTurn) {
  // Shared by all the bound handlers through a reference. It is cleared before each item, so a
  // command from an earlier item cannot count for the next.
  std::vector<int> seen;
  // Bound for the command's id, so it runs before the frame-wide handler and keeps the command
  // itself from running.
  const auto record = [this, &seen](wxCommandEvent& event) {
    seen.push_back(event.GetId());
    // A queued command carries the main window as its source, whichever menu item posted it.
    EXPECT_EQ(event.GetEventObject(), window_.window.get());
    take_event(event);
  };
  // Each pair holds a menu item and the id of the command it posts. That id differs from the
  // item's own, or the recorder would already run inside choose().
  const std::pair<const MenuItemRef*, int> items[] = {
      {&window_.menu_open_deck, 32020},
      {&window_.menu_options, 32021},
      {&window_.menu_deck_properties, 32016},
      {&window_.menu_edit_deck_properties, 32017},
      {&window_.menu_learning_dashboard, 32022},
      {&window_.menu_scrub_review_database, 32014},
      {&window_.menu_reclaim_database_space, 32015},
      {&window_.menu_add_card, 32023},
      {&window_.menu_add_card_batch, 32024},
      {&window_.menu_edit_card, 32025},
      {&window_.menu_remove_card, 32011},
      {&window_.menu_make_eligible_cards_reversible, 32012},
      {&window_.menu_undo_last_bulk_reversal, 32013},
      {&window_.menu_user_guide, 32026},
      {&window_.menu_report_bug, 32028},
      {&window_.menu_project_wiki, 32029},
      {&window_.menu_about, 32027},
  };
  // All the recorders are in place before the first item is chosen, so no listed command can open
  // its dialog or change the database.
  for (const auto& [item, command] : items) {
    bind_handler(frame(), wxEVT_MENU, record, command);
  }
  for (const auto& [item, command] : items) {
    seen.clear();
    EXPECT_TRUE(choose(*item));
    // Nothing may have run when the menu handler returns. The command arrives once the pending
    // events are processed, after the menu event is over.
    EXPECT_TRUE(seen.empty()) << command;
    testing::process_pending_events();
    EXPECT_THAT(seen, ElementsAre(command));
  }
}

TEST_F(MainWindowAtWork, SortItemsActAtOnceAndChecksFollowTheStateInEveryMode) {
  // Choosing this key also sets the direction: one click gives Last Reviewed together with
  // Descending, and both menu groups have to show it.
  EXPECT_TRUE(choose(window_.menu_sort_last_reviewed));
  EXPECT_EQ(state_->read()->ready_card_sort, ReadyCardSort::LastReviewed);
  EXPECT_EQ(state_->read()->ready_card_sort_direction, ReadyCardSortDirection::Descending);
  EXPECT_TRUE(checked(window_.menu_sort_last_reviewed));
  EXPECT_TRUE(checked(window_.menu_sort_descending));
  EXPECT_FALSE(checked(window_.menu_sort_deck_order));

  EXPECT_TRUE(choose(window_.menu_sort_prompt_text));
  // The direction applies to the key chosen just before, so the prompts apple, banana, cherry come
  // out reversed.
  EXPECT_TRUE(choose(window_.menu_sort_descending));
  EXPECT_THAT(list_items(), ElementsAre("cherry", "banana", "apple"));

  // In a pass the toolkit toggles a clicked check itself; the refresh puts it right again.
  start_pass(kPromptShownPhase);
  // An event made by hand toggles nothing, so the two checks are set here to what a real click
  // would leave. The state still says Prompt Text, Descending at this point.
  window_.menu_sort_deck_order.check(true);
  window_.menu_sort_prompt_text.check(false);
  // Going back to Deck Order also turns the direction back to Ascending, which the last two checks
  // confirm.
  EXPECT_TRUE(choose(window_.menu_sort_deck_order));
  EXPECT_EQ(state_->read()->ready_card_sort, ReadyCardSort::DeckOrder);
  EXPECT_TRUE(checked(window_.menu_sort_deck_order));
  EXPECT_FALSE(checked(window_.menu_sort_prompt_text));
  EXPECT_TRUE(checked(window_.menu_sort_ascending));
  EXPECT_FALSE(checked(window_.menu_sort_descending));
}

TEST_F(MainWindowAtWork, TheModesShowTheirPanels) {
  start_pass(kPromptShownPhase);
  EXPECT_FALSE(window_.panel_start_cycle.get()->IsShown());
  EXPECT_TRUE(window_.panel_guess_ratings.get()->IsShown());
  EXPECT_FALSE(window_.panel_feedback_ratings.get()->IsShown());
  // The queue made by start_pass begins with deck index 0, so the prompt is known exactly.
  EXPECT_EQ(from_wx(window_.text_prompt.get()->GetValue()), "apple");
  EXPECT_FALSE(window_.text_response.get()->IsShown());
  EXPECT_TRUE(window_.button_guess_ratings[0].get()->IsEnabled());
  EXPECT_FALSE(window_.button_start_exam.get()->IsEnabled());
  EXPECT_FALSE(window_.button_review_audio.get()->IsShown());
  // The message from opening the deck is still in the state. The hint for the guess mode takes the
  // place that "Ready." has outside a pass.
  EXPECT_EQ(status_line(), "Loaded 3 cards. 1-4 guess. 0 ends pass.");
  EXPECT_FALSE(window_.menu_add_card.find()->IsEnabled());

  // The phase alone moves the window from guessing to grading. The session and its current card
  // stay the same, so the answer shown belongs to "apple".
  state().session->phase = 3;
  refresh_main_window(window_, *state_->read());
  EXPECT_FALSE(window_.panel_guess_ratings.get()->IsShown());
  EXPECT_TRUE(window_.panel_feedback_ratings.get()->IsShown());
  EXPECT_EQ(from_wx(window_.text_response.get()->GetValue()), "answer to apple");
  EXPECT_TRUE(window_.button_feedback_ratings[3].get()->IsEnabled());
  // The ratings of the panel that is now hidden must be disabled as well. Index 3 is the last of
  // the four, the one numbered 4 in the hint.
  EXPECT_FALSE(window_.button_guess_ratings[3].get()->IsEnabled());
  EXPECT_TRUE(window_.menu_edit_card.find()->IsEnabled());

  // Without a session the window is back in its ready mode. The refresh also has to empty the
  // prompt and disable the ratings, so nothing of the finished pass stays behind.
  state().session.reset();
  refresh_main_window(window_, *state_->read());
  EXPECT_TRUE(window_.panel_start_cycle.get()->IsShown());
  EXPECT_FALSE(window_.panel_feedback_ratings.get()->IsShown());
  EXPECT_TRUE(window_.text_prompt.get()->GetValue().empty());
  EXPECT_FALSE(window_.button_feedback_ratings[3].get()->IsEnabled());
}

TEST_F(MainWindowAtWork, StartAndTheGuessButtonsMoveThroughTheModes) {
  // False means that the handler passed the click on, not that nothing happened: the next checks
  // show that the pass has begun.
  EXPECT_FALSE(testing::click(*window_.button_start_cycle.get()));
  EXPECT_EQ(main_window_mode(*state_->read()), MainWindowMode::Guess);
  EXPECT_TRUE(window_.panel_guess_ratings.get()->IsShown());
  EXPECT_FALSE(window_.panel_start_cycle.get()->IsShown());
  // The test does not fix which card comes first. It reads the prompt from the window and builds
  // the expected answer from it, for example "answer to banana".
  const std::string prompt = from_wx(window_.text_prompt.get()->GetValue());
  EXPECT_FALSE(prompt.empty());
  EXPECT_THAT(status_line(), HasSubstr("Card 1 of 3. 1-4 guess. 0 ends pass."));

  EXPECT_FALSE(testing::click(*window_.button_guess_ratings[2].get()));
  EXPECT_EQ(main_window_mode(*state_->read()), MainWindowMode::Grade);
  EXPECT_EQ(state_->read()->session->phase, 3);
  EXPECT_TRUE(window_.panel_feedback_ratings.get()->IsShown());
  EXPECT_EQ(from_wx(window_.text_response.get()->GetValue()), "answer to " + prompt);
  EXPECT_THAT(status_line(), HasSubstr("1-4 feedback. 0 ends pass."));
}

TEST_F(MainWindowAtWork, TypingInTheFilterNarrowsTheListAndKeepsTheFocus) {
  wxTextCtrl& filter = *window_.text_ready_card_filter.get();
  // The window is raised and its events are processed so that the focus has really reached the box
  // before the typing starts.
  frame().Raise();
  filter.SetFocus();
  testing::process_pending_events();
  ::testing::internal::CaptureStderr();
  // The events run after each letter, so the list is refilled twice while the box has the focus. A
  // refill that rewrote the box or moved its caret would spoil the text "ba".
  for (const char typed : std::string("ba")) {
    filter.WriteText(wxString(typed));
    testing::process_pending_events();
  }
  // GTK prints its warnings to the standard error stream, so empty output means that the refills
  // caused none.
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  EXPECT_EQ(state_->read()->ready_text_filter, "ba");
  EXPECT_THAT(list_items(), ElementsAre("banana"));
  EXPECT_EQ(from_wx(filter.GetValue()), "ba");
  EXPECT_EQ(wxWindow::FindFocus(), &filter);

  // The trailing blank must be kept in the stored filter. If it were trimmed and written back,
  // nobody could type a filter of two words.
  filter.WriteText(" ");
  testing::process_pending_events();
  EXPECT_EQ(state_->read()->ready_text_filter, "ba ");
}

TEST_F(MainWindowAtWork, ListSelectionMovesTheStateAndRefillsKeepIt) {
  // SetSelection sends no event in wx, so the test selects the row and then sends the event that a
  // click would have produced.
  wxCommandEvent select(wxEVT_LISTBOX, list().GetId());
  select.SetEventObject(&list());
  // Rows count from 0 and keys from 1, so row 2 gives card:3.
  select.SetInt(2);
  list().SetSelection(2);
  list().HandleWindowEvent(select);
  EXPECT_EQ(state_->read()->selected_key, "card:3");

  // A card added last appends one item; the highlighted row stays.
  ASSERT_TRUE(add_card_to_deck(state(), DeckCard{std::nullopt, "date", "fruit", false}));
  // The selection is set again after the card is added, so the refill starts from a known row
  // whatever the add did to it.
  select_item_at(state(), 2);
  refresh_after_card_action(window_, state_);
  EXPECT_THAT(list_items(), ElementsAre("apple", "banana", "cherry", "date"));
  EXPECT_EQ(list().GetSelection(), 2);

  // A filter that hides the selected card leaves nothing highlighted.
  state().ready_text_filter = "app";
  refresh_after_card_action(window_, state_);
  EXPECT_THAT(list_items(), ElementsAre("apple"));
}

TEST_F(MainWindowAtWork, AFailedRefillLeavesTheListGuardDownForTheNextClick) {
  {
    // Both borrows are held on purpose. The refresh has to rewrite the visible rows, meets the
    // open read of them and throws halfway. The inner scope ends the borrows before the click that
    // follows.
    const auto state = state_->read();
    const auto rows_held = state->visible_rows.read();
    EXPECT_THROW(refresh_main_window(window_, *state), BorrowConflict);
    // The guard has to come down while the exception passes through. If it stayed up, the
    // selection event below would look like part of a refill and be ignored.
    EXPECT_FALSE(state->list_refresh_in_progress.is_raised());
  }
  wxCommandEvent select(wxEVT_LISTBOX, list().GetId());
  select.SetEventObject(&list());
  select.SetInt(1);
  list().HandleWindowEvent(select);
  EXPECT_EQ(state_->read()->selected_key, "card:2");
  EXPECT_TRUE(window_.button_ready_remove_card.get()->IsEnabled());
}

TEST_F(MainWindowAtWork, TicksStoreTheDueCountAndRemindWhenMoreFallDue) {
  std::vector<bool> reminders;
  // The replacement records the flag of each reminder instead of playing a sound. The call hands
  // back the earlier player, which the end of the test puts back.
  const auto previous = replace_due_reminder_player([&](bool more) { reminders.push_back(more); });
  state().settings.sound_notification_policy = SoundNotificationPolicy::Always;
  const std::int64_t now = 1'900'000'000;
  // The override sits behind a pointer so that it can be ended in the middle of the test and
  // followed by another with a later time.
  auto clock = std::make_unique<platform::ScopedClockOverride>(ClockReading{now, 0});
  // Reviewing all three cards at the fixed time moves them out of the due set, so the first tick
  // has to store 0 and stay silent.
  for (const char* key : {"card:1", "card:2", "card:3"}) {
    ASSERT_TRUE(
        record_review_in_state(state(), key, RecallFeedback::Good, PromptGuess::CertainlyKnow));
  }
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_EQ(state_->read()->last_due_count, 0U);
  EXPECT_TRUE(reminders.empty());

  // Days later every card is due again: the first-due sound, then nothing for the same count.
  clock.reset();
  // The old override is reset first, because a plain assignment would build the new one before
  // destroying the old one. The new time is 90 * 86,400 = 7,776,000 seconds later.
  clock = std::make_unique<platform::ScopedClockOverride>(ClockReading{now + 90 * 86'400, 0});
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_THAT(reminders, ElementsAre(false));
  EXPECT_EQ(state_->read()->last_due_count, 3U);
  // The stored count is already 3 and the new count is 3 too. The list of reminders must therefore
  // keep its single entry.
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_THAT(reminders, ElementsAre(false));
  EXPECT_THAT(from_wx(window_.status_bar.get()->GetStatusText(0)), HasSubstr("due: 3"));

  // A pass: the tick counts nothing and stores nothing.
  state().last_due_count = 1;
  start_pass(kPromptShownPhase);
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_EQ(state_->read()->last_due_count, 1U);
  EXPECT_THAT(reminders, ElementsAre(false));
  // The recording player refers to a local vector, so it must be replaced before that vector goes
  // out of scope.
  replace_due_reminder_player(previous);
}

TEST_F(MainWindowAtWork, ATickSaysWhenAnotherProgramChangedTheDeck) {
  // The first tick sees the file as the program knows it, which shows that the warning does not
  // appear without a change.
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_THAT(status_line(), Not(HasSubstr("another program")));
  const Path deck = state_->read()->deck_path;
  // The card is appended directly to the file and not through the state, just as a foreign program
  // would do it.
  testing::write_file(deck, testing::read_file(deck) + "Q9\n---\nA9\n=9=\n");
  on_ready_timer_tick(window_, state_, tray_);
  EXPECT_EQ(status_line(),
            "The deck file was changed by another program. Reopen the deck before changing its "
            "cards. Ready.");
}

TEST_F(MainWindowAtWork, FocusReturnsAfterAMenuAction) {
  frame().Raise();
  window_.text_ready_card_filter.get()->SetFocus();
  testing::process_pending_events();
  // The target is read before the action, while the filter still has the focus. Afterwards that
  // information would be lost.
  const FocusTarget target = focused_ready_control(window_);
  EXPECT_EQ(target, FocusTarget::TextFilter);
  // Moving the focus away first shows that the refresh brings it back and that it did not simply
  // stay where it was.
  window_.button_start_quit.get()->SetFocus();
  refresh_after_menu_action(window_, state_, target);
  testing::process_pending_events();
  EXPECT_EQ(wxWindow::FindFocus(), window_.text_ready_card_filter.get());

  // This refresh takes no target: after a card action the focus goes to the list, even though the
  // filter box had it.
  refresh_after_card_action(window_, state_);
  testing::process_pending_events();
  EXPECT_EQ(wxWindow::FindFocus(), &list());
}

// Every review table's rows and the dialogs asked for: what an operation leaves behind.
std::string traces(const testing::DeckFolder& deck, const testing::DialogRecorder& dialogs) {
  // The snapshot only grows by rows and dialogs that an operation adds, so comparing two of them
  // shows whether anything happened in between.
  std::string text;
  for (const char* table : {"card_states", "card_reversals"}) {
    for (const std::string& row :
         testing::query_rows(deck.review_db_path(), "SELECT * FROM " + std::string(table))) {
      text += std::string(table) + ": " + row + "\n";
    }
  }
  for (const testing::RecordedDialog& dialog : dialogs.dialogs()) {
    text += dialog.class_name + ": " + dialog.caption + "\n";
  }
  return text;
}

TEST_F(MainWindowAtWork, ListKeysReachTheirOperations) {
  // Boxes and dialogs close at once; a question is answered No.
  testing::DialogRecorder dialogs(wxID_NO);
  // One key press and its expected trace. The code and the typed character are separate because a
  // key event carries both, as with 'F' and 'f'.
  struct Case {
    int code;
    wxChar typed;
    int modifiers;
    std::string leaves;  // what the operation leaves behind; empty: passed on
  };
  const std::vector<Case> cases = {
      {WXK_DELETE, 0, wxMOD_NONE, "wxMessageDialog: Remove Card"},
      {WXK_DELETE, 0, wxMOD_CONTROL | wxMOD_SHIFT, "wxMessageDialog: Remove Card"},
      {'S', 'S', wxMOD_CONTROL | wxMOD_SHIFT, "card_states: card:1|suspended"},
      {'F', 'f', wxMOD_CONTROL, "card_states: card:1|flag"},
      {'D', 'd', wxMOD_CONTROL, "card_states: card:1|deferred"},
      {'R', 'r', wxMOD_CONTROL, "card_reversals: card:1"},
      {WXK_RETURN, 13, wxMOD_ALT, "Card Details"},
      {WXK_NUMPAD_ENTER, 0, wxMOD_ALT, "Card Details"},
      {WXK_RETURN, 13, wxMOD_NONE, ""},
      {'S', 's', wxMOD_NONE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaves + " " + std::to_string(c.code));
    // The first row is selected again for each case, since an earlier operation may have moved the
    // selection. The expected rows all name card:1.
    select_item_at(state(), 0);
    refresh_main_window(window_, *state_->read());
    const std::string before = traces(deck_, dialogs);
    const bool taken = testing::press_key(list(), c.code, c.typed, c.modifiers);
    const std::string after = traces(deck_, dialogs);
    // A key that starts an operation must be taken, and one that does not must be passed on, so
    // that plain Enter and plain letters keep their usual use.
    EXPECT_EQ(taken, !c.leaves.empty());
    if (c.leaves.empty()) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_THAT(after, HasSubstr(c.leaves));
      // Traces pile up over the cases. The second Delete would find "Remove Card" from the first
      // one, so the snapshot must also have changed.
      EXPECT_NE(after, before);
    }
  }
}

TEST_F(MainWindowAtWork, ReadyCardButtonsTakeTheirClickAndPassButtonsPassItOn) {
  testing::DialogRecorder dialogs(wxID_CANCEL);
  EXPECT_TRUE(testing::click(*window_.button_ready_add_card.get()));
  EXPECT_TRUE(testing::click(*window_.button_ready_edit_card.get()));
  EXPECT_TRUE(testing::click(*window_.button_ready_remove_card.get()));
  // One dialog for each button, closed by Cancel before click() returns.
  EXPECT_EQ(dialogs.dialogs().size(), 3U);
  EXPECT_FALSE(testing::click(*window_.button_start_exam.get()));
  // The exam button opens a dialog too, but passes its click on, so the count goes to 4 although
  // the result is false.
  EXPECT_EQ(dialogs.dialogs().size(), 4U);
}

// The centre of a row's text in the list's coordinates, as the toolkit's tree view lays it out.
wxPoint row_centre(wxListBox& list, int row) {
  GtkTreePath* const path = gtk_tree_path_new_from_indices(row, -1);
  GdkRectangle cell{};
  // Without a column GTK fills in just the vertical position and the height, and leaves x at 0.
  // The point is therefore taken 8 pixels from the left edge.
  gtk_tree_view_get_cell_area(list.m_treeview, path, nullptr, &cell);
  gtk_tree_path_free(path);
  gint x = 0;
  gint y = 0;
  // Cell areas are given in the coordinates of the scrolled inner window, so they are converted to
  // the tree view and then to the list widget around it.
  gtk_tree_view_convert_bin_window_to_widget_coords(list.m_treeview, cell.x + 8,
                                                    cell.y + cell.height / 2, &x, &y);
  GtkWidget* const view = GTK_WIDGET(list.m_treeview);
  gint in_list_x = x;
  gint in_list_y = y;
  gtk_widget_translate_coordinates(view, list.m_widget, x, y, &in_list_x, &in_list_y);
  return {in_list_x, in_list_y};
}

// Lets real input arrive through the X server for a while.
void settle() {
  // Fifty rounds of 10 milliseconds wait for at least half a second, with events processed in each
  // round.
  for (int round = 0; round < 50; ++round) {
    testing::process_pending_events();
    wxMilliSleep(10);
  }
}

TEST_F(MainWindowAtWork, OnePopUpPerRightClickAndPerContextKeyItsEntryReachingTheItem) {
  frame().Raise();
  list().SetFocus();
  // Simulated keys go to whatever has the focus, so the test stops here if the list never gets it.
  ASSERT_TRUE(testing::wait_until([&] { return wxWindow::FindFocus() == &list(); }));
  std::vector<int> commands;
  // Bound for Edit Card's id, so it runs before the frame-wide handler and the editor stays shut.
  bind_handler(
      frame(), wxEVT_MENU,
      [&commands](wxCommandEvent& event) {
        commands.push_back(event.GetId());
        take_event(event);
      },
      32025);
  int popups = 0;
  std::vector<std::string> first_entries;
  // Each pop-up chooses its first entry as a click on it would, then closes on a real Escape.
  const auto count_popup = [&](wxMenuEvent& event) {
    event.Skip();
    // Menus opened from the menu bar send the same event. They are left out, so the counter holds
    // pop-ups alone.
    if (event.GetMenu() == nullptr || event.GetMenu()->GetMenuBar() != nullptr) {
      return;
    }
    ++popups;
    first_entries.push_back(from_wx(event.GetMenu()->FindItemByPosition(0)->GetItemLabelText()));
    wxMenu* const menu = event.GetMenu();
    // The open event comes before the pop-up's own event loop. The deferred call runs inside that
    // loop, while the menu is open.
    wxTheApp->CallAfter([this, menu] {
      // The minute timer ticks inside the pop-up's loop: the state must be free.
      EXPECT_NO_THROW(on_ready_timer_tick(window_, state_, tray_));
      // Sending the entry's event does not close the menu, so Escape has to follow. Otherwise the
      // pop-up would stay open and its loop would not end.
      menu->SendEvent(menu->FindItemByPosition(0)->GetId());
      wxUIActionSimulator().Char(WXK_ESCAPE);
    });
  };
  // The pop-up's open event reaches the list and then the frame: counted once, at the frame.
  frame().Bind(wxEVT_MENU_OPEN, count_popup);

  wxUIActionSimulator input;
  // Row 1 is not the selected row at the start, so the key card:2 further down shows that the
  // right click selected the row under the pointer.
  input.MouseMove(list().ClientToScreen(row_centre(list(), 1)));
  input.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(testing::wait_until([&] { return !commands.empty(); }));
  settle();  // a second pop-up would have opened by now
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(state_->read()->selected_key, "card:2");
  EXPECT_THAT(commands, ElementsAre(32025));

  // Cleared so that the next wait ends on the command of the second pop-up. The pop-up counter
  // runs on and reaches 2.
  commands.clear();
  list().SetFocus();
  ASSERT_TRUE(testing::wait_until([&] { return wxWindow::FindFocus() == &list(); }));
  input.Char(WXK_F10, wxMOD_SHIFT);
  ASSERT_TRUE(testing::wait_until([&] { return !commands.empty(); }));
  settle();
  EXPECT_EQ(popups, 2);
  EXPECT_THAT(commands, ElementsAre(32025));
  EXPECT_THAT(first_entries, ElementsAre("Edit Selected Card", "Edit Selected Card"));

  // The same key in the filter box shows nothing.
  window_.text_ready_card_filter.get()->SetFocus();
  ASSERT_TRUE(testing::wait_until(
      [&] { return wxWindow::FindFocus() == window_.text_ready_card_filter.get(); }));
  input.Char(WXK_F10, wxMOD_SHIFT);
  settle();
  EXPECT_EQ(popups, 2);
  // The handler refers to locals of this test and must be gone before they are. Unbind needs the
  // same function object that was bound, which is why it has a name.
  frame().Unbind(wxEVT_MENU_OPEN, count_popup);
}

}  // namespace
}  // namespace velmor
