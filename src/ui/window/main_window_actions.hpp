// The main window's action handlers: card and pass actions started by buttons, keys and menu
// items, each reporting its own errors and redrawing the window. The flows themselves run over
// the window interface of main_window_actions_model.hpp; this is the toolkit's side of it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include <wx/frame.h>

#include "ui/model/main_window_actions_model.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

// The window interface on the real main window: boxes and dialogs over the frame, the refresh,
// the focus and the Recent Decks entry.
class WxActionWindow final : public ActionWindow {
 public:
  WxActionWindow(MainWindow window, SharedAppState state);

  void show_error_box(std::string_view caption, std::string_view message) override;
  void show_information_box(std::string_view caption, std::string_view message) override;
  void redraw(const AppState& state) override;
  void refresh_after_card_action() override;
  void refresh_after_menu_action(FocusTarget target) override;
  FocusTarget focused_ready_control() override;
  ReviewFocusTarget focused_review_control() override;
  void restore_review_focus(ReviewFocusTarget target) override;
  FlagButtonFocus focused_flag_button() override;
  void focus_flag_button(FlagButtonFocus button) override;
  void focus_cycle_summary() override;
  void focus_ready_list() override;
  void close_frame() override;
  bool toggle_card_audio(const AppState& state) override;
  std::optional<DeckCard> run_card_editor(Language language,
                                          const std::optional<DeckCard>& card) override;
  bool confirm_remove_card(Language language, std::string_view prompt_preview,
                           RemoveKind kind) override;
  void show_text_report(std::string_view title, std::string_view hint, std::string_view close_label,
                        std::string_view text) override;
  bool run_review_statistics(Language language, const ReviewPassSummary& summary,
                             const Path& deck_path, const Path& review_db_path) override;
  std::optional<Path> choose_deck_file(Language language, const Path& deck_path) override;
  bool confirm_create_deck(Language language, const Path& deck_path) override;
  std::optional<EffectiveSettings> run_options(Language language,
                                               const EffectiveSettings& settings) override;
  void apply_ui_language(Language language) override;
  std::optional<EditedDeckHeader> run_deck_properties(Language language,
                                                      const EditedDeckHeader& header) override;
  void run_learning_dashboard(Language language, std::string_view dashboard_text,
                              const Path& deck_path, const Path& review_db_path,
                              std::int64_t generated_at) override;
  bool run_card_batch(Language language) override;
  void open_user_guide() override;
  void open_bug_report_page() override;
  void open_project_wiki() override;
  void show_about(Language language) override;
  bool confirm_make_reversible(Language language, std::uint64_t count,
                               bool retained_backup_overwritten) override;
  bool confirm_undo_bulk_reversal(Language language, std::uint64_t count,
                                  bool retained_backup_overwritten) override;
  bool confirm_scrub_review_database(Language language, bool backups_off,
                                     bool retained_backup_overwritten) override;
  bool confirm_reclaim_space(Language language, bool backups_off) override;
  void rebuild_recent_decks_menu(Language language,
                                 const std::optional<Path>& current_deck) override;
  std::vector<Path> shown_recent_decks() override;

 private:
  wxFrame* frame() const;

  MainWindow window_;
  SharedAppState state_;
};

// The flows' context on the real window, with the settings file beside the executable.
ActionContext action_context(WxActionWindow& window, const SharedAppState& state);

void run_add_card(const HandlerContext& context);
void run_edit_selected_card(const HandlerContext& context);
void remove_selected_card(const HandlerContext& context);
void show_card_details(const HandlerContext& context);
void toggle_selected_card_suspension(const HandlerContext& context);
void toggle_card_flag(const HandlerContext& context);
void toggle_selected_card_deferral(const HandlerContext& context);
void toggle_selected_card_reversal(const HandlerContext& context);
void toggle_selected_card_reversal_exclusion(const HandlerContext& context);
// True when it acted.
bool reveal_response_without_guess(const HandlerContext& context);
void defer_current_card(const HandlerContext& context);
void record_feedback_rating(const HandlerContext& context, std::uint8_t grade);
// True when the pass ended with a summary.
bool end_review_pass(const HandlerContext& context);
void edit_current_card(const HandlerContext& context);
// The statistics dialog after a pass ended, then the ready screen or the frame's close.
void show_pass_complete(const HandlerContext& context, const ReviewPassSummary& summary);
// Installs a newly opened deck, or shows why it could not be opened.
void finish_open_deck(const HandlerContext& context, Language language,
                      std::expected<AppState, std::string> result);

}  // namespace velmor
