// The frame-wide command handler: posted command ids mapped to the frame's commands, each run
// by the flows of main_window_actions_model.hpp on the real window.
#pragma once

#include <cstddef>

#include <wx/event.h>
#include <wx/frame.h>

#include "ui/model/frame_commands_model.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

// The frame's menu handler for any id: a command id is taken and run, any other id passed on.
void on_frame_menu_event(const TrayHandlerContext& context, wxCommandEvent& event);
void frame_menu(FrameCommand command, std::size_t slot, const MainWindow& window,
                const SharedAppState& state, const TrayCell& tray);
// Posts the recent-deck command of the slot (0-7) to the frame.
void post_recent_deck_command(wxFrame* frame, std::size_t slot, wxCommandEvent& event);

}  // namespace velmor
