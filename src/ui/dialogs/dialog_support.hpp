// What the dialog runners share: ending a modal loop from a button, reading a key event as the
// dialogs' key tables see it, setting texts and labels, the larger fonts and button sizes of
// the exam and report dialogs, and the test of an affirmative modal result.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "texts/messages.hpp"
#include "ui/model/dialog_keys.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

// A click of the button ends the dialog's modal loop with the code; the click goes no further.
void end_modal_on_click(const WindowHandle<wxButton>& button, const WindowHandle<wxDialog>& dialog,
                        int code);

// A click of Save Report runs the save and shows its result in the status line, then gives the
// focus to the dialog's default button: the next Enter, meant as the dialog's OK, must not save
// a second report that the user cannot tell from the first.
void save_report_on_click(const WindowHandle<wxButton>& save,
                          const WindowHandle<wxStaticText>& status,
                          const WindowHandle<wxButton>& default_button,
                          std::function<std::string()> save_report);

// Enter in the field (typed character or key code 10 or 13, or the keypad's Enter) ends the
// modal loop with the code and is taken; other keys go on.
void end_modal_on_enter(const WindowHandle<wxTextCtrl>& field, const WindowHandle<wxDialog>& dialog,
                        int code);

// wxID_OK, wxID_YES or the id of the dialog's affirmative button.
bool is_affirmative_result(int result, int affirmative_id);

DialogKey key_press_of(const wxKeyEvent& event);

// Labels that may show a path or a user's text: "&" is shown, not taken as a mnemonic. A label
// kept wrapped (a dialog's status line) is wrapped again.
void set_label_text(const WindowHandle<wxStaticText>& label, std::string_view text);
// Each label with its English text translated.
struct LabelText {
  const WindowHandle<wxStaticText>* label;
  std::string_view english;
};
void set_label_texts(Language language, std::initializer_list<LabelText> labels);
void set_button_label(const WindowHandle<wxButton>& button, std::string_view label);
// The text without a change event, the insertion point at its start.
void set_text_at_start(const WindowHandle<wxTextCtrl>& field, std::string_view text);
std::string text_of(const WindowHandle<wxTextCtrl>& field);

// A label (or button) of 1 to 10 point becomes 11 point.
void enlarge_label_font(wxWindow& window);
// A font above 0 and below the size is set to the size.
void enlarge_window_font(wxWindow& window, int point_size);
// A button: 11 point when 1 to 10 point, and at least the size given.
void style_dialog_button(wxButton& button, int min_width, int min_height);

// The text translated into the language.
std::string_view tr(Language language, std::string_view english);

}  // namespace velmor
