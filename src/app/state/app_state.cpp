// The application state's own members and the shared cell.

#include "app/state/app_state.hpp"

#include <utility>

#include "app/state/review_cache.hpp"

namespace velmor {

AppState::AppState(ReviewStore store)
    : review_store(std::move(store)), review_cache(std::make_unique<BorrowCell<ReviewCache>>()) {}

AppState::AppState(AppState&&) = default;
AppState& AppState::operator=(AppState&&) = default;
AppState::~AppState() = default;

SharedAppState make_shared_app_state(AppState state) {
  return std::make_shared<BorrowCell<AppState>>(std::move(state));
}

}  // namespace velmor
