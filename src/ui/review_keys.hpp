// The keys of a review pass, on every control of the main window.
#pragma once

#include <wx/event.h>

#include "ui/handler_context.hpp"

namespace velmor {

void handle_review_key(const SharedAppState& state, const MainWindow& window, wxKeyEvent& event);

}  // namespace velmor
