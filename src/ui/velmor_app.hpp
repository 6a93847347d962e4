// The toolkit application of the program: start-up when the toolkit initialises, and the last
// guard against a failure escaping an event handler.
#pragma once

#include <wx/app.h>

#include "platform/path_text.hpp"
#include "ui/window/handler_context.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

class VelmorApp : public wxApp {
 public:
  // Runs start_application; a fatal start-up error is printed and ends the program.
  bool OnInit() override;
  // Handlers catch their own failures; anything that still gets here is printed and the loop
  // goes on.
  bool OnExceptionInMainLoop() override;
};

// The files start-up reads: the settings file and the two legacy files merged into it once.
struct StartupFiles {
  Path settings;
  Path legacy_settings;
  Path legacy_last_deck;
};

// "velmor.ini", "velmor-settings.txt" and "velmor-last-open-deck.txt" beside the executable.
StartupFiles startup_files_beside_executable();

// What start-up made: the window always; the shared state, the tray cell and the two timer
// slots only after a working start (null after a failed one).
struct StartedProgram {
  MainWindow window;
  SharedAppState state;
  TrayCell tray;
  TimerSlot due_timer;
  TimerSlot tray_timer;
};

// Builds the main window from its layout, merges the legacy files, brings the settings and the
// interface language up, opens the start-up deck into the shared state, starts the minute timer
// and the tray poll, binds every handler, refreshes the window and shows it centred. A failed
// merge (in English) or a deck that cannot be opened (in the settings' language) leaves the
// window inert in the failed-start state. Fatal (UiFatalError) when the layout is broken.
StartedProgram start_application(const StartupFiles& files);
void start_application();

// The program's main: runs the toolkit's application with the command line unchanged. 0 once
// the window has closed (the close after a tray was used ends the process with 0 itself), 1 when
// start-up failed on a broken layout.
int run_main(int argc, char** argv);

}  // namespace velmor
