#include "ui/velmor_app.hpp"

#include <exception>
#include <iostream>

#include "app/app_config.hpp"
#include "app/file_ops.hpp"
#include "texts/message_builders.hpp"
#include "ui/ui_language.hpp"

namespace velmor {
namespace {

// Kept outside the application object, which the toolkit deletes when its run ends.
bool start_failed = false;

void show_centred(const MainWindow& window) {
  window.window.with([](wxFrame& frame) {
    frame.Show();
    frame.Centre(wxBOTH);
  });
}

void print_failure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  } catch (...) {
    std::cerr << "unknown failure\n";
  }
}

}  // namespace

StartupFiles startup_files_beside_executable() {
  return {resolve_beside_executable("velmor.ini"), resolve_beside_executable("velmor-settings.txt"),
          resolve_beside_executable("velmor-last-open-deck.txt")};
}

MainWindow start_application(const StartupFiles& files) {
  const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/false);
  const MainWindow window = build_main_window(loaded);
  const auto migrated =
      migrate_legacy_config(files.settings, files.legacy_settings, files.legacy_last_deck);
  if (!migrated) {
    // The settings were not read, so the window speaks English.
    apply_ui_language(window, Language::English);
    show_startup_failure(
        window, msg_review_start_failed(Language::English,
                                        display_text(migrated.error(), Language::English)));
  } else {
    apply_ui_language(window, load_startup_settings(files.settings).language);
  }
  show_centred(window);
  return window;
}

void start_application() {
  start_application(startup_files_beside_executable());
}

bool VelmorApp::OnInit() {
  try {
    start_application();
    return true;
  } catch (...) {
    print_failure(std::current_exception());
    start_failed = true;
    return false;
  }
}

bool VelmorApp::OnExceptionInMainLoop() {
  print_failure(std::current_exception());
  return true;
}

int run_main(int argc, char** argv) {
  wxApp::SetInstance(new VelmorApp);
  wxEntry(argc, argv);
  return start_failed ? 1 : 0;
}

}  // namespace velmor
