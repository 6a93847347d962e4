// Operations the main window already calls whose own code is not written yet: each says so on
// standard error and does nothing else.

#include <iostream>
#include <string_view>

#include "ui/main_window_actions.hpp"
#include "ui/main_window_wiring.hpp"
#include "ui/menu_commands.hpp"
#include "ui/resident_tray.hpp"
#include "ui/review_keys.hpp"

namespace velmor {
namespace {

// Callers pass their own function name, so a line on standard error shows which operation was
// asked for.
void not_built_yet(std::string_view name) {
  std::cerr << "not built yet: " << name << '\n';
}

}  // namespace

// The context has no parameter name because the body does not use it; the type alone keeps the
// signature that callers link against.
void run_add_card(const HandlerContext&) {
  not_built_yet("run_add_card");
}
void run_edit_selected_card(const HandlerContext&) {
  not_built_yet("run_edit_selected_card");
}
void remove_selected_card(const HandlerContext&) {
  not_built_yet("remove_selected_card");
}
void show_card_details(const HandlerContext&) {
  not_built_yet("show_card_details");
}
void toggle_selected_card_suspension(const HandlerContext&) {
  not_built_yet("toggle_selected_card_suspension");
}
void toggle_card_flag(const HandlerContext&) {
  not_built_yet("toggle_card_flag");
}
void toggle_selected_card_deferral(const HandlerContext&) {
  not_built_yet("toggle_selected_card_deferral");
}
void toggle_selected_card_reversal(const HandlerContext&) {
  not_built_yet("toggle_selected_card_reversal");
}
void toggle_selected_card_reversal_exclusion(const HandlerContext&) {
  not_built_yet("toggle_selected_card_reversal_exclusion");
}
// Returns false after the message, so the caller's branch for a true result is not taken.
// end_review_pass does the same.
bool reveal_response_without_guess(const HandlerContext&) {
  not_built_yet("reveal_response_without_guess");
  return false;
}
void defer_current_card(const HandlerContext&) {
  not_built_yet("defer_current_card");
}
// The rating is dropped without a range check and does not appear in the message.
void record_feedback_rating(const HandlerContext&, std::uint8_t) {
  not_built_yet("record_feedback_rating");
}
bool end_review_pass(const HandlerContext&) {
  not_built_yet("end_review_pass");
  return false;
}
void edit_current_card(const HandlerContext&) {
  not_built_yet("edit_current_card");
}

// Chooses by the id of the menu event. The two tray commands are passed on with the context; any
// other id is only reported.
void on_frame_menu_event(const TrayHandlerContext& context, wxCommandEvent& event) {
  switch (event.GetId()) {
    case command_id::kRestoreFromTray:
      run_restore_from_tray_command(context);
      // Without this return, restoring the window would run on into the quit command.
      return;
    case command_id::kQuitFromTray:
      run_quit_from_tray_command(context);
      return;
    default:
      not_built_yet("on_frame_menu_event");
  }
}
void post_recent_deck_command(wxFrame*, std::size_t, wxCommandEvent&) {
  not_built_yet("post_recent_deck_command");
}
void handle_review_key(const SharedAppState&, const MainWindow&, wxKeyEvent&) {
  not_built_yet("handle_review_key");
}

}  // namespace velmor
