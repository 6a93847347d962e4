/*
 * Keeps the recent decks entry of the frame's first menu in step with the settings file. A rebuild
 * loads the list, stores its decks on the frame, removes the old entry and inserts a plain item or
 * a submenu in its place. Labels and stored decks come from the same list in the same order, so
 * item k of the menu and element k - 1 of shown_recent_decks() are the same deck.
 */
#include "ui/window/recent_decks_menu.hpp"

#include <utility>

#include <wx/clntdata.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/files/app_config.hpp"
#include "app/files/file_ops.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

int xrc_id(std::string_view name) {
  return wxXmlResource::GetXRCID(to_wx(name));
}

std::vector<Path> recent_decks_to_list(const std::optional<Path>& current_deck,
                                       const Path& settings_file) {
  const auto config = load_config(settings_file);
  if (!config) {
    return {};
  }
  const std::optional<Path>& current = current_deck ? current_deck : config->last_open_deck;
  return recent_decks_except_current(config->recent_decks, current);
}

// One past Open Deck; when Open Deck is missing, 1, or 0 in an empty menu.
std::size_t recent_entry_position(const wxMenu& menu) {
  const int open_deck_id = xrc_id("menu_open_deck");
  std::size_t position = 0;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->GetId() == open_deck_id) {
      return position + 1;
    }
    ++position;
  }
  return std::min<std::size_t>(1, menu.GetMenuItemCount());
}

// Destroys what stands in the entry's slot until something else is there. The position is found
// anew on each turn, and a turn either returns or removes one item, so the loop ends.
void remove_recent_entry(wxMenu& menu) {
  const int submenu_id = xrc_id("menu_recent_decks");
  const int first_item_id = xrc_id("menu_recent_deck_1");
  for (;;) {
    const std::size_t position = recent_entry_position(menu);
    if (position >= menu.GetMenuItemCount()) {
      return;
    }
    wxMenuItem* const item = menu.FindItemByPosition(position);
    // A submenu in this slot counts as the entry whatever its id, so no other submenu may be
    // placed directly after Open Deck.
    if (item->GetId() != submenu_id && item->GetId() != first_item_id && !item->IsSubMenu()) {
      return;
    }
    // Destroy() also deletes an attached submenu, which Delete() would leave alive.
    menu.Destroy(item);
  }
}

// The decks the items show, kept on the frame: the settings file can change behind the menu
// (another running copy opens a deck), and an item must open the deck its label names.
class ShownRecentDecks : public wxClientData {
 public:
  explicit ShownRecentDecks(std::vector<Path> shown) : decks(std::move(shown)) {}
  std::vector<Path> decks;
};

void remember_shown_decks(wxFrame& frame, std::vector<Path> decks) {
  // Cut to the same limit as the labels, so that no deck without an item is remembered.
  if (decks.size() > kMaxRecentDecks) {
    decks.resize(kMaxRecentDecks);
  }
  // The frame owns the object and deletes the one it replaces. It holds a single client object, so
  // other code must not set its own on this frame.
  frame.SetClientObject(new ShownRecentDecks(std::move(decks)));
}

}  // namespace

std::vector<Path> shown_recent_decks(const wxFrame& frame) {
  // Before the first rebuild the frame carries no such object, and the result is an empty list.
  const auto* const shown = dynamic_cast<const ShownRecentDecks*>(frame.GetClientObject());
  return shown != nullptr ? shown->decks : std::vector<Path>{};
}

std::string escape_menu_ampersands(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // "R&D" becomes "R&&D"; a lone "&" would mark the next letter as the mnemonic.
  for (const char c : text) {
    escaped += c;
    if (c == '&') {
      escaped += '&';
    }
  }
  return escaped;
}

std::vector<std::string> recent_deck_menu_labels(std::span<const Path> decks) {
  if (decks.size() == 1) {
    return {escape_menu_ampersands(path_display_text(decks.front()))};
  }
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < decks.size() && i < kMaxRecentDecks; ++i) {
    labels.push_back(std::to_string(i + 1) + ". " +
                     escape_menu_ampersands(path_display_text(decks[i])));
  }
  return labels;
}

void rebuild_recent_decks_menu(wxFrame& frame, Language language,
                               const std::optional<Path>& current_deck) {
  rebuild_recent_decks_menu(frame, language, current_deck, resolve_beside_executable("velmor.ini"));
}

void rebuild_recent_decks_menu(wxFrame& frame, Language language,
                               const std::optional<Path>& current_deck, const Path& settings_file) {
  const std::vector<Path> decks = recent_decks_to_list(current_deck, settings_file);
  wxMenuBar* const bar = frame.GetMenuBar();
  if (bar == nullptr || bar->GetMenuCount() == 0) {
    // With no menu there are no items, so decks stored by an earlier rebuild are replaced by an
    // empty list.
    remember_shown_decks(frame, {});
    return;
  }
  remember_shown_decks(frame, decks);
  wxMenu& file_menu = *bar->GetMenu(0);
  remove_recent_entry(file_menu);
  // Looked up after the removal, because without Open Deck it depends on how many items are left.
  const std::size_t position = recent_entry_position(file_menu);
  const std::vector<std::string> labels = recent_deck_menu_labels(decks);
  const wxString help = to_wx(kRecentDeckHelp);
  if (labels.size() == 1) {
    file_menu.Insert(position, xrc_id("menu_recent_deck_1"), to_wx(labels.front()), help);
  } else if (!labels.empty()) {
    auto* const submenu = new wxMenu;
    for (std::size_t k = 0; k < labels.size(); ++k) {
      // The first slot has the same id as the single plain item above, so one binding can serve
      // both forms.
      submenu->Append(xrc_id("menu_recent_deck_" + std::to_string(k + 1)), to_wx(labels[k]), help);
    }
    const std::string_view title = translate(language_code(language), "&Recent Decks");
    file_menu.Insert(position, xrc_id("menu_recent_decks"), to_wx(title), submenu, help);
  }
}

}  // namespace velmor
