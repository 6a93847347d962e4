// The main window's actions and frame commands as flows over a small interface of what they ask
// of the window (boxes, dialogs, redraws, focus, closing the frame), so that every decision runs
// without the toolkit. Each flow borrows the shared state for one operation at a time and never
// while a box or dialog is open: the minute timer ticks inside modal loops and borrows it too.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/state/app_state.hpp"
#include "platform/path_text.hpp"
#include "ui/model/deck_properties_rules.hpp"
#include "ui/model/frame_commands_model.hpp"
#include "ui/model/help_rules.hpp"
#include "ui/model/main_window_input_model.hpp"
#include "ui/model/review_keys_model.hpp"

namespace velmor {

// Which flag button had the focus before the flag was switched in a pass.
enum class FlagButtonFocus : std::uint8_t { None, Guess, Feedback };

// What the flows ask of the main window. Texts come translated.
class ActionWindow {
 public:
  virtual ~ActionWindow() = default;

  virtual void show_error_box(std::string_view caption, std::string_view message) = 0;
  virtual void show_information_box(std::string_view caption, std::string_view message) = 0;

  // The caller holds the read borrow.
  virtual void redraw(const AppState& state) = 0;
  // Each takes its own borrows: rows, selection and due count rebuilt, redraw, focus placed.
  virtual void refresh_after_card_action() = 0;
  virtual void refresh_after_menu_action(FocusTarget target) = 0;

  virtual FocusTarget focused_ready_control() = 0;
  virtual ReviewFocusTarget focused_review_control() = 0;
  virtual void restore_review_focus(ReviewFocusTarget target) = 0;
  virtual FlagButtonFocus focused_flag_button() = 0;
  virtual void focus_flag_button(FlagButtonFocus button) = 0;
  virtual void focus_cycle_summary() = 0;
  virtual void focus_ready_list() = 0;
  // Asks the frame to close; its close handler may refuse.
  virtual void close_frame() = 0;
  // The caller holds the read borrow; true when there was a file to play or stop.
  virtual bool toggle_card_audio(const AppState& state) = 0;

  virtual std::optional<DeckCard> run_card_editor(Language language,
                                                  const std::optional<DeckCard>& card) = 0;
  virtual bool confirm_remove_card(Language language, std::string_view prompt_preview,
                                   RemoveKind kind) = 0;
  virtual void show_text_report(std::string_view title, std::string_view hint,
                                std::string_view close_label, std::string_view text) = 0;
  // True when left with Continue.
  virtual bool run_review_statistics(Language language, const ReviewPassSummary& summary,
                                     const Path& deck_path, const Path& review_db_path) = 0;

  virtual std::optional<Path> choose_deck_file(Language language, const Path& deck_path) = 0;
  virtual bool confirm_create_deck(Language language, const Path& deck_path) = 0;
  virtual std::optional<EffectiveSettings> run_options(Language language,
                                                       const EffectiveSettings& settings) = 0;
  virtual void apply_ui_language(Language language) = 0;
  virtual std::optional<EditedDeckHeader> run_deck_properties(Language language,
                                                              const EditedDeckHeader& header) = 0;
  virtual void run_learning_dashboard(Language language, std::string_view dashboard_text,
                                      const Path& deck_path, const Path& review_db_path,
                                      std::int64_t generated_at) = 0;
  // True when cards were added.
  virtual bool run_card_batch(Language language) = 0;
  virtual void open_user_guide() = 0;
  virtual void open_bug_report_page() = 0;
  virtual void open_project_wiki() = 0;
  virtual void show_about(Language language) = 0;
  virtual bool confirm_make_reversible(Language language, std::uint64_t count,
                                       bool retained_backup_overwritten) = 0;
  virtual bool confirm_undo_bulk_reversal(Language language, std::uint64_t count,
                                          bool retained_backup_overwritten) = 0;
  virtual bool confirm_scrub_review_database(Language language, bool backups_off,
                                             bool retained_backup_overwritten) = 0;
  virtual bool confirm_reclaim_space(Language language, bool backups_off) = 0;

  // Rebuilds Recent Decks from the settings file and remembers the deck each item shows.
  virtual void rebuild_recent_decks_menu(Language language,
                                         const std::optional<Path>& current_deck) = 0;
  // The decks the Recent Decks items showed when last rebuilt, in slot order.
  virtual std::vector<Path> shown_recent_decks() = 0;
};

struct ActionContext {
  SharedAppState state;
  ActionWindow& window;
  // "velmor.ini" beside the executable.
  Path settings_file;
};

// ---- Decisions ------------------------------------------------------------------------------

// The first line of the prompt without its line break ("\n" or "\r\n").
std::string_view prompt_preview(std::string_view prompt);

// Whether the removal takes a card alone, a card with its generated reverse, or the reverse.
RemoveKind remove_kind_of(const StudyItem& item, const DatumKeySet& reversal_keys);

// ---- Pass actions ---------------------------------------------------------------------------

void record_feedback_rating(const ActionContext& context, std::uint8_t grade);
// True when the pass ended with a summary.
bool end_review_pass(const ActionContext& context);
// True when it acted (a pass awaited the guess).
bool reveal_response_without_guess(const ActionContext& context);
void defer_current_card(const ActionContext& context);
void edit_current_card(const ActionContext& context);
void show_pass_complete(const ActionContext& context, const ReviewPassSummary& summary);
bool dispatch_review_action(const ActionContext& context, ReviewKeyAction action);

// ---- Card actions ---------------------------------------------------------------------------

void run_add_card(const ActionContext& context);
void run_edit_selected_card(const ActionContext& context);
void remove_selected_card(const ActionContext& context);
void show_card_details(const ActionContext& context);
void toggle_selected_card_deferral(const ActionContext& context);
void toggle_selected_card_reversal(const ActionContext& context);
void toggle_selected_card_suspension(const ActionContext& context);
void toggle_selected_card_reversal_exclusion(const ActionContext& context);
void toggle_card_flag(const ActionContext& context);

// ---- Decks and frame commands ---------------------------------------------------------------

// Puts the newly opened deck into the cell with the old list view, or shows why it failed. A
// pass still running on the old deck is ended and stored first, and its audio stopped.
void finish_open_deck(const ActionContext& context, Language language,
                      std::expected<AppState, std::string> result);

// Commands 0-17; the tray's two commands belong to the tray.
void run_frame_command(const ActionContext& context, MenuCommand command);

}  // namespace velmor
