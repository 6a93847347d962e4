// Operations on the whole main window that other parts of the window call: its fixed texts in
// one language, the enabled state of the card and database menu items, the inert state after a
// failed start, and the error box every handler shows.
#pragma once

#include <string_view>

#include <wx/window.h>

#include "texts/messages.hpp"
#include "ui/model/main_window_view_model.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

// Writes every fixed text of the main window (title, menus, labels, buttons, the filter
// choice's names, the Recent Decks entry) in the language. Leaves the status line, the text
// boxes, the list's rows, the status bar and the menu help alone, and does not lay out again.
void apply_ui_language(const MainWindow& window, Language language);

void set_card_menu_enablement(const MainWindow& window, const MenuEnablement& flags);

// The window after a start that could not open a deck: the message in the status line, the
// card items disabled, every panel and review control hidden and empty.
void show_startup_failure(const MainWindow& window, std::string_view message);

// A modal box with the caption, the message, one OK button and the error icon, its button in
// the interface language.
void show_error_box(wxWindow* parent, std::string_view caption, std::string_view message);
// The same with the information icon.
void show_information_box(wxWindow* parent, std::string_view caption, std::string_view message);

}  // namespace velmor
