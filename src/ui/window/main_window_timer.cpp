/*
 * Recounts the due cards, rebuilds the ready rows and redraws the window after an action, on F5 or
 * on the timer's tick. Each path changes the state under write access, gives that back, and
 * redraws under read access. The two after-action paths share rebuild_and_redraw and differ in
 * where they put the focus. The tick also weighs the new count against the stored one and may play
 * a reminder before it rebuilds.
 */
#include "ui/window/main_window_timer.hpp"

#include <optional>
#include <utility>

#include "app/cards/deck_file_write.hpp"
#include "app/state/review_cache.hpp"
#include "ui/tray/resident_tray.hpp"
#include "ui/window/main_window_refresh.hpp"

namespace velmor {
namespace {

DueReminderPlayer& reminder_player() {
  static DueReminderPlayer player = play_due_reminder_sound;
  return player;
}

// A failed count becomes none, so the refreshes that store this result drop the old count; the
// tick instead keeps it when its own count fails.
std::optional<std::uint64_t> due_or_none(const AppState& state) {
  const auto count = compute_ready_due_count(state);
  return count ? std::optional<std::uint64_t>(count->due) : std::nullopt;
}

bool frame_visible(const MainWindow& window) {
  const wxFrame* const frame = window.window.get();
  return frame != nullptr && frame->IsShown() && !frame->IsIconized();
}

bool pass_running(const SharedAppState& state) {
  return state->read()->session != nullptr;
}

// Rows, selection and the due count under write access; then the redraw under read access.
template <typename AfterRedraw>
void rebuild_and_redraw(const MainWindow& window, const SharedAppState& state,
                        AfterRedraw after_redraw) {
  // Nothing from here to the end of the redraw changes a card.
  const CardsHeldUnchanged held(*state->read());
  {
    const auto write = state->write();
    refresh_rows_and_selection(*write);
    write->last_due_count = due_or_none(*write);
  }
  // The block above has ended, so the write access is gone before this read access starts, which
  // then lasts through after_redraw.
  const auto read = state->read();
  refresh_main_window(window, *read);
  after_redraw(*read);
}

}  // namespace

DueReminderPlayer replace_due_reminder_player(DueReminderPlayer player) {
  return std::exchange(reminder_player(), std::move(player));
}

void refresh_after_card_action(const MainWindow& window, const SharedAppState& state) {
  rebuild_and_redraw(window, state, [&window](const AppState& read) {
    if (deck_has_study_items(read)) {
      window.list_ready_cards.with([](wxListBox& list) { list.SetFocus(); });
    } else {
      window.text_cycle_summary.with([](wxTextCtrl& text) { text.SetFocus(); });
    }
  });
}

void refresh_after_menu_action(const MainWindow& window, const SharedAppState& state,
                               FocusTarget target) {
  rebuild_and_redraw(window, state, [&](const AppState& read) {
    focus_main_window_control(window, target, deck_has_study_items(read));
  });
}

void refresh_ready_screen_on_f5(const MainWindow& window, const SharedAppState& state) {
  if (pass_running(state)) {
    return;
  }
  const CardsHeldUnchanged held(*state->read());
  {
    const auto write = state->write();
    write->last_due_count = due_or_none(*write);
    refresh_rows_and_selection(*write);
  }
  refresh_main_window_and_card_buttons(window, *state->read());
}

void on_ready_timer_tick(const MainWindow& window, const SharedAppState& state,
                         const TrayCell& tray) {
  std::expected<ReadyDueCount, std::string> count;
  // Nothing in the tick changes a card, but for what runs inside the reminder's own loop.
  std::optional<CardsHeldUnchanged> held;
  {
    const auto read = state->read();
    if (read->session) {
      return;
    }
    // Declared outside the block, the hold outlives this read access and covers the rebuild below
    // unless a reminder ends it first.
    held.emplace(*read);
    count = compute_ready_due_count(*read);
  }
  std::optional<bool> reminder_more;
  if (count) {
    const auto write = state->write();
    ReminderContext context;
    context.policy = write->settings.sound_notification_policy;
    context.window_visible = frame_visible(window);
    context.in_tray = tray->read()->visibility == TrayVisibility::InTray;
    // Read before the new count overwrites it: with 3 stored and 5 counted, the context gets 3 and
    // 5, then 5 is stored for the next tick.
    context.last_due_count = write->last_due_count;
    context.new_due_count = count->due;
    const ReminderSound sound = decide_reminder(context);
    write->last_due_count = count->due;
    if (sound != ReminderSound::None) {
      reminder_more = sound == ReminderSound::MoreDue;
    }
  }
  // The write access is given back first: the sound may run a modal loop of its own.
  if (reminder_more) {
    // Cards may change inside the player's loop, so the hold has to end here; the rebuild below
    // works from the state as the loop left it.
    held.reset();
    reminder_player()(*reminder_more);
  }
  // Each guard lives only to the end of its statement, so these three borrows follow one another
  // without overlapping.
  refresh_rows_and_selection(*state->write());
  note_deck_changed_elsewhere(*state->write());
  refresh_main_window_and_card_buttons(window, *state->read());
}

}  // namespace velmor
