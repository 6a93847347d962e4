// The notification-area icon the minimised window hides behind, the frame's size handler and
// the 250 ms poll that send an iconized window there, the icon's menu, and the reminder sounds.
#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "ui/window/handler_context.hpp"

namespace velmor {

// The tray steps on the real desktop: the toolkit's icon object and the main frame.
bool minimize_to_resident_tray(const MainWindow& window, const TrayCell& tray, Language language);
void restore_from_resident_tray(const MainWindow& window, const TrayCell& tray);
void quit_from_resident_tray(const MainWindow& window, const TrayCell& tray);

// The icon's pop-up menu: "&Restore" (32001) and "&Quit" (32002) in the language.
std::unique_ptr<wxMenu> build_tray_menu(Language language);
// The icon's menu handler: queues the restore or quit command on the frame; other ids pass on.
void taskbar_menu(wxFrame* frame, wxCommandEvent& event);

// Binds the frame's size handler: an iconized frame goes behind the tray icon when the setting
// is on.
void bind_frame_size_to_tray(const MainWindow& window, const SharedAppState& state,
                             const TrayCell& tray);
// Starts the repeating 250 ms timer on the frame that does the same for an iconized frame whose
// minimise sent no size event, and brings back a frame whose tray went away.
TimerSlot start_tray_poll_timer(const MainWindow& window, const SharedAppState& state,
                                const TrayCell& tray);

// The frame commands of the icon's menu, run when the posted command arrives.
void run_restore_from_tray_command(const TrayHandlerContext& context);
void run_quit_from_tray_command(const TrayHandlerContext& context);

// The sound of more reviews due when `more`, else the first-due sound; the toolkit's bell when
// it cannot be played.
void play_due_reminder_sound(bool more);

}  // namespace velmor
