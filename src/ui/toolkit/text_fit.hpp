// Showing texts whole once they are set: buttons at least as large as their labels, labels that
// wrap to the width of their window (again when it is resized), text boxes shown from their
// start or tall enough for every line, and dialogs fitted to the texts of their language.
#pragma once

#include <string_view>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/toolkit/window_handles.hpp"

namespace velmor {

// The button's minimum: the layout's, grown where its label needs more.
void fit_button_to_label(wxButton& button, wxSize layout_minimum);

// From now on the label wraps its text to the container's width less the side borders, and
// wraps it again whenever the container is resized.
void keep_label_wrapped(wxStaticText& label, wxWindow& container, int side_borders);
// Sets the text of a label kept wrapped (or of any label: "&" shows as itself) and wraps it.
void set_wrapped_label_text(const WindowHandle<wxStaticText>& label, std::string_view text);
// The text the label was given, without the line breaks of its wrapping (a text set directly,
// not yet wrapped, as it is).
std::string unwrapped_label_text(const wxStaticText& label);

// The caret and the view at the start of the text: a font change rewrites the text and leaves
// both at its end.
void show_text_from_start(wxTextCtrl& box);

// The text box's minimum height: its layout's height, or more so that every line shows. True
// when the minimum changed.
bool fit_text_box_to_lines(wxTextCtrl& box, int layout_height);
// The same again whenever the box is resized, its window laid out anew when its height changes.
void keep_text_box_fitted_to_lines(wxTextCtrl& box, int layout_height);

// After every text, font and minimum size is set: the status label wraps to the dialog's width,
// every button is at least as large as its label, each read-only text box shows its start, and
// the dialog grows from its layout's size to what its texts need (within the screen).
void fit_dialog_to_texts(wxDialog& dialog, wxWindow& root_panel, wxStaticText& status);

}  // namespace velmor
