/*
 * Gives the dialog runners their common event handlers, text access and styling. The binding
 * helpers attach handlers that outlive the helper call, so these capture window handles and codes
 * by value and reach the windows through the handles when the event arrives. Texts pass through
 * to_wx and from_wx where they are set on or read from controls here, and translation goes through
 * tr.
 */
#include "ui/dialogs/dialog_support.hpp"

#include <wx/font.h>

#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// Changes a copy of the window's font and sets it back, so the face, weight and style stay as they
// were.
void set_font_size(wxWindow& window, int point_size) {
  wxFont font = window.GetFont();
  font.SetPointSize(point_size);
  window.SetFont(font);
}

}  // namespace

void end_modal_on_click(const WindowHandle<wxButton>& button, const WindowHandle<wxDialog>& dialog,
                        int code) {
  button.with([&](wxButton& control) {
    // The dialog handle and code are copied into the handler, because the references passed in may
    // be gone by the time of the click.
    bind_handler(control, wxEVT_BUTTON, [dialog, code](wxCommandEvent& event) {
      take_event(event);
      dialog.with([code](wxDialog& window) { window.EndModal(code); });
    });
  });
}

void save_report_on_click(const WindowHandle<wxButton>& save,
                          const WindowHandle<wxStaticText>& status,
                          const WindowHandle<wxButton>& default_button,
                          std::function<std::string()> save_report) {
  save.with([&](wxButton& control) {
    bind_handler(
        control, wxEVT_BUTTON,
        [status, default_button, save_report = std::move(save_report)](wxCommandEvent& click) {
          take_event(click);
          // The save runs to its end before the label changes, and the focus moves last. Each
          // click calls save_report again.
          set_label_text(status, save_report());
          default_button.with([](wxButton& button) { button.SetFocus(); });
        });
  });
}

void end_modal_on_enter(const WindowHandle<wxTextCtrl>& field, const WindowHandle<wxDialog>& dialog,
                        int code) {
  field.with([&](wxTextCtrl& control) {
    // Handled at key down, before the text control turns the key into a character or a new line.
    bind_handler(control, wxEVT_KEY_DOWN, [dialog, code](wxKeyEvent& event) {
      if (is_enter_key(key_press_of(event))) {
        take_event(event);
        dialog.with([code](wxDialog& window) { window.EndModal(code); });
      }
    });
  });
}

// Both standard ids are accepted along with the button's own, since a dialog may be ended by a
// handler's code or by the toolkit with the affirmative id.
bool is_affirmative_result(int result, int affirmative_id) {
  return result == wxID_OK || result == wxID_YES || result == affirmative_id;
}

DialogKey key_press_of(const wxKeyEvent& event) {
  return DialogKey{.key_code = event.GetKeyCode(),
                   .typed = static_cast<std::uint32_t>(event.GetUnicodeKey()),
                   .control = event.ControlDown(),
                   .shift = event.ShiftDown(),
                   .alt = event.AltDown()};
}

void set_label_text(const WindowHandle<wxStaticText>& label, std::string_view text) {
  set_wrapped_label_text(label, text);
}

void set_label_texts(Language language, std::initializer_list<LabelText> labels) {
  for (const LabelText& text : labels) {
    set_label_text(*text.label, tr(language, text.english));
  }
}

void set_button_label(const WindowHandle<wxButton>& button, std::string_view label) {
  button.with([&](wxButton& control) { control.SetLabel(to_wx(label)); });
}

void set_text_at_start(const WindowHandle<wxTextCtrl>& field, std::string_view text) {
  field.with([&](wxTextCtrl& control) {
    control.ChangeValue(to_wx(text));
    control.SetInsertionPoint(0);
  });
}

// An empty handle gives an empty string, which callers cannot tell from an empty field.
std::string text_of(const WindowHandle<wxTextCtrl>& field) {
  const wxTextCtrl* const control = field.get();
  return control == nullptr ? std::string() : from_wx(control->GetValue());
}

// A 9 point font becomes 11, while 11 or more stays as it is. Sizes below 1 are left alone.
void enlarge_label_font(wxWindow& window) {
  const int size = window.GetFont().GetPointSize();
  if (size >= 1 && size <= 10) {
    set_font_size(window, 11);
  }
}

// With point_size 12, a font of 10 becomes 12 and one of 14 is kept, so a larger font is never
// reduced.
void enlarge_window_font(wxWindow& window, int point_size) {
  const int size = window.GetFont().GetPointSize();
  if (size > 0 && size < point_size) {
    set_font_size(window, point_size);
  }
}

void style_dialog_button(wxButton& button, int min_width, int min_height) {
  enlarge_label_font(button);
  button.SetMinSize(wxSize(min_width, min_height));
}

std::string_view tr(Language language, std::string_view english) {
  return translate(language_code(language), english);
}

}  // namespace velmor
