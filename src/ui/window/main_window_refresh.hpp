// The main window redrawn from the state: the whole refresh in every mode, the ready list's
// items, the card menu, the ready list's context menu, and the focus taken and given back
// around an action.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "app/state/app_state.hpp"
#include "ui/model/main_window_input_model.hpp"
#include "ui/model/main_window_view_model.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

// Redraws every control from the state; the caller holds a read borrow. Writes only the ready
// rows, the list-refresh flag and the card audio of the state.
void refresh_main_window(const MainWindow& window, const AppState& state);

// The refresh, then Edit and Remove enabled by whether the selected card is listed, in any mode:
// the card menu it sets already follows the rows it wrote, so nothing needs computing again.
void refresh_main_window_and_card_buttons(const MainWindow& window, const AppState& state);

// The two halves of the refresh: the view decided from the state, and the view applied to the
// controls (writing the ready rows, the refill flag and the card audio of the state).
MainWindowView compose_refresh_view(const AppState& state);
void apply_main_window_view(const MainWindow& window, const AppState& state, MainWindowView view);

// Makes the list's items equal to the labels with the fewest changes, each row showing the
// study item given for it; keeps both beside the list for the next comparison.
void fill_ready_list_rows(const MainWindow& window, std::span<const std::size_t> row_items,
                          std::vector<std::string> labels);

// Relabels and enables the card menu items (the caller holds a read borrow).
void update_card_menu_items(const MainWindow& window, const AppState& state);
void apply_card_menu(const MainWindow& window, const CardMenuView& menu);

// Edit and Remove follow whether the selected card is listed; then the card menu.
void update_selection_controls(const MainWindow& window, const AppState& state);

// The card commands for the selected card over the list, at the position in the list's
// coordinates or at the mouse. Takes its own read borrow and gives it back before the pop-up.
void show_ready_list_context_menu(const MainWindow& window, const SharedAppState& state,
                                  std::optional<wxPoint> position);

FocusTarget focused_ready_control(const MainWindow& window);
void focus_main_window_control(const MainWindow& window, FocusTarget target, bool has_items);
ReviewFocusTarget focused_review_control(const MainWindow& window);
void restore_review_focus(const MainWindow& window, ReviewFocusTarget target);

}  // namespace velmor
