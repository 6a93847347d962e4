// Every handler of the main window, bound once in a fixed order: the frame's size, command and
// close handlers, the menu items, the buttons, the ready list with its filters and context menu,
// and the keys of the review panels and the ready screen.
#pragma once

#include <optional>

#include <wx/event.h>
#include <wx/frame.h>

#include "ui/toolkit/handler_chain.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

// The fixed ids the menu items post to the frame, with the frame-wide handler running them.
namespace command_id {
inline constexpr int kRestoreFromTray = 32001;
inline constexpr int kQuitFromTray = 32002;
inline constexpr int kRemoveCard = 32011;
inline constexpr int kMakeEligibleCardsReversible = 32012;
inline constexpr int kUndoLastBulkReversal = 32013;
inline constexpr int kScrubReviewDatabase = 32014;
inline constexpr int kReclaimDatabaseSpace = 32015;
inline constexpr int kDeckProperties = 32016;
inline constexpr int kEditDeckProperties = 32017;
inline constexpr int kOpenDeck = 32020;
inline constexpr int kOptions = 32021;
inline constexpr int kLearningDashboard = 32022;
inline constexpr int kAddCard = 32023;
inline constexpr int kAddCardBatch = 32024;
inline constexpr int kEditCard = 32025;
inline constexpr int kUserGuide = 32026;
inline constexpr int kAbout = 32027;
inline constexpr int kReportBug = 32028;
inline constexpr int kProjectWiki = 32029;
}  // namespace command_id

void wire_main_window_handlers(const MainWindow& window, const SharedAppState& state,
                               const TimerSlot& due_timer, const TimerSlot& tray_timer,
                               const TrayCell& tray);
void bind_review_keys(const MainWindow& window, const HandlerContext& context);
void bind_ready_screen_keys(const MainWindow& window, const SharedAppState& state);

// The tail of every change of the list's settings, entered with the write access: the rows are
// rebuilt under it, then the window is redrawn under read access. The focus stays.
void refresh_after_list_change(const HandlerContext& context,
                               BorrowCell<AppState>::WriteGuard write);

// Binds the handler on the item's frame for its XRC id; nothing when the frame is gone.
void bind_menu_item(const MenuItemRef& item, EventHandler<wxCommandEvent> handler);
// Takes the event and queues a menu event with the id, the frame as its object, on the frame.
void post_menu_command(wxFrame* frame, int command_id, wxCommandEvent& event);
// A sort key (with its own direction) or, without a key, a direction alone.
void on_sort_menu_item(const HandlerContext& context, std::optional<ReadyCardSort> key,
                       ReadyCardSortDirection direction, wxCommandEvent& event);

}  // namespace velmor
