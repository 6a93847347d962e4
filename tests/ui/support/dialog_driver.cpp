/*
 * Answers message boxes and file dialogs from a queue of ids, and lets any other modal dialog open
 * with the next queued script posted to it. The hook works from construction to destruction, so
 * scripts must be queued before the dialog that uses them is shown.
 */
#include "support/dialog_driver.hpp"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace velmor::testing {

DialogDriver::DialogDriver() {
  Register();
}

DialogDriver::~DialogDriver() {
  Unregister();
  EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " dialog scripts never ran";
}

DialogDriver& DialogDriver::then(Script script) {
  scripts_.push_back(std::move(script));
  return *this;
}

DialogDriver& DialogDriver::answer_boxes(std::vector<int> answers) {
  box_answers_.insert(box_answers_.end(), answers.begin(), answers.end());
  return *this;
}

int DialogDriver::Enter(wxDialog* dialog) {
  if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
      dynamic_cast<wxFileDialog*>(dialog) != nullptr) {
    boxes_.push_back(record_dialog(*dialog));
    if (box_answers_.empty()) {
      return wxID_OK;
    }
    const int answer = box_answers_.front();
    box_answers_.pop_front();
    return answer;
  }
  dialogs_.push_back(from_wx(dialog->GetTitle()));
  dialog_buttons_.push_back(record_dialog(*dialog).buttons);
  if (scripts_.empty()) {
    ADD_FAILURE() << "no script for the dialog " << dialogs_.back();
    return wxID_CANCEL;
  }
  Script script = std::move(scripts_.front());
  scripts_.pop_front();
  // Enter runs before the modal loop starts, when a script could not yet end it.
  dialog->CallAfter([dialog, script = std::move(script)] {
    try {
      script(*dialog);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "dialog script failed: " << error.what();
    }
    // Also reached after a script threw; a dialog left modal would block the test inside
    // ShowModal.
    if (dialog->IsModal()) {
      ADD_FAILURE() << "the script left the dialog " << from_wx(dialog->GetTitle()) << " open";
      dialog->EndModal(wxID_CANCEL);
    }
  });
  // wxID_NONE lets the dialog open; another value would become ShowModal's result without showing
  // it.
  return wxID_NONE;
}

void DialogDriver::Exit(wxDialog*) {}

void press_escape(wxDialog& dialog) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.SetEventObject(&dialog);
  event.m_keyCode = WXK_ESCAPE;
  dialog.HandleWindowEvent(event);
}

}  // namespace velmor::testing
