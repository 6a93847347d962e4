// The Help menu's actions (user guide, bug report page, project wiki, About box), the file
// dialog that chooses a deck, and the yes/no boxes that guard creating a deck, removing a card
// and the database-wide operations. Each takes the main frame as parent; a confirmation is
// true only when the user answers Yes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <wx/window.h>

#include "app/state/app_state.hpp"
#include "platform/path_text.hpp"
#include "texts/messages.hpp"
#include "ui/model/help_rules.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {

// The guide of the state's language beside the executable; an error box when it is missing or
// no browser starts, with what the launcher said.
void open_user_guide(const MainWindow& window, const SharedAppState& shared);
void open_bug_report_page(const MainWindow& window, const SharedAppState& shared);
void open_project_wiki(const MainWindow& window, const SharedAppState& shared);

// Opens the local file in the default browser. When it failed (a NUL in the path, or no browser
// started): what the launcher said, which may be empty.
std::optional<std::string> open_path_in_browser(std::string_view path_text);

void show_about_dialog(wxWindow* frame, Language language);

// The deck the user chose (a name that does not exist yet is allowed), or none.
std::optional<Path> open_deck_file_dialog(wxWindow* frame, Language language,
                                          const Path& deck_path);

bool confirm_create_deck(wxWindow* frame, Language language, const Path& deck_path);
bool confirm_remove_card(wxWindow* frame, Language language, std::string_view prompt_preview,
                         RemoveKind kind);
bool confirm_scrub_review_database(wxWindow* frame, Language language, bool backups_off,
                                   bool retained_backup_overwritten);
bool confirm_reclaim_space(wxWindow* frame, Language language, bool backups_off);
bool confirm_undo_bulk_reversal(wxWindow* frame, Language language, std::uint64_t card_count,
                                bool retained_backup_overwritten);
bool confirm_make_reversible(wxWindow* frame, Language language, std::uint64_t card_count,
                             bool retained_backup_overwritten);

}  // namespace velmor
