// A harness driver for dialogs shown for real: every layout dialog that asks to be shown modally
// is let through, and the next script of the queue runs inside its modal loop (queued on the
// dialog, so it runs once the loop turns) to fill controls, press keys and click buttons. Message
// boxes and file dialogs are recorded and answered at once, as the recorder does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "support/ui_harness.hpp"
#include "ui/toolkit/layout_loader.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor::testing {

class DialogDriver : public wxModalDialogHook {
 public:
  using Script = std::function<void(wxDialog&)>;

  DialogDriver();
  ~DialogDriver() override;

  // The script for the next layout dialog shown; it must end the dialog's modal loop.
  DialogDriver& then(Script script);
  // The answers to the next message boxes, in order; wxID_OK once they run out.
  DialogDriver& answer_boxes(std::vector<int> answers);

  const std::vector<RecordedDialog>& boxes() const { return boxes_; }
  // The title of every layout dialog shown, in order.
  const std::vector<std::string>& dialogs() const { return dialogs_; }
  // The labels of every button of each layout dialog shown, in order, as it opened.
  const std::vector<std::vector<std::string>>& dialog_buttons() const { return dialog_buttons_; }
  std::size_t scripts_left() const { return scripts_.size(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  std::deque<Script> scripts_;
  std::deque<int> box_answers_;
  std::vector<RecordedDialog> boxes_;
  std::vector<std::string> dialogs_;
  std::vector<std::vector<std::string>> dialog_buttons_;
};

// The named control of the dialog; fails the test when there is none.
template <typename Window>
Window& child(wxWindow& root, std::string_view name) {
  auto* const window = dynamic_cast<Window*>(find_named_window(root, name));
  if (window == nullptr) {
    ADD_FAILURE() << "no control " << name;
    throw std::runtime_error("no control " + std::string(name));
  }
  return *window;
}

inline void click_named(wxWindow& root, std::string_view button) {
  click(child<wxButton>(root, button));
}

inline void type_into(wxWindow& root, std::string_view field, std::string_view text) {
  child<wxTextCtrl>(root, field).ChangeValue(to_wx(text));
}

// The label's text as given, without the line breaks of a status line's wrapping.
inline std::string label_of(wxWindow& root, std::string_view label) {
  return unwrapped_label_text(child<wxStaticText>(root, label));
}

inline std::string text_in(wxWindow& root, std::string_view field) {
  return from_wx(child<wxTextCtrl>(root, field).GetValue());
}

// The exam question's answer field, which is named after the question's heading so that screen
// readers announce it.
inline wxTextCtrl& exam_answer_field(wxDialog& question) {
  wxWindow* const found = wxWindow::FindWindowByName(
      to_wx(label_of(question, "label_exam_question_status")), &question);
  auto* const field = dynamic_cast<wxTextCtrl*>(found);
  if (field == nullptr) {
    ADD_FAILURE() << "no answer field";
    throw std::runtime_error("no answer field");
  }
  return *field;
}

// Escape as the toolkit sends it to a dialog (the escape button is pressed).
void press_escape(wxDialog& dialog);

}  // namespace velmor::testing
