// The review history: recording an answered card (its event and its new schedule, together)
// and a finished pass with its answers, and the reads of schedules, events and passes.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/review_session.hpp"
#include "engine/review_store.hpp"
#include "engine/scheduler.hpp"
#include "engine/store_error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// One review_events row.
struct ReviewEvent {
  std::int64_t id = 0;
  DatumKey datum_key;
  std::int64_t reviewed_at_unix_seconds = 0;
  PromptGuess prompt_guess = PromptGuess::NoGuess;
  RecallFeedback recall_feedback = RecallFeedback::Again;

  bool operator==(const ReviewEvent&) const = default;
};

// The event just written by a recording; its new schedule is stored, not returned.
using RecordedReview = ReviewEvent;

// A finished pass as the application state hands it over for storing.
struct ReviewPassRecord {
  std::vector<PassItem> items;  // in answer order
  std::int64_t started_at = 0;
  std::int64_t finished_at = 0;
  std::int64_t initial_questions = 0;
  std::int64_t total_questions = 0;
  std::int64_t unique_cards_reviewed = 0;
  bool was_scheduled = false;
  bool ended_early = false;
};

// A stored pass as the learning dashboard reads it: no id, no keys.
struct StoredReviewPass {
  std::int64_t started_at = 0;
  std::int64_t finished_at = 0;
  std::int64_t initial_questions = 0;
  std::int64_t total_questions = 0;
  std::int64_t unique_cards_reviewed = 0;
  bool was_scheduled = false;
  bool ended_early = false;

  bool operator==(const StoredReviewPass&) const = default;
};

// Records a review stamped with the system clock in whole seconds; TimeBeforeEpoch, with
// nothing written, when the clock lies before 1970.
std::expected<RecordedReview, StoreError> record_review_now(ReviewStore& store,
                                                            std::string_view datum_key,
                                                            RecallFeedback recall_feedback,
                                                            PromptGuess prompt_guess);

// In one transaction: reads the key's schedule (blank when none), applies the FSRS step for the
// grade at `now`, inserts the event and upserts the new schedule. Either both rows are written
// or neither. The schedule is read after the transaction has taken the write lock, so that a
// second copy of the program cannot slip a review of the same key in between.
std::expected<RecordedReview, StoreError> record_review(ReviewStore& store,
                                                        std::string_view datum_key,
                                                        RecallFeedback recall_feedback,
                                                        PromptGuess prompt_guess, std::int64_t now);

// Writes every column of the schedule's row, inserting it when missing. Runs inside the
// caller's transaction.
std::expected<void, StoreError> upsert_card_schedule(ReviewStore& store,
                                                     const CardSchedule& schedule);

// The stored schedule of a key; nothing when it has none.
std::expected<std::optional<CardSchedule>, StoreError> schedule_for_key(ReviewStore& store,
                                                                        std::string_view datum_key);

// The stored schedules of every key of the set that has one, by key: the same schedules as one
// schedule_for_key per key, read in a single pass over the table, for building the schedule
// map of a whole deck. A bad row of a key outside the set is not looked at.
std::expected<CardScheduleMap, StoreError> schedules_for_keys(ReviewStore& store,
                                                              const DatumKeySet& datum_keys);

// Hands `take` every stored schedule whose key `wanted` accepts, in one pass over the table in
// its order; a row of a key it refuses is not read further, so a bad row there fails nothing. For
// callers that keep the schedules in a store of their own instead of a map.
std::expected<void, StoreError> for_each_stored_schedule(
    ReviewStore& store, const std::function<bool(std::string_view)>& wanted,
    const std::function<void(CardSchedule)>& take);

// The key's events by review time, then id.
std::expected<std::vector<ReviewEvent>, StoreError> review_events_for_key(
    ReviewStore& store, std::string_view datum_key);

// Stores the pass and all its items in one transaction; returns the new pass id.
std::expected<std::int64_t, StoreError> record_review_pass(ReviewStore& store,
                                                           const ReviewPassRecord& record);

// The passes, by start time then id, that answered at least one of the keys.
std::expected<std::vector<StoredReviewPass>, StoreError> review_passes_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys);

// ---- Row readers shared with the consistency check ----------------------------------------

// The twelve card_schedules columns in table order, for "SELECT <these> FROM card_schedules".
inline constexpr std::string_view kCardScheduleColumns =
    "datum_key, memory_state, due_at_unix_seconds, stability_days, difficulty, elapsed_days, "
    "scheduled_days, interval_seconds, repetitions, lapses, last_reviewed_at_unix_seconds, "
    "last_recall_feedback";

// A row of those twelve columns: InvalidMemoryState for a state text other than the four, then
// InvalidRecallFeedback for a last grade outside 1..4; a value of the wrong type is Sqlite.
std::expected<CardSchedule, StoreError> card_schedule_from_row(const sqlite::Statement& row);

// The five review_events columns, for "SELECT <these> FROM review_events".
inline constexpr std::string_view kReviewEventColumns =
    "id, datum_key, reviewed_at_unix_seconds, prompt_guess, recall_feedback";

// A row of those five columns: InvalidPromptGuess for a guess above 4, then
// InvalidRecallFeedback for a grade of 0 or above 4.
std::expected<ReviewEvent, StoreError> review_event_from_row(const sqlite::Statement& row);

}  // namespace velmor
