// The exam: setup, questions, grading and the summary, run from the main window.
#pragma once

#include "ui/window/handler_context.hpp"

namespace velmor {

void run_exam(const HandlerContext& context, const SharedAppState& state);

}  // namespace velmor
