// The toolkit application of the program: start-up when the toolkit initialises, and the last
// guard against a failure escaping an event handler.
#pragma once

#include <wx/app.h>

namespace velmor {

class VelmorApp : public wxApp {
 public:
  // Runs start_application; a fatal start-up error is printed and ends the program.
  bool OnInit() override;
  // Handlers catch their own failures; anything that still gets here is printed and the loop
  // goes on.
  bool OnExceptionInMainLoop() override;
};

// Builds the main window from its layout, brings the settings and the interface language up,
// and shows the window centred. Fatal (UiFatalError) when the layout is broken.
void start_application();

// The program's main: runs the toolkit's application with the command line unchanged. 0 once
// the window has closed, 1 when start-up failed.
int run_main(int argc, char** argv);

}  // namespace velmor
