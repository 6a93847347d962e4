// The minute timer's tick and the refreshes that end an action: each rebuilds the rows and the
// selection, stores the due count and redraws the window; only the tick plays the reminder.
#pragma once

#include <functional>

#include "ui/model/main_window_input_model.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

void on_ready_timer_tick(const MainWindow& window, const SharedAppState& state,
                         const TrayCell& tray);
// After a card or deck operation; the focus goes to the list, or the summary without items.
void refresh_after_card_action(const MainWindow& window, const SharedAppState& state);
// After a menu command; the focus goes back to the target unless it is none.
void refresh_after_menu_action(const MainWindow& window, const SharedAppState& state,
                               FocusTarget target);
// F5 on the ready screen; nothing while a pass runs. The focus stays.
void refresh_ready_screen_on_f5(const MainWindow& window, const SharedAppState& state);

// How the tick plays a reminder; `more` asks for the sound of more reviews due.
using DueReminderPlayer = std::function<void(bool more)>;
// Replaces the player (tests record the reminders through it); the previous one back.
DueReminderPlayer replace_due_reminder_player(DueReminderPlayer player);

}  // namespace velmor
