/*
 * Menu events become commands here and are run in frame_menu. The two tray commands go to the tray
 * code; the others run through an action window built for that one call. A recent deck takes a
 * detour: its command is posted to the frame and comes back later as an ordinary menu event.
 */
#include "ui/window/frame_commands.hpp"

#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/ui_fatal.hpp"
#include "ui/tray/resident_tray.hpp"
#include "ui/window/main_window_actions.hpp"

namespace velmor {

void on_frame_menu_event(const TrayHandlerContext& context, wxCommandEvent& event) {
  const std::optional<MenuCommand> command = MenuCommandTable::command_for_id(event.GetId());
  if (!command) {
    return;
  }
  take_event(event);
  frame_menu(command->command, command->slot, context.window, context.state, context.tray);
}

void frame_menu(FrameCommand command, std::size_t slot, const MainWindow& window,
                const SharedAppState& state, const TrayCell& tray) {
  switch (command) {
    case FrameCommand::RestoreFromTray:
      return run_restore_from_tray_command(TrayHandlerContext{state, tray, window});
    case FrameCommand::QuitFromTray:
      return run_quit_from_tray_command(TrayHandlerContext{state, tray, window});
    // The action window lives on the stack, so nothing may keep a reference to it after the
    // command returns.
    default: {
      WxActionWindow actions(window, state);
      run_frame_command(action_context(actions, state),
                        MenuCommand{command, static_cast<std::uint8_t>(slot)});
    }
  }
}

void post_recent_deck_command(wxFrame* frame, std::size_t slot, wxCommandEvent& event) {
  take_event(event);
  if (slot >= MenuCommandTable::kRecentDeckSlots) {
    fail_fatal("recent deck command index must be within the menu slot range");
  }
  if (frame == nullptr) {
    return;
  }
  // Slot 3 gives the first recent-deck id plus 3. The queue stores a clone, so this local event
  // may end here.
  wxCommandEvent posted(wxEVT_MENU, MenuCommandTable::kFirstRecentDeckId + static_cast<int>(slot));
  posted.SetEventObject(frame);
  frame->GetEventHandler()->AddPendingEvent(posted);
}

}  // namespace velmor
