// The frame-wide command handler: posted command ids mapped to the frame's commands.
#pragma once

#include <cstddef>

#include <wx/event.h>
#include <wx/frame.h>

#include "ui/handler_context.hpp"

namespace velmor {

void on_frame_menu_event(const TrayHandlerContext& context, wxCommandEvent& event);
// Posts the recent-deck command of the slot (0-7) to the frame.
void post_recent_deck_command(wxFrame* frame, std::size_t slot, wxCommandEvent& event);

}  // namespace velmor
