// Operations the main window already calls whose own code is not written yet: each says so on
// standard error and does nothing else.

#include <iostream>
#include <string_view>

#include "ui/main_window_close.hpp"
#include "ui/resident_tray.hpp"

namespace velmor {
namespace {

void not_built_yet(std::string_view name) {
  std::cerr << "not built yet: " << name << '\n';
}

}  // namespace

void bind_frame_size_to_tray(const MainWindow&, const SharedAppState&, const TrayCell&) {
  not_built_yet("bind_frame_size_to_tray");
}
void play_due_reminder_sound(bool) {
  not_built_yet("play_due_reminder_sound");
}
void restore_from_resident_tray(const TrayHandlerContext&) {
  not_built_yet("restore_from_resident_tray");
}
void quit_from_resident_tray(const TrayHandlerContext&) {
  not_built_yet("quit_from_resident_tray");
}
void frame_close(const CloseHandlerContext&, wxCloseEvent&) {
  not_built_yet("frame_close");
}

}  // namespace velmor
