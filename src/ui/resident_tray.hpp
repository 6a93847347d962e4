// The notification-area icon the minimised window hides behind, and the reminder sounds.
#pragma once

#include "ui/handler_context.hpp"

namespace velmor {

// Binds the frame's size handler: an iconized frame goes behind the tray icon when the setting
// is on.
void bind_frame_size_to_tray(const MainWindow& window, const SharedAppState& state,
                             const TrayCell& tray);
// The sound of more reviews due when `more`, else the first-due sound.
void play_due_reminder_sound(bool more);

}  // namespace velmor
