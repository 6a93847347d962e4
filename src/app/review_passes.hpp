// The review pass operations of the application state: the three ways to start a pass and the
// response shown after the user's guess. Each puts its outcome into the status message.
#pragma once

#include "app/app_state.hpp"
#include "engine/card_schedule.hpp"

namespace velmor {

void start_scheduled_pass(AppState& state);
// Every card neither suspended nor deferred, in random order.
void start_unscheduled_pass(AppState& state);
void start_flagged_pass(AppState& state);
void show_response_after_guess(AppState& state, PromptGuess guess);

}  // namespace velmor
