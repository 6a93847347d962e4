/*
 * Renders a StoreError as one line of English, picks out lock contention, and widens the engine's
 * row errors into StoreError. Both conversions go through std::visit, so the variant's active
 * member alone decides the result.
 */
#include "store/error.hpp"

#include <utility>

#include "platform/path_text.hpp"

namespace velmor {

namespace {

// Versions 9 and 11 give "[9, 11]"; an empty list gives "[]".
std::string versions_list(const std::vector<std::int64_t>& versions) {
  std::string text = "[";
  for (std::size_t i = 0; i < versions.size(); ++i) {
    if (i > 0)
      text += ", ";
    text += std::to_string(versions[i]);
  }
  return text + "]";
}

// std::visit needs an overload for every member of StoreError, so a member added there without a
// text here does not compile.
struct StoreErrorText {
  std::string operator()(const store_error::Sqlite& e) const {
    return "review database error: " + sqlite::display_text(e.error);
  }
  std::string operator()(const store_error::IntegrityCheckFailed& e) const {
    return "review database integrity check failed: " + e.text;
  }
  std::string operator()(const store_error::ConsistencyCheckFailed& e) const {
    return "review database consistency check failed: " + e.text;
  }
  std::string operator()(const store_error::UnsupportedSchemaVersion& e) const {
    return "unsupported review database schema version(s): " + versions_list(e.found) +
           "; this version supports " + std::to_string(e.supported);
  }
  std::string operator()(const store_error::InvalidPromptGuess& e) const { return display_text(e); }
  std::string operator()(const store_error::InvalidRecallFeedback& e) const {
    return display_text(e);
  }
  std::string operator()(const store_error::InvalidMemoryState& e) const { return display_text(e); }
  std::string operator()(const store_error::TimeBeforeEpoch&) const {
    return "review time is before the Unix epoch: second time provided was later than self";
  }
};

}  // namespace

// The overloads may splice in raw bytes, because the finished text is cleaned once here.
std::string display_text(const StoreError& error) {
  return lossy_utf8(std::visit(StoreErrorText{}, error));
}

bool is_busy(const StoreError& error) {
  const auto* failure = std::get_if<store_error::Sqlite>(&error);
  return failure != nullptr && sqlite::is_busy(failure->error);
}

// Compiles only while StoreError can be built from each member of StoredRowError.
StoreError store_error_of(StoredRowError error) {
  return std::visit([](auto&& member) { return StoreError(std::move(member)); }, std::move(error));
}

}  // namespace velmor
