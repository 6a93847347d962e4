// Inside the store: the schedule upsert that runs in a caller's transaction and the row readers
// the records and the consistency check share. The operations on reviews and passes are in
// store/store.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/review_session.hpp"
#include "engine/stored_rows.hpp"
#include "engine/study_item.hpp"
#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {

// Writes every column of the schedule's row, inserting it when missing. Runs inside the
// caller's transaction.
[[nodiscard]] std::expected<void, StoreError> upsert_card_schedule(ReviewStore& store,
                                                                   const CardSchedule& schedule);

// ---- Row readers shared with the consistency check ----------------------------------------

// The twelve card_schedules columns in table order, for "SELECT <these> FROM card_schedules".
inline constexpr std::string_view kCardScheduleColumns =
    "datum_key, memory_state, due_at_unix_seconds, stability_days, difficulty, elapsed_days, "
    "scheduled_days, interval_seconds, repetitions, lapses, last_reviewed_at_unix_seconds, "
    "last_recall_feedback";

// A row of those twelve columns: InvalidMemoryState for a state text other than the four, then
// InvalidRecallFeedback for a last grade outside 1..4; a value of the wrong type is Sqlite.
[[nodiscard]] std::expected<CardSchedule, StoreError> card_schedule_from_row(
    const sqlite::Statement& row);

// The five review_events columns, for "SELECT <these> FROM review_events".
inline constexpr std::string_view kReviewEventColumns =
    "id, datum_key, reviewed_at_unix_seconds, prompt_guess, recall_feedback";

// A row of those five columns: InvalidPromptGuess for a guess above 4, then
// InvalidRecallFeedback for a grade of 0 or above 4.
[[nodiscard]] std::expected<ReviewEvent, StoreError> review_event_from_row(
    const sqlite::Statement& row);

// The time, guess and grade of a row whose columns from `first` on are
// "reviewed_at_unix_seconds, prompt_guess, recall_feedback", failing as review_event_from_row.
[[nodiscard]] std::expected<ReviewRating, StoreError> review_rating_from_row(
    const sqlite::Statement& row, int first);

}  // namespace velmor
