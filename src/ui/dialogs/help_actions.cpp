/*
 * Opens the user guide and web pages in a browser, shows the About box and the deck file picker,
 * and asks the yes-or-no questions that come before changes to decks and the review database. The
 * browser functions report failure through an optional string: no value means the launch worked,
 * and a value, even an empty one, means it failed. The caller adds any such words to its own
 * translated message. The confirm functions just ask; carrying out the change is left to whoever
 * called them.
 */
#include "ui/dialogs/help_actions.hpp"

#include <string>

#include <gio/gio.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/files/file_ops.hpp"
#include "platform/file_system.hpp"
#include "texts/catalogue.hpp"
#include "texts/message_builders.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/message_boxes.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// Returns the language by value, and the object from read() is gone when the statement ends, so
// state access is not held while a browser starts or a message box is open.
Language state_language(const SharedAppState& shared) {
  return shared->read()->language;
}

// The desktop's handler first, whose refusal says why; then the toolkit's launchers (xdg-open
// and the like), which say nothing. The desktop's words when both failed.
std::optional<std::string> launch_browser(const std::string& url) {
  // GLib fills this in on failure and the caller then owns it. The message is copied into a string
  // before g_clear_error frees it.
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    return std::nullopt;
  }
  std::string reason = error != nullptr && error->message != nullptr ? error->message : "";
  g_clear_error(&error);
  // The toolkit logs its own box when no browser starts; the caller shows ours instead.
  const wxLogNull no_toolkit_box;
  // Tried only after the desktop's handler has refused. Success here discards the first refusal,
  // so the user sees no error when the page did open.
  if (wxLaunchDefaultBrowser(to_wx(url))) {
    return std::nullopt;
  }
  // May be empty when the desktop gave no message. That still counts as a failure, so callers must
  // test the optional and not the text.
  return reason;
}

// Parented to the main window, with the caption already translated by the caller.
void error_box(const MainWindow& window, Language language, std::string_view caption,
               const std::string& message) {
  show_message_box(window.window.get(), language, caption, message, wxOK | wxICON_ERROR);
}

// The box's message with the launcher's words after it, when it said anything.
std::string with_reason(std::string message, const std::string& reason) {
  return reason.empty() ? message : message + "\n\n" + reason;
}

// Only an explicit Yes gives true; No or any other result counts as a refusal, so dismissing the
// box never approves a change.
bool confirm(wxWindow* frame, Language language, std::string_view caption,
             const std::string& message) {
  return show_message_box(frame, language, caption, message, wxYES_NO | wxICON_QUESTION) ==
         wxID_YES;
}

// The address is itself a catalogue key, so a translation can lead to a page in its own language.
// The failure text is passed as a function because it needs the translated address, which is not
// known until this point.
void open_web_page(const MainWindow& window, const SharedAppState& shared, std::string_view address,
                   std::string_view caption,
                   std::string (*failure_text)(Language, std::string_view)) {
  const Language language = state_language(shared);
  const std::string url(tr(language, address));
  if (const std::optional<std::string> failed = launch_browser(url)) {
    error_box(window, language, tr(language, caption),
              with_reason(failure_text(language, url), *failed));
  }
}

}  // namespace

// The guide's path is translated too, so each language can name its own file, and it is resolved
// relative to the program and not the working directory. Readability is checked first to tell a
// missing guide from a browser that would not start, since the two get different messages under
// the same caption.
void open_user_guide(const MainWindow& window, const SharedAppState& shared) {
  const Language language = state_language(shared);
  const Path guide = resolve_beside_executable(Path(std::string(tr(language, USER_GUIDE_PATH))));
  constexpr std::string_view kCaption = "Could not open user guide";
  if (!platform::file_information_readable(guide)) {
    error_box(window, language, tr(language, kCaption), msg_user_guide_missing(language, guide));
    return;
  }
  if (const std::optional<std::string> failed = open_path_in_browser(path_display_text(guide))) {
    error_box(window, language, tr(language, kCaption),
              with_reason(msg_user_guide_open_failed(language, guide), *failed));
  }
}

void open_bug_report_page(const MainWindow& window, const SharedAppState& shared) {
  open_web_page(window, shared, BUG_REPORT_ADDRESS, "Could not open bug report page",
                msg_bug_report_open_failed);
}

void open_project_wiki(const MainWindow& window, const SharedAppState& shared) {
  open_web_page(window, shared, PROJECT_WIKI_ADDRESS, "Could not open project wiki",
                msg_wiki_open_failed);
}

// A path that cannot be turned into a file URL gives an empty string, which means failed with
// nothing to add; with_reason then leaves the caller's message unchanged. On success the result
// has no value.
std::optional<std::string> open_path_in_browser(std::string_view path_text) {
  const std::optional<std::string> url = file_url_for_path(path_text);
  if (!url) {
    return std::string();
  }
  return launch_browser(*url);
}

void show_about_dialog(wxWindow* frame, Language language) {
  show_message_box(frame, language, tr(language, "About Velmor"), msg_about_text(language),
                   wxOK | wxICON_INFORMATION);
}

// The dialog starts in the folder and with the file name that deck_dialog_start works out from the
// current deck. An empty optional means nothing was chosen, and the caller should keep what it
// has.
std::optional<Path> open_deck_file_dialog(wxWindow* frame, Language language,
                                          const Path& deck_path) {
  const DeckDialogStart start = deck_dialog_start(deck_path);
  // The style does not include wxFD_FILE_MUST_EXIST, so callers should be ready for a path with no
  // file behind it; confirm_create_deck holds the question for a missing deck.
  wxFileDialog dialog(frame, to_wx(tr(language, "Open a deck file")), to_wx(start.folder),
                      to_wx(start.file_name), to_wx(tr(language, DECK_FILE_FILTER)), wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) {
    return std::nullopt;
  }
  const std::string chosen = from_wx(dialog.GetPath());
  // A dialog closed without a name (as a test's answer does) chose nothing.
  if (chosen.empty()) {
    return std::nullopt;
  }
  return Path(chosen);
}

bool confirm_create_deck(wxWindow* frame, Language language, const Path& deck_path) {
  return confirm(frame, language, tr(language, "Create Deck"),
                 msg_confirm_create_missing_deck(language, path_display_text(deck_path)));
}

bool confirm_remove_card(wxWindow* frame, Language language, std::string_view prompt_preview,
                         RemoveKind kind) {
  std::string message;
  // Each kind has its own wording because the removal covers different cards. There is no default
  // case, so a new RemoveKind needs a branch here, or the box would open with an empty message.
  switch (kind) {
    case RemoveKind::Card:
      message = msg_confirm_remove_card(language, prompt_preview);
      break;
    case RemoveKind::CardWithReverse:
      message = msg_confirm_remove_card_with_reverse(language, prompt_preview);
      break;
    case RemoveKind::ReverseCard:
      message = msg_confirm_remove_reverse_card(language, prompt_preview);
      break;
  }
  return confirm(frame, language, tr(language, "Remove Card"), message);
}

// The two flags affect only the wording of the question, so the caller must work them out
// beforehand from the backup settings that will really apply.
bool confirm_scrub_review_database(wxWindow* frame, Language language, bool backups_off,
                                   bool retained_backup_overwritten) {
  return confirm(frame, language, tr(language, "Scrub Review Database"),
                 msg_confirm_scrub_review_db(language, backups_off, retained_backup_overwritten));
}

bool confirm_reclaim_space(wxWindow* frame, Language language, bool backups_off) {
  return confirm(frame, language, tr(language, "Reclaim Database Space"),
                 msg_confirm_reclaim_space(language, backups_off));
}

// The card count goes into the message as given, so it should be the number that the undo will
// actually touch.
bool confirm_undo_bulk_reversal(wxWindow* frame, Language language, std::uint64_t card_count,
                                bool retained_backup_overwritten) {
  return confirm(frame, language, tr(language, "Undo Last Bulk Reversal"),
                 msg_confirm_undo_bulk_reversal(language, card_count, retained_backup_overwritten));
}

// Takes the same facts as the undo question, but with its own caption and text, so the user can
// tell the two directions apart.
bool confirm_make_reversible(wxWindow* frame, Language language, std::uint64_t card_count,
                             bool retained_backup_overwritten) {
  return confirm(frame, language, tr(language, "Make Cards Reversible"),
                 msg_confirm_make_reversible(language, card_count, retained_backup_overwritten));
}

}  // namespace velmor
