/*
 * Turns a key pressed in the main window into a menu command. Each hooked key is matched against
 * the items' accelerators, given the interface language, the focused ready control and a fresh
 * reading of which items are enabled. On a match the event is taken and the item's own menu sends
 * its event, so the command runs through the same handler as a click.
 */
#include "ui/window/menu_accelerators.hpp"

#include <array>

#include "ui/toolkit/handler_chain.hpp"
#include "ui/window/main_window_refresh.hpp"

namespace velmor {
namespace {

AcceleratedItemStates enabled_items(const MainWindow& window) {
  // An item that is not found stays false, the same as a disabled one.
  AcceleratedItemStates enabled{};
  for (const AcceleratedItem item : kAcceleratedItems) {
    const wxMenuItem* const found = accelerated_menu_item(window, item).find();
    enabled[static_cast<std::size_t>(item)] = found != nullptr && found->IsEnabled();
  }
  return enabled;
}

// As a click on the item: its menu sends the menu event, which reaches the item's handler.
void choose(const MenuItemRef& item) {
  if (wxMenuItem* const found = item.find(); found != nullptr && found->GetMenu() != nullptr) {
    found->GetMenu()->SendEvent(item.id());
  }
}

void on_accelerator_key(const HandlerContext& c, wxKeyEvent& event) {
  // The read access ends with this statement, so this function holds none when the chosen item's
  // handler runs inside SendEvent().
  const Language language = c.state->read()->language;
  const auto item = accelerated_item_for_key(
      window_key_press(event), focused_ready_control(c.window), language, enabled_items(c.window));
  if (!item) {
    return;
  }
  take_event(event);
  choose(accelerated_menu_item(c.window, *item));
}

}  // namespace

// A key without a character, such as an arrow, has 0 as its Unicode key, and only the key code
// tells it apart.
KeyPress window_key_press(const wxKeyEvent& event) {
  return {event.GetKeyCode(), static_cast<std::uint32_t>(event.GetUnicodeKey()),
          event.ControlDown(), event.AltDown(), event.ShiftDown()};
}

const MenuItemRef& accelerated_menu_item(const MainWindow& w, AcceleratedItem item) {
  // In the order of AcceleratedItem.
  static constexpr std::array<MenuItemRef MainWindowMenuItems::*, kAcceleratedItemCount> items = {
      &MainWindowMenuItems::menu_open_deck,
      &MainWindowMenuItems::menu_learning_dashboard,
      &MainWindowMenuItems::menu_add_card,
      &MainWindowMenuItems::menu_edit_card,
      &MainWindowMenuItems::menu_remove_card,
      &MainWindowMenuItems::menu_toggle_card_flag,
      &MainWindowMenuItems::menu_toggle_card_deferral,
      &MainWindowMenuItems::menu_toggle_card_reversal,
  };
  // A value past the table makes at() throw instead of reading beyond it.
  return w.*items.at(static_cast<std::size_t>(item));
}

void bind_menu_accelerators(const MainWindow& window, const SharedAppState& state) {
  window.window.with([&](wxFrame& frame) {
    bind_handler(frame, wxEVT_CHAR_HOOK,
                 [context = HandlerContext{state, window}](wxKeyEvent& event) {
                   on_accelerator_key(context, event);
                 });
  });
}

}  // namespace velmor
