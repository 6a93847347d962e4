// The main window's action handlers: card and pass actions started by buttons, keys and menu
// items, each reporting its own errors and redrawing the window.
#pragma once

#include <cstdint>

#include "ui/handler_context.hpp"

namespace velmor {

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

}  // namespace velmor
