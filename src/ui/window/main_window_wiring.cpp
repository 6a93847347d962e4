/*
 * Connects the main window's buttons, menus, list, filters and keys to the actions they run.
 * Handlers either act at once on the shared state or post a command to the frame, whose own menu
 * handler receives it after the current event is done. Those that act here change the state under
 * write access and give it back before they redraw under read access. An event that a handler
 * takes goes no further, and one it leaves alone is passed on. The wiring function at the end
 * calls the binding helpers in order, once the controls exist.
 */
#include "ui/window/main_window_wiring.hpp"

#include <utility>
#include <vector>

#include "app/study/review_audio.hpp"
#include "app/study/review_passes.hpp"
#include "ui/dialogs/exam_dialog.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/tray/resident_tray.hpp"
#include "ui/window/card_audio_status.hpp"
#include "ui/window/frame_commands.hpp"
#include "ui/window/main_window_actions.hpp"
#include "ui/window/main_window_close.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/menu_accelerators.hpp"
#include "ui/window/review_keys.hpp"

namespace velmor {
namespace {

// The handler is taken by value and moved into the binding, so a handler meant for several
// controls has to be passed as a copy to each call.
template <typename Window, typename Event>
void bind_on(const WindowHandle<Window>& handle, const wxEventTypeTag<Event>& type,
             EventHandler<Event> handler) {
  handle.with([&](Window& window) { bind_handler(window, type, std::move(handler)); });
}

// Close(false) raises the frame's close event and lets its handler refuse, so both Quit commands
// run through frame_close instead of destroying the window themselves.
void close_frame(wxFrame* frame) {
  if (frame != nullptr) {
    frame->Close(false);
  }
}

// ---- Buttons --------------------------------------------------------------------------------

// Write access for the operation, then read access for the redraw; the event is passed on.
template <typename Operation>
EventHandler<wxCommandEvent> change_then_redraw(const HandlerContext& context,
                                                Operation operation) {
  return [context, operation](wxCommandEvent&) {
    // The write guard is a temporary that ends with this statement, so the access is back before
    // the next line asks for read access. Joining the two lines into one expression would make the
    // borrows overlap.
    operation(*context.state->write());
    refresh_main_window(context.window, *context.state->read());
  };
}

// Takes the event first, then runs the action (which may open a dialog).
EventHandler<wxCommandEvent> take_then(const HandlerContext& context,
                                       void (*action)(const HandlerContext&)) {
  return [context, action](wxCommandEvent& event) {
    take_event(event);
    action(context);
  };
}

// The counterpart of take_then for actions after which the button's event should still be passed
// on: the event is never touched. The action gets the whole context and does its own borrowing and
// redrawing.
EventHandler<wxCommandEvent> pass_on_after(const HandlerContext& context,
                                           void (*action)(const HandlerContext&)) {
  return [context, action](wxCommandEvent&) { action(context); };
}

void bind_pass_buttons(const HandlerContext& c) {
  const MainWindow& w = c.window;
  bind_on(w.button_start_cycle, wxEVT_BUTTON, change_then_redraw(c, start_scheduled_pass));
  bind_on(w.button_force_start_cycle, wxEVT_BUTTON, change_then_redraw(c, start_unscheduled_pass));
  bind_on(w.button_review_flagged_cards, wxEVT_BUTTON, change_then_redraw(c, start_flagged_pass));
  bind_on(w.button_start_exam, wxEVT_BUTTON,
          EventHandler<wxCommandEvent>([c](wxCommandEvent&) { run_exam(c, c.state); }));
  wxFrame* const frame = w.window.get();
  bind_on(w.button_start_quit, wxEVT_BUTTON,
          EventHandler<wxCommandEvent>([frame = WindowHandle<wxFrame>(frame)](wxCommandEvent&) {
            close_frame(frame.get());
          }));
}

void bind_review_buttons(const HandlerContext& c) {
  const MainWindow& w = c.window;
  // Ratings count from 1 and the button arrays from 0: rating 1 belongs to the button at index 0,
  // and the last rating, kRatingButtons, to index kRatingButtons - 1. The lambda captures the
  // rating by value, so each button keeps its own number after the loop moves on.
  for (std::uint8_t rating = 1; rating <= kRatingButtons; ++rating) {
    bind_on(w.button_guess_ratings[rating - 1], wxEVT_BUTTON,
            change_then_redraw(c, [rating](AppState& state) {
              show_response_after_guess(state, static_cast<PromptGuess>(rating));
            }));
  }
  bind_on(w.button_reveal_response, wxEVT_BUTTON,
          EventHandler<wxCommandEvent>(
              [c](wxCommandEvent&) { static_cast<void>(reveal_response_without_guess(c)); }));
  bind_on(w.button_guess_flag_card, wxEVT_BUTTON, pass_on_after(c, toggle_card_flag));
  bind_on(w.button_guess_defer_card, wxEVT_BUTTON, pass_on_after(c, defer_current_card));
  // Read access to the state is enough here, because the audio sits in a cell of its own inside
  // the state and is borrowed for writing separately. The read guard is named so that it outlives
  // the call that uses both.
  bind_on(w.button_review_audio, wxEVT_BUTTON, EventHandler<wxCommandEvent>([c](wxCommandEvent&) {
            const auto state = c.state->read();
            static_cast<void>(toggle_current_card_audio(*state->audio.write(), c.window, *state));
          }));
  for (std::uint8_t rating = 1; rating <= kRatingButtons; ++rating) {
    bind_on(w.button_feedback_ratings[rating - 1], wxEVT_BUTTON,
            EventHandler<wxCommandEvent>(
                [c, rating](wxCommandEvent&) { record_feedback_rating(c, rating); }));
  }
  // One handler serves the zero button of both the guess and the feedback panel, so a pass ends
  // the same way from either; each bind_on call receives a copy.
  const auto end_pass =
      EventHandler<wxCommandEvent>([c](wxCommandEvent&) { static_cast<void>(end_review_pass(c)); });
  bind_on(w.button_guess_0, wxEVT_BUTTON, end_pass);
  bind_on(w.button_feedback_0, wxEVT_BUTTON, end_pass);
  bind_on(w.button_feedback_edit_card, wxEVT_BUTTON, take_then(c, edit_current_card));
  bind_on(w.button_feedback_flag_card, wxEVT_BUTTON, pass_on_after(c, toggle_card_flag));
}

// ---- Menu items -----------------------------------------------------------------------------

EventHandler<wxCommandEvent> posting(wxFrame* frame, int command) {
  // Nothing runs inside the menu event itself. The command comes back to the frame as a new menu
  // event and reaches on_frame_menu_event through the handler that wire_main_window_handlers binds
  // to the frame.
  return [frame = WindowHandle<wxFrame>(frame), command](wxCommandEvent& event) {
    post_menu_command(frame.get(), command, event);
  };
}

// For items whose action runs inside the menu event rather than through the frame's queue. The
// event is taken first, so the frame's general menu handler does not see it as well.
EventHandler<wxCommandEvent> direct(const HandlerContext& context,
                                    void (*action)(const HandlerContext&)) {
  return take_then(context, action);
}

void bind_file_menu(const HandlerContext& c, wxFrame* frame) {
  const MainWindow& w = c.window;
  bind_menu_item(w.menu_open_deck, posting(frame, command_id::kOpenDeck));
  for (std::size_t slot = 0; slot < kRecentDeckSlots; ++slot) {
    // The slots have no fixed command in this table: each handler carries its slot index, from 0
    // to kRecentDeckSlots - 1, and the posting function turns it into a command.
    bind_menu_item(w.menu_recent_deck_slots[slot],
                   [frame = WindowHandle<wxFrame>(frame), slot](wxCommandEvent& event) {
                     post_recent_deck_command(frame.get(), slot, event);
                   });
  }
  bind_menu_item(w.menu_options, posting(frame, command_id::kOptions));
  bind_menu_item(w.menu_deck_properties, posting(frame, command_id::kDeckProperties));
  bind_menu_item(w.menu_edit_deck_properties, posting(frame, command_id::kEditDeckProperties));
  bind_menu_item(w.menu_learning_dashboard, posting(frame, command_id::kLearningDashboard));
  bind_menu_item(w.menu_scrub_review_database, posting(frame, command_id::kScrubReviewDatabase));
  bind_menu_item(w.menu_reclaim_database_space, posting(frame, command_id::kReclaimDatabaseSpace));
  bind_menu_item(w.menu_quit, [frame = WindowHandle<wxFrame>(frame)](wxCommandEvent& event) {
    take_event(event);
    close_frame(frame.get());
  });
}

void bind_cards_menu(const HandlerContext& c, wxFrame* frame) {
  const MainWindow& w = c.window;
  bind_menu_item(w.menu_add_card, posting(frame, command_id::kAddCard));
  bind_menu_item(w.menu_add_card_batch, posting(frame, command_id::kAddCardBatch));
  bind_menu_item(w.menu_edit_card, posting(frame, command_id::kEditCard));
  bind_menu_item(w.menu_remove_card, posting(frame, command_id::kRemoveCard));
  bind_menu_item(w.menu_toggle_card_suspension, direct(c, toggle_selected_card_suspension));
  bind_menu_item(w.menu_toggle_card_flag, direct(c, toggle_card_flag));
  // Starts the same pass as the flagged-cards button, but takes the event first, which
  // change_then_redraw does not do. Write access again ends with its statement, before the redraw
  // reads.
  bind_menu_item(w.menu_review_flagged_cards, [c](wxCommandEvent& event) {
    take_event(event);
    start_flagged_pass(*c.state->write());
    refresh_main_window(c.window, *c.state->read());
  });
  bind_menu_item(w.menu_toggle_card_deferral, direct(c, toggle_selected_card_deferral));
  bind_menu_item(w.menu_toggle_card_reversal, direct(c, toggle_selected_card_reversal));
  bind_menu_item(w.menu_toggle_card_reversal_exclusion,
                 direct(c, toggle_selected_card_reversal_exclusion));
  bind_menu_item(w.menu_make_eligible_cards_reversible,
                 posting(frame, command_id::kMakeEligibleCardsReversible));
  bind_menu_item(w.menu_undo_last_bulk_reversal, posting(frame, command_id::kUndoLastBulkReversal));
}

void bind_view_and_help_menus(const HandlerContext& c, wxFrame* frame) {
  const MainWindow& w = c.window;
  using Sort = ReadyCardSort;
  using Direction = ReadyCardSortDirection;
  // The key is optional only to match on_sort_menu_item, where no key means that a direction item
  // was chosen; every entry here has one. The pointers into the window are used only while the
  // loop binds, and the handlers keep copies of the key and direction.
  const std::pair<const MenuItemRef*, std::optional<Sort>> keys[] = {
      {&w.menu_sort_deck_order, Sort::DeckOrder},
      {&w.menu_sort_next_scheduled, Sort::NextScheduledReview},
      {&w.menu_sort_last_reviewed, Sort::LastReviewed},
      {&w.menu_sort_prompt_text, Sort::PromptText},
      {&w.menu_sort_response_text, Sort::ResponseText},
      {&w.menu_sort_estimated_recall, Sort::EstimatedRecall},
  };
  for (const auto& [item, key] : keys) {
    // The direction offered along with the key: sorting by last review starts with the latest, the
    // other keys start ascending. It is only an offer, since sort_after_item settles the result
    // from the current setting as well.
    const Direction direction =
        key == Sort::LastReviewed ? Direction::Descending : Direction::Ascending;
    bind_menu_item(*item, [c, key, direction](wxCommandEvent& event) {
      on_sort_menu_item(c, key, direction, event);
    });
  }
  for (const auto& [item, direction] :
       {std::pair{&w.menu_sort_ascending, Direction::Ascending},
        std::pair{&w.menu_sort_descending, Direction::Descending}}) {
    bind_menu_item(*item, [c, direction](wxCommandEvent& event) {
      on_sort_menu_item(c, std::nullopt, direction, event);
    });
  }
  bind_menu_item(w.menu_user_guide, posting(frame, command_id::kUserGuide));
  bind_menu_item(w.menu_report_bug, posting(frame, command_id::kReportBug));
  bind_menu_item(w.menu_project_wiki, posting(frame, command_id::kProjectWiki));
  bind_menu_item(w.menu_about, posting(frame, command_id::kAbout));
}

// ---- The ready list and its filters ---------------------------------------------------------

void on_ready_list_selected(const HandlerContext& c, wxCommandEvent& event) {
  // The row is wxNOT_FOUND when the event carries no selection; the state then keeps the card it
  // had.
  const int row = event.GetInt();
  if (row == wxNOT_FOUND) {
    return;
  }
  // select_ready_row borrows the state itself, so no guard may be held around it. On success only
  // Edit, Remove and the card menu are updated, which leaves the list's items alone while the list
  // is still reporting its selection.
  if (select_ready_row(c.state, row)) {
    update_selection_controls(c.window, *c.state->read());
  }
}

// The row is selected first so that the details are those of the card under the double click.
// Without a row the selection stays as it is, and show_card_details still runs.
void on_ready_list_double_click(const HandlerContext& c, wxCommandEvent& event) {
  if (event.GetInt() != wxNOT_FOUND) {
    static_cast<void>(select_ready_row(c.state, event.GetInt()));
  }
  show_card_details(c);
}

// Only the context-menu key (at no position) shows the menu here: a right click raises this
// event on the press too, and its menu is shown on the release, for the row it selected.
void on_frame_context_menu(const HandlerContext& c, wxContextMenuEvent& event) {
  const wxListBox* const list = c.window.list_ready_cards.get();
  // The handler sits on the frame, and context menu events climb from child windows to their
  // parents, so the focus test is what limits it to the list.
  if (list == nullptr || !list->HasFocus() || event.GetPosition() != wxDefaultPosition) {
    return;
  }
  show_ready_list_context_menu(c.window, c.state, std::nullopt);
  take_event(event);
}

void on_ready_filter_choice(const HandlerContext& c, wxCommandEvent& event) {
  // The guard is moved on with the change still unseen by others; refresh_after_list_change
  // rebuilds the rows under it and then gives it back.
  auto write = c.state->write();
  write->ready_card_filter = filter_kind_of_choice_position(event.GetInt());
  refresh_after_list_change(c, std::move(write));
}

void on_ready_filter_text(const HandlerContext& c, wxCommandEvent& event) {
  std::string text = from_wx(event.GetString());
  // When the event brings no text, the control is asked directly. If the box really is empty, the
  // answer is empty too and the filter is cleared. This happens before write access is taken, so
  // the control is not queried under the borrow.
  if (text.empty()) {
    c.window.text_ready_card_filter.with(
        [&text](wxTextCtrl& control) { text = from_wx(control.GetValue()); });
  }
  auto write = c.state->write();
  write->ready_text_filter = std::move(text);
  refresh_after_list_change(c, std::move(write));
}

// Picks the action first and runs it in one place at the end. A key without an action returns
// before the event is taken, so it is passed on, and the pointer cannot be null at the call as
// long as each other case sets it.
void handle_ready_list_key(const HandlerContext& c, wxKeyEvent& event) {
  void (*action)(const HandlerContext&) = nullptr;
  switch (ready_list_key_action(window_key_press(event))) {
    case ReadyListKeyAction::None:
      return;
    case ReadyListKeyAction::RemoveCard:
      action = remove_selected_card;
      break;
    case ReadyListKeyAction::ToggleSuspension:
      action = toggle_selected_card_suspension;
      break;
    case ReadyListKeyAction::ToggleFlag:
      action = toggle_card_flag;
      break;
    case ReadyListKeyAction::ToggleDeferral:
      action = toggle_selected_card_deferral;
      break;
    case ReadyListKeyAction::ToggleReversal:
      action = toggle_selected_card_reversal;
      break;
    case ReadyListKeyAction::ShowCardDetails:
      action = show_card_details;
      break;
  }
  // Taken before the action runs, in the same order as take_then, so a dialog opened by the action
  // does not leave the key undecided.
  take_event(event);
  action(c);
}

void on_ready_screen_key(const HandlerContext& c, wxKeyEvent& event) {
  // The read guard ends with the condition, which matters because the refresh below takes write
  // access. The refresh tests for a running pass itself, but testing here also leaves the key
  // untaken during one.
  if (c.state->read()->session || !is_refresh_key(event.GetKeyCode())) {
    return;
  }
  refresh_ready_screen_on_f5(c.window, c.state);
  take_event(event);
}

void bind_ready_list(const HandlerContext& c) {
  const MainWindow& w = c.window;
  bind_on(w.list_ready_cards, wxEVT_LISTBOX,
          EventHandler<wxCommandEvent>(
              [c](wxCommandEvent& event) { on_ready_list_selected(c, event); }));
  bind_on(w.list_ready_cards, wxEVT_LISTBOX_DCLICK,
          EventHandler<wxCommandEvent>(
              [c](wxCommandEvent& event) { on_ready_list_double_click(c, event); }));
  // The mouse position is relative to the list, the control that raised the event, which is the
  // coordinate system the pop-up function expects.
  bind_on(w.list_ready_cards, wxEVT_RIGHT_UP, EventHandler<wxMouseEvent>([c](wxMouseEvent& event) {
            show_ready_list_context_menu(c.window, c.state, event.GetPosition());
            take_event(event);
          }));
  bind_on(w.window, wxEVT_CONTEXT_MENU,
          EventHandler<wxContextMenuEvent>(
              [c](wxContextMenuEvent& event) { on_frame_context_menu(c, event); }));
  bind_on(w.choice_ready_card_filter, wxEVT_CHOICE,
          EventHandler<wxCommandEvent>(
              [c](wxCommandEvent& event) { on_ready_filter_choice(c, event); }));
  bind_on(
      w.text_ready_card_filter, wxEVT_TEXT,
      EventHandler<wxCommandEvent>([c](wxCommandEvent& event) { on_ready_filter_text(c, event); }));
  bind_on(w.list_ready_cards, wxEVT_KEY_DOWN,
          EventHandler<wxKeyEvent>([c](wxKeyEvent& event) { handle_ready_list_key(c, event); }));
}

// ---- Keys -----------------------------------------------------------------------------------

template <typename Window>
void push_window(std::vector<wxWindow*>& windows, const WindowHandle<Window>& handle) {
  // Controls that do not exist are left out, so the loops that bind the keys can dereference every
  // entry without a test.
  if (Window* const window = handle.get()) {
    windows.push_back(window);
  }
}

// The frame and the fourteen controls of the ready screen, in binding order.
std::vector<wxWindow*> ready_screen_key_windows(const MainWindow& w) {
  std::vector<wxWindow*> windows;
  push_window(windows, w.window);
  push_window(windows, w.panel_root);
  push_window(windows, w.panel_start_cycle);
  push_window(windows, w.text_cycle_summary);
  push_window(windows, w.list_ready_cards);
  push_window(windows, w.text_ready_card_filter);
  push_window(windows, w.choice_ready_card_filter);
  for (const auto& button : ready_screen_buttons(w)) {
    push_window(windows, button);
  }
  return windows;
}

// Begins with the ready screen's windows, because key-down events do not climb to parent windows
// and the focus may still be on one of those when a pass runs. These windows therefore get both
// key handlers, and on_ready_screen_key steps aside while a session exists.
std::vector<wxWindow*> review_key_windows(const MainWindow& w) {
  std::vector<wxWindow*> windows = ready_screen_key_windows(w);
  push_window(windows, w.text_prompt);
  push_window(windows, w.button_reveal_response);
  push_window(windows, w.button_guess_flag_card);
  push_window(windows, w.button_guess_defer_card);
  push_window(windows, w.text_response);
  push_window(windows, w.button_review_audio);
  push_window(windows, w.panel_guess_ratings);
  push_window(windows, w.panel_feedback_ratings);
  push_window(windows, w.button_feedback_edit_card);
  push_window(windows, w.button_feedback_flag_card);
  for (const auto& button : w.button_guess_ratings) {
    push_window(windows, button);
  }
  push_window(windows, w.button_guess_0);
  for (const auto& button : w.button_feedback_ratings) {
    push_window(windows, button);
  }
  push_window(windows, w.button_feedback_0);
  return windows;
}

}  // namespace

// Menu events arrive at the frame, so the handler is bound there and narrowed to the item by its
// id. An item without a frame is skipped silently.
void bind_menu_item(const MenuItemRef& item, EventHandler<wxCommandEvent> handler) {
  if (wxFrame* const frame = item.frame()) {
    bind_handler(*frame, wxEVT_MENU, std::move(handler), item.id());
  }
}

void post_menu_command(wxFrame* frame, int command, wxCommandEvent& event) {
  // Taken even when there is no frame to post to, so the original event is not passed on in either
  // case.
  take_event(event);
  if (frame == nullptr) {
    return;
  }
  wxCommandEvent posted(wxEVT_MENU, command);
  posted.SetEventObject(frame);
  // The pending queue keeps its own copy, so the local event may go out of scope here. The command
  // runs from a later turn of the event loop, when this handler and any borrow around it have
  // ended.
  frame->GetEventHandler()->AddPendingEvent(posted);
}

void on_sort_menu_item(const HandlerContext& context, std::optional<ReadyCardSort> key,
                       ReadyCardSortDirection direction, wxCommandEvent& event) {
  take_event(event);
  auto write = context.state->write();
  // Takes the current sort and direction together with the chosen item; a direction item passes no
  // key. Both results are stored under the one write access that read the old values, so no other
  // change can slip in between.
  const SortSetting setting =
      sort_after_item({write->ready_card_sort, write->ready_card_sort_direction}, key, direction);
  write->ready_card_sort = setting.sort;
  write->ready_card_sort_direction = setting.direction;
  refresh_after_list_change(context, std::move(write));
}

// Takes over the caller's write access, so the rows are rebuilt under the same borrow as the
// setting they depend on. The guard is then moved into a local that dies at once, because the
// parameter itself would last past the redraw and overlap its read access.
void refresh_after_list_change(const HandlerContext& context,
                               BorrowCell<AppState>::WriteGuard write) {
  refresh_rows_and_selection(*write);
  { const auto release = std::move(write); }
  refresh_main_window_and_card_buttons(context.window, *context.state->read());
}

void bind_review_keys(const MainWindow& window, const HandlerContext& context) {
  // All review key handlers share one immutable context, which lives as long as the last of them,
  // instead of each holding a copy.
  const auto shared = std::make_shared<const HandlerContext>(context);
  for (wxWindow* const target : review_key_windows(window)) {
    bind_handler(*target, wxEVT_KEY_DOWN, [shared](wxKeyEvent& event) {
      handle_review_key(shared->state, shared->window, event);
    });
  }
}

void bind_ready_screen_keys(const MainWindow& window, const SharedAppState& state) {
  for (wxWindow* const target : ready_screen_key_windows(window)) {
    bind_handler(*target, wxEVT_KEY_DOWN,
                 [context = HandlerContext{state, window}](wxKeyEvent& event) {
                   on_ready_screen_key(context, event);
                 });
  }
}

// Meant to run once per window: a second call would bind everything again, and a button whose
// event is passed on would then run its action twice for one click.
void wire_main_window_handlers(const MainWindow& window, const SharedAppState& state,
                               const TimerSlot& due_timer, const TimerSlot& tray_timer,
                               const TrayCell& tray) {
  const HandlerContext context{state, window};
  wxFrame* const frame = window.window.get();
  bind_frame_size_to_tray(window, state, tray);
  // Bound without an item id, so it hears the commands that the posting handlers send back to the
  // frame.
  bind_on(
      window.window, wxEVT_MENU,
      EventHandler<wxCommandEvent>([c = TrayHandlerContext{state, tray, window}](
                                       wxCommandEvent& event) { on_frame_menu_event(c, event); }));
  // Closing needs more than the usual context: the tray and both timer slots are shared with the
  // handler, so it sees whatever timers the slots hold at that moment.
  bind_on(window.window, wxEVT_CLOSE_WINDOW,
          EventHandler<wxCloseEvent>(
              [c = CloseHandlerContext{state, tray, due_timer, tray_timer, window}](
                  wxCloseEvent& event) { frame_close(c, event); }));
  bind_file_menu(context, frame);
  bind_pass_buttons(context);
  bind_cards_menu(context, frame);
  bind_view_and_help_menus(context, frame);
  bind_on(window.button_ready_add_card, wxEVT_BUTTON, take_then(context, run_add_card));
  bind_on(window.button_ready_edit_card, wxEVT_BUTTON, take_then(context, run_edit_selected_card));
  bind_on(window.button_ready_remove_card, wxEVT_BUTTON, take_then(context, remove_selected_card));
  bind_ready_list(context);
  bind_review_buttons(context);
  // The ready list gets key handlers from bind_ready_list and from the next two calls. wxWidgets
  // tries handlers bound later first, so reordering these calls changes which one sees a key
  // before the others.
  bind_review_keys(window, context);
  bind_ready_screen_keys(window, state);
  bind_menu_accelerators(window, state);
}

// The slot starts with a null timer, so it can be handed to the close handler before any timer has
// been created and filled in later.
TimerSlot make_timer_slot() {
  return std::make_shared<BorrowCell<std::unique_ptr<wxTimer>>>();
}

}  // namespace velmor
