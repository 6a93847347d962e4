/*
 * Maps a key press to a review action from the state of the pass and dispatches it, taking the
 * event only when the dispatch reports success.
 */
#include "ui/window/review_keys.hpp"

#include "ui/toolkit/handler_chain.hpp"
#include "ui/window/main_window_actions.hpp"

namespace velmor {

// map_review_key() gets the raw wxWidgets code, so the model's own constants must equal the
// toolkit's.
static_assert(review_key_code::kControlAlone == WXK_CONTROL);
static_assert(review_key_code::kNumpad0 == WXK_NUMPAD0);
static_assert(review_key_code::kNumpad9 == WXK_NUMPAD9);
static_assert(review_key_code::kNumpadDown == WXK_NUMPAD_DOWN);

void handle_review_key(const SharedAppState& state, const MainWindow& window, wxKeyEvent& event) {
  const ReviewKeyContext context = review_key_context(*state->read());
  const wxChar typed = event.GetUnicodeKey();
  const int code = event.GetKeyCode();
  // A character or code of 0 means there is none and is passed as nullopt.
  const ReviewKeyAction action =
      map_review_key(context, typed != 0 ? std::optional<char32_t>(typed) : std::nullopt,
                     code != 0 ? std::optional<int>(code) : std::nullopt, event.ControlDown());
  if (action.action == ReviewAction::None) {
    return;
  }
  WxActionWindow actions(window, state);
  if (dispatch_review_action(action_context(actions, state), action)) {
    take_event(event);
  }
}

}  // namespace velmor
