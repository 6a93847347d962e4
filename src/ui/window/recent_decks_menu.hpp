// The Recent Decks entry of the File menu, right after Open Deck: nothing, one plain item, or a
// submenu of numbered items, rebuilt from the settings file's list of recent decks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <wx/frame.h>

#include "platform/path_text.hpp"
#include "texts/messages.hpp"

namespace velmor {

inline constexpr std::string_view kRecentDeckHelp = "Open a recently used deck";

// The text with every "&" doubled, so that a menu shows it literally.
std::string escape_menu_ampersands(std::string_view text);

// None for no deck; the escaped path text alone for one; "1. ", "2. ", ... before each of the
// first eight for more.
std::vector<std::string> recent_deck_menu_labels(std::span<const Path> decks);

// Rebuilds the entry from the settings file beside the executable. The current deck (or, when
// none is given, the file's last open deck) is left out of the list; an unreadable file gives
// an empty list.
void rebuild_recent_decks_menu(wxFrame& frame, Language language,
                               const std::optional<Path>& current_deck);
// The same from the given settings file.
void rebuild_recent_decks_menu(wxFrame& frame, Language language,
                               const std::optional<Path>& current_deck, const Path& settings_file);

// The decks the items showed when the entry was last rebuilt, in slot order (at most eight).
std::vector<Path> shown_recent_decks(const wxFrame& frame);

}  // namespace velmor
