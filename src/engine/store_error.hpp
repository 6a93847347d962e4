// The one error type of every review-database operation, and the rating error it carries.
// Kept apart from the store so that the scheduler can report stored-value errors without SQLite.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.hpp"
#include "platform/sqlite/sqlite_error.hpp"

namespace velmor {

// A stored rating outside its range: 0..4 for a prompt guess, 1..4 for a recall feedback.
struct RatingError {
  std::uint8_t value = 0;
  std::uint8_t lower = 0;
  std::uint8_t upper = 4;
};
std::string display_text(const RatingError& error);

namespace store_error {
struct Sqlite { sqlite::Error error; };
struct IntegrityCheckFailed { std::string text; };
struct ConsistencyCheckFailed { std::string text; };
struct UnsupportedSchemaVersion { std::vector<std::int64_t> found; std::int64_t supported = 10; };
struct InvalidPromptGuess { RatingError error; };
struct InvalidRecallFeedback { RatingError error; };
struct InvalidMemoryState { std::string stored; };
struct TimeBeforeEpoch { TimeBeforeEpochSpan span; };
}  // namespace store_error

// Members in this order; each has one fixed English text (display_text).
using StoreError = std::variant<store_error::Sqlite, store_error::IntegrityCheckFailed,
                                store_error::ConsistencyCheckFailed,
                                store_error::UnsupportedSchemaVersion,
                                store_error::InvalidPromptGuess, store_error::InvalidRecallFeedback,
                                store_error::InvalidMemoryState, store_error::TimeBeforeEpoch>;

std::string display_text(const StoreError& error);

}  // namespace velmor
