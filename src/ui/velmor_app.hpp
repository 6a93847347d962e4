// The toolkit application of the program: start-up when the toolkit initialises, and the last
// guard against a failure escaping an event handler.
#pragma once

#include <wx/app.h>

#include "platform/path_text.hpp"
#include "ui/main_window.hpp"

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

// Builds the main window from its layout, merges the legacy files, brings the settings and the
// interface language up, and shows the window centred; a failed merge leaves the window in the
// failed-start state, in English. Fatal (UiFatalError) when the layout is broken.
MainWindow start_application(const StartupFiles& files);
void start_application();

// The program's main: runs the toolkit's application with the command line unchanged. 0 once
// the window has closed, 1 when start-up failed.
int run_main(int argc, char** argv);

}  // namespace velmor
