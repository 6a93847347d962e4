#include "app/cards/card_operation_support.hpp"

namespace velmor {

std::string translated(const AppState& state, std::string_view english) {
  return std::string(translate(language_code(state.language), english));
}

std::expected<void, std::string> refuse_during_pass(const AppState& state) {
  if (state.session) {
    return std::unexpected(translated(state, kCardChangesNeedNoPass));
  }
  return {};
}

}  // namespace velmor
