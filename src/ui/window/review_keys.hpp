// The keys of a review pass, on every control of the main window.
#pragma once

#include <wx/event.h>

#include "ui/model/review_keys_model.hpp"
#include "ui/window/handler_context.hpp"

namespace velmor {

// The key-down handler of every focusable control: a key that acts in the pass is taken, any
// other passed on.
void handle_review_key(const SharedAppState& state, const MainWindow& window, wxKeyEvent& event);

}  // namespace velmor
