/*
 * Gives user actions one common path: an entry point taking a HandlerContext calls run_flow, which
 * builds a WxActionWindow on the stack, wraps it in an ActionContext and calls the flow of the
 * same name. The flow reaches dialogs, redraws and focus through that adapter, whose methods
 * mostly hand the window handles or the shared state on to free functions. Methods named like the
 * free function they call write velmor:: in front, since plain lookup would stop at the member.
 */
#include "ui/window/main_window_actions.hpp"

#include <wx/msgdlg.h>

#include "app/files/file_ops.hpp"
#include "ui/dialogs/card_batch_dialog.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/help_actions.hpp"
#include "ui/dialogs/options_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/card_audio_status.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/recent_decks_menu.hpp"

namespace velmor {

WxActionWindow::WxActionWindow(MainWindow window, SharedAppState state)
    : window_(std::move(window)), state_(std::move(state)) {}

// May be null. close_frame and the Recent Decks methods test for that because they use the frame
// themselves; the dialog calls pass the pointer on as it is.
wxFrame* WxActionWindow::frame() const {
  return window_.window.get();
}

void WxActionWindow::show_error_box(std::string_view caption, std::string_view message) {
  velmor::show_error_box(frame(), caption, message);
}

void WxActionWindow::show_information_box(std::string_view caption, std::string_view message) {
  velmor::show_information_box(frame(), caption, message);
}

// Draws from the state it is given and does not borrow state_, so a caller already holding a
// borrow can pass its state on. The refresh may still write visible_rows and audio inside that
// const state, so the caller must not have either of them borrowed.
void WxActionWindow::redraw(const AppState& state) {
  refresh_main_window(window_, state);
}

void WxActionWindow::refresh_after_card_action() {
  velmor::refresh_after_card_action(window_, state_);
}

void WxActionWindow::refresh_after_menu_action(FocusTarget target) {
  velmor::refresh_after_menu_action(window_, state_, target);
}

FocusTarget WxActionWindow::focused_ready_control() {
  return velmor::focused_ready_control(window_);
}

// Looks only at the feedback controls and the audio button, so focus in the prompt gives
// Kind::None. Ask before a redraw: drawing a review card moves the focus to the prompt or response
// text.
ReviewFocusTarget WxActionWindow::focused_review_control() {
  return velmor::focused_review_control(window_);
}

// Brings the focus back after such a redraw. A rating button is found by index, so {Grade, 0}
// focuses button_feedback_ratings[0]; an index of kRatingButtons or more does nothing, and None
// leaves the focus alone.
void WxActionWindow::restore_review_focus(ReviewFocusTarget target) {
  velmor::restore_review_focus(window_, target);
}

FlagButtonFocus WxActionWindow::focused_flag_button() {
  if (has_focus(window_.button_guess_flag_card)) {
    return FlagButtonFocus::Guess;
  }
  return has_focus(window_.button_feedback_flag_card) ? FlagButtonFocus::Feedback
                                                      : FlagButtonFocus::None;
}

// None matches neither branch, so a value from focused_flag_button can be handed back unchecked.
void WxActionWindow::focus_flag_button(FlagButtonFocus button) {
  if (button == FlagButtonFocus::Guess) {
    give_focus(window_.button_guess_flag_card);
  } else if (button == FlagButtonFocus::Feedback) {
    give_focus(window_.button_feedback_flag_card);
  }
}

void WxActionWindow::focus_cycle_summary() {
  give_focus(window_.text_cycle_summary);
}

void WxActionWindow::focus_ready_list() {
  give_focus(window_.list_ready_cards);
}

// The false lets the close be vetoed, so the frame may still be open afterwards. The close event
// is handled before Close returns, and the close steps borrow the shared state, for writing when
// they end a running pass, so the caller must hold no borrow of it.
void WxActionWindow::close_frame() {
  if (wxFrame* const f = frame()) {
    f->Close(false);
  }
}

// The audio changes through its own write borrow although state is const. That borrow is a
// temporary lasting until the call returns, so the called code must use the reference it gets and
// not borrow state.audio again.
bool WxActionWindow::toggle_card_audio(const AppState& state) {
  return toggle_current_card_audio(*state.audio.write(), window_, state);
}

std::optional<DeckCard> WxActionWindow::run_card_editor(Language language,
                                                        const std::optional<DeckCard>& card) {
  return run_card_editor_dialog(frame(), language, card);
}

bool WxActionWindow::confirm_remove_card(Language language, std::string_view prompt_preview,
                                         RemoveKind kind) {
  return velmor::confirm_remove_card(frame(), language, prompt_preview, kind);
}

void WxActionWindow::show_text_report(std::string_view title, std::string_view hint,
                                      std::string_view close_label, std::string_view text) {
  show_text_report_dialog(frame(), title, hint, close_label, text, std::nullopt);
}

bool WxActionWindow::run_review_statistics(Language language, const ReviewPassSummary& summary,
                                           const Path& deck_path, const Path& review_db_path) {
  return run_review_statistics_dialog(frame(), language, summary, deck_path, review_db_path);
}

std::optional<Path> WxActionWindow::choose_deck_file(Language language, const Path& deck_path) {
  return open_deck_file_dialog(frame(), language, deck_path);
}

bool WxActionWindow::confirm_create_deck(Language language, const Path& deck_path) {
  return velmor::confirm_create_deck(frame(), language, deck_path);
}

// The read guard is a temporary that ends with the copying statement; read inside the dialog
// call's argument list, it would live until the dialog closed.
std::optional<EffectiveSettings> WxActionWindow::run_options(Language language,
                                                             const EffectiveSettings& settings) {
  // Copied first: no borrow of the state may be held while the dialog runs.
  const Path backups_dir = state_->read()->backups_dir;
  return run_options_dialog(frame(), language, settings, backups_dir);
}

void WxActionWindow::apply_ui_language(Language language) {
  velmor::apply_ui_language(window_, language);
}

std::optional<EditedDeckHeader> WxActionWindow::run_deck_properties(
    Language language, const EditedDeckHeader& header) {
  return run_deck_properties_dialog(frame(), language, header);
}

void WxActionWindow::run_learning_dashboard(Language language, std::string_view dashboard_text,
                                            const Path& deck_path, const Path& review_db_path,
                                            std::int64_t generated_at) {
  run_learning_dashboard_dialog(frame(), language, dashboard_text, deck_path, review_db_path,
                                generated_at);
}

bool WxActionWindow::run_card_batch(Language language) {
  return run_card_batch_dialog(frame(), language, state_);
}

void WxActionWindow::open_user_guide() {
  velmor::open_user_guide(window_, state_);
}

void WxActionWindow::open_bug_report_page() {
  velmor::open_bug_report_page(window_, state_);
}

void WxActionWindow::open_project_wiki() {
  velmor::open_project_wiki(window_, state_);
}

void WxActionWindow::show_about(Language language) {
  show_about_dialog(frame(), language);
}

bool WxActionWindow::confirm_make_reversible(Language language, std::uint64_t count,
                                             bool retained_backup_overwritten) {
  return velmor::confirm_make_reversible(frame(), language, count, retained_backup_overwritten);
}

bool WxActionWindow::confirm_undo_bulk_reversal(Language language, std::uint64_t count,
                                                bool retained_backup_overwritten) {
  return velmor::confirm_undo_bulk_reversal(frame(), language, count, retained_backup_overwritten);
}

bool WxActionWindow::confirm_scrub_review_database(Language language, bool backups_off,
                                                   bool retained_backup_overwritten) {
  return velmor::confirm_scrub_review_database(frame(), language, backups_off,
                                               retained_backup_overwritten);
}

bool WxActionWindow::confirm_reclaim_space(Language language, bool backups_off) {
  return velmor::confirm_reclaim_space(frame(), language, backups_off);
}

void WxActionWindow::rebuild_recent_decks_menu(Language language,
                                               const std::optional<Path>& current_deck) {
  if (wxFrame* const f = frame()) {
    velmor::rebuild_recent_decks_menu(*f, language, current_deck);
  }
}

// Gives an empty list when there is no frame, so callers need no check of their own but cannot
// tell that case from a menu without decks.
std::vector<Path> WxActionWindow::shown_recent_decks() {
  const wxFrame* const f = frame();
  return f != nullptr ? velmor::shown_recent_decks(*f) : std::vector<Path>{};
}

// The context refers to window without owning it, so window must outlive it. The settings file
// name has to stay equal to the one in the close step save_view, or the settings would be split
// over two files.
ActionContext action_context(WxActionWindow& window, const SharedAppState& state) {
  return {state, window, resolve_beside_executable("velmor.ini")};
}

// ---- Entry points of the wiring -------------------------------------------------------------

namespace {

// The handles are copied into the adapter, which, like the ActionContext temporary, lives until
// flow returns. A flow must therefore keep no reference to its argument for later work. The return
// type follows the lambda, void or bool here.
template <typename Flow>
auto run_flow(const HandlerContext& context, Flow flow) {
  WxActionWindow window(context.window, context.state);
  return flow(action_context(window, context.state));
}

}  // namespace

// Inside the lambda c is an ActionContext, so the call picks the overload for that type instead of
// recursing. The other entry points rely on the same choice.
void run_add_card(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { run_add_card(c); });
}
void run_edit_selected_card(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { run_edit_selected_card(c); });
}
void remove_selected_card(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { remove_selected_card(c); });
}
void show_card_details(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { show_card_details(c); });
}
void toggle_selected_card_suspension(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { toggle_selected_card_suspension(c); });
}
void toggle_card_flag(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { toggle_card_flag(c); });
}
void toggle_selected_card_deferral(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { toggle_selected_card_deferral(c); });
}
void toggle_selected_card_reversal(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { toggle_selected_card_reversal(c); });
}
void toggle_selected_card_reversal_exclusion(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { toggle_selected_card_reversal_exclusion(c); });
}
bool reveal_response_without_guess(const HandlerContext& context) {
  return run_flow(context, [](const ActionContext& c) { return reveal_response_without_guess(c); });
}
void defer_current_card(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { defer_current_card(c); });
}
void record_feedback_rating(const HandlerContext& context, std::uint8_t grade) {
  run_flow(context, [grade](const ActionContext& c) { record_feedback_rating(c, grade); });
}
bool end_review_pass(const HandlerContext& context) {
  return run_flow(context, [](const ActionContext& c) { return end_review_pass(c); });
}
void edit_current_card(const HandlerContext& context) {
  run_flow(context, [](const ActionContext& c) { edit_current_card(c); });
}
void show_pass_complete(const HandlerContext& context, const ReviewPassSummary& summary) {
  run_flow(context, [&summary](const ActionContext& c) { show_pass_complete(c, summary); });
}
// Captured by reference so that result can really be moved out: a by-value capture would be const
// inside the lambda and could not be moved from. This works only because run_flow calls the lambda
// once.
void finish_open_deck(const HandlerContext& context, Language language,
                      std::expected<AppState, std::string> result) {
  run_flow(context,
           [&](const ActionContext& c) { finish_open_deck(c, language, std::move(result)); });
}

}  // namespace velmor
