// The one error type of every review-database operation.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/stored_rows.hpp"
#include "platform/clock.hpp"
#include "platform/sqlite/sqlite_error.hpp"

namespace velmor {

namespace store_error {
struct Sqlite {
  sqlite::Error error;
};
struct IntegrityCheckFailed {
  std::string text;
};
struct ConsistencyCheckFailed {
  std::string text;
};
struct UnsupportedSchemaVersion {
  std::vector<std::int64_t> found;
  std::int64_t supported = 10;
};
using stored_row_error::InvalidMemoryState;
using stored_row_error::InvalidPromptGuess;
using stored_row_error::InvalidRecallFeedback;
struct TimeBeforeEpoch {
  TimeBeforeEpochSpan span;
};
}  // namespace store_error

// Members in this order; each has one fixed English text (display_text).
using StoreError =
    std::variant<store_error::Sqlite, store_error::IntegrityCheckFailed,
                 store_error::ConsistencyCheckFailed, store_error::UnsupportedSchemaVersion,
                 store_error::InvalidPromptGuess, store_error::InvalidRecallFeedback,
                 store_error::InvalidMemoryState, store_error::TimeBeforeEpoch>;

// Always valid UTF-8: SQLite quotes names from a damaged schema byte for byte, and a stored key
// may be any bytes, so each invalid sequence reads as U+FFFD.
std::string display_text(const StoreError& error);

// Whether the operation failed only because another connection held the database locked.
bool is_busy(const StoreError& error);

// A stored row that is no value of its kind, as the store reports it.
StoreError store_error_of(StoredRowError error);

}  // namespace velmor
