// Closing the main window: timers and audio stopped, the list's view saved, the window let go.
#pragma once

#include <wx/event.h>

#include "ui/window/handler_context.hpp"

namespace velmor {

void frame_close(const CloseHandlerContext& context, wxCloseEvent& event);

}  // namespace velmor
