// The main window's key hook for the menu accelerators. GTK gives a key to the focused control
// before the menus, and some controls bind accelerator keys of their own (the card list moves
// its cursor on Ctrl+N and Ctrl+P, the read-only texts select all on Ctrl+A), so the hook runs
// an enabled item's accelerator first, from whichever control of the window has the focus.
#pragma once

#include <wx/event.h>

#include "ui/model/menu_accelerators_model.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

// The key of a key event as the window's key decisions take it.
KeyPress window_key_press(const wxKeyEvent& event);

// The menu item that carries the accelerator.
const MenuItemRef& accelerated_menu_item(const MainWindow& window, AcceleratedItem item);

// Binds the hook on the frame: a key that is the accelerator of an enabled item (and that the
// focused filter field does not keep) chooses that item as the menu would, and goes no further.
void bind_menu_accelerators(const MainWindow& window, const SharedAppState& state);

}  // namespace velmor
