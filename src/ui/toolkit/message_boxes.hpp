// The program's message boxes: every box shows its buttons (Yes, No, OK, Cancel) in the
// interface language, not in the toolkit's own, and the language that boxes without one of
// their own speak.
#pragma once

#include <string_view>

#include <wx/window.h>

#include "texts/messages.hpp"

namespace velmor {

// The language the main window was last given; the boxes that are shown without a language of
// their own (the error box of any handler, the box of a borrow conflict) speak it, and so do
// the texts the toolkit draws itself where its translations allow (the file chooser).
Language interface_language();
void set_interface_language(Language language);

// A modal box with the caption, the message and the style's buttons and icon (wxOK, wxYES_NO,
// wxICON_ERROR, ...), every button labelled in the language. Returns the id of the button that
// ended it.
int show_message_box(wxWindow* parent, Language language, std::string_view caption,
                     std::string_view message, long style);

}  // namespace velmor
