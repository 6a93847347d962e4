// The interface test harness: a toolkit application started once per test executable, a
// modal-dialog hook that records every dialog and message box and answers it without showing
// it, helpers that send events to real controls, and screenshots for people to look at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace velmor::testing {

// One dialog or message box that asked to be shown modally.
struct RecordedDialog {
  std::string class_name;  // e.g. "wxMessageDialog"
  std::string caption;
  std::string message;  // message boxes and file dialogs only
  long style = 0;       // message boxes only: wxOK, wxICON_ERROR, ...
  // The labels of its buttons as the user reads them, in the order the toolkit shows them: a
  // box's Yes, No, OK, Cancel for the buttons its style asks for; every button of a layout
  // dialog, without mnemonics; the file chooser's Cancel and Open as the toolkit labels them.
  std::vector<std::string> buttons;
};

// What a dialog that asks to be shown modally shows of itself.
RecordedDialog record_dialog(wxDialog& dialog);

// While it lives, every modal dialog is recorded and closed at once with the answer id.
class DialogRecorder : public wxModalDialogHook {
 public:
  explicit DialogRecorder(int answer = wxID_OK);
  ~DialogRecorder() override;

  void answer_with(int answer) { answer_ = answer; }
  const std::vector<RecordedDialog>& dialogs() const { return dialogs_; }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  int answer_;
  std::vector<RecordedDialog> dialogs_;
};

// Runs the toolkit's pending and idle work, so posted events and deferred deletions happen.
void process_pending_events();

// Lets the toolkit run until the condition holds, for up to about three seconds: real input
// comes through the X server, which other programs may be using too.
template <typename Condition>
bool wait_until(Condition condition) {
  for (int round = 0; round < 1500 && !condition(); ++round) {
    process_pending_events();
    wxMilliSleep(2);
  }
  return condition();
}

// Sends a click of the button as the toolkit would; true when a handler took it.
bool click(wxButton& button);

// Sends a key-down event with the key code, typed character and modifiers to the window; true
// when a handler took it.
bool press_key(wxWindow& window, int key_code, wxChar typed = 0, int modifiers = wxMOD_NONE);

// Shows the top-level window, lets it draw, and writes a PNG of its client area named after the
// name into the build tree's screenshot folder. Returns the file's path; no test compares pixels.
std::string save_screenshot(wxWindow& top_level, std::string_view name);

}  // namespace velmor::testing
