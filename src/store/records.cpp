/*
 * Reads and writes reviews, card schedules and review passes in the SQLite store, turning rows
 * into typed values and passing failures on as StoreError. Recording a review reads the key's
 * schedule, computes the next one and writes the event and the schedule in one transaction; a
 * recorded pass then refers to such events by id. Reads for one key bind it in a query, while
 * reads for many keys scan the table once and look each row's key up in memory. The row readers
 * take columns by position, so a column list and its reader must change together. In the scans of
 * events and schedules, bad values in a row whose readable key is not wanted do not fail the read.
 */
#include "store/records.hpp"
#include "engine/fsrs.hpp"
#include "engine/stored_rows.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include "store/key_index.hpp"
#include "store/sql.hpp"

#include "platform/clock.hpp"
#include "platform/expected.hpp"

namespace velmor {
namespace {

constexpr std::string_view kInsertEventSql =
    "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
    "recall_feedback) VALUES (?1, ?2, ?3, ?4)";

// Keeps one row per datum_key: the first review of a key inserts it and later ones overwrite every
// other column. A new column has to be added to the column list, the VALUES, the SET list and, at
// the same position, the values bound in upsert_card_schedule.
constexpr std::string_view kUpsertScheduleSql =
    "INSERT INTO card_schedules (datum_key, memory_state, due_at_unix_seconds, stability_days, "
    "difficulty, elapsed_days, scheduled_days, interval_seconds, repetitions, lapses, "
    "last_reviewed_at_unix_seconds, last_recall_feedback) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT(datum_key) DO UPDATE SET "
    "memory_state = excluded.memory_state, "
    "due_at_unix_seconds = excluded.due_at_unix_seconds, "
    "stability_days = excluded.stability_days, "
    "difficulty = excluded.difficulty, "
    "elapsed_days = excluded.elapsed_days, "
    "scheduled_days = excluded.scheduled_days, "
    "interval_seconds = excluded.interval_seconds, "
    "repetitions = excluded.repetitions, "
    "lapses = excluded.lapses, "
    "last_reviewed_at_unix_seconds = excluded.last_reviewed_at_unix_seconds, "
    "last_recall_feedback = excluded.last_recall_feedback";

constexpr std::string_view kInsertPassSql =
    "INSERT INTO review_passes (started_at_unix_seconds, finished_at_unix_seconds, "
    "was_scheduled, ended_early, initial_questions, total_questions, unique_cards_reviewed) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

constexpr std::string_view kInsertPassItemSql =
    "INSERT INTO review_pass_items (pass_id, review_event_id, position, was_repeat) "
    "VALUES (?1, ?2, ?3, ?4)";

// read_passes picks these eight columns by index, so their order is fixed. The id settles the
// order of passes that started in the same second.
constexpr std::string_view kSelectPassesSql =
    "SELECT id, started_at_unix_seconds, finished_at_unix_seconds, was_scheduled, ended_early, "
    "initial_questions, total_questions, unique_cards_reviewed FROM review_passes "
    "ORDER BY started_at_unix_seconds, id";

// EXISTS gives a pass once however many events it holds, where a plain join would repeat it per
// item. A pass without items, or whose items match no event, is left out.
constexpr std::string_view kSelectPassesWithEventsSql =
    "SELECT id, started_at_unix_seconds, finished_at_unix_seconds, was_scheduled, ended_early, "
    "initial_questions, total_questions, unique_cards_reviewed FROM review_passes "
    "WHERE EXISTS (SELECT 1 FROM review_pass_items JOIN review_events "
    "ON review_events.id = review_pass_items.review_event_id "
    "WHERE review_pass_items.pass_id = review_passes.id) "
    "ORDER BY started_at_unix_seconds, id";

// Gives one row per item, so a pass id recurs, and no order is promised. review_passes_for_keys
// must therefore cope with a pass whose rows are scattered.
constexpr std::string_view kSelectPassKeysSql =
    "SELECT review_pass_items.pass_id, review_events.datum_key FROM review_pass_items "
    "JOIN review_events ON review_events.id = review_pass_items.review_event_id";

std::string select_schedule_sql() {
  return "SELECT " + std::string(kCardScheduleColumns) +
         " FROM card_schedules WHERE datum_key = ?1";
}

// The time, id order is the one review_events_for_keys rebuilds in memory; change both together so
// that the two reads agree.
std::string select_events_sql() {
  return "SELECT " + std::string(kReviewEventColumns) +
         " FROM review_events WHERE datum_key = ?1 ORDER BY reviewed_at_unix_seconds, id";
}

// SQLite integers are signed 64-bit, so a value of 2^63 or more would be stored as a negative
// number. The 32-bit counts of a schedule always fit.
sqlite::Value integer_of(std::uint64_t value) {
  return sqlite::integer(static_cast<std::int64_t>(value));
}

sqlite::Value boolean_of(bool value) {
  return sqlite::integer(value ? 1 : 0);
}

// The && chain stops at the first column that cannot be read, and that column's error is the one
// left in `failure`. The memory state is still plain text here; card_schedule_from_row has it
// parsed.
[[nodiscard]] std::expected<CardScheduleRow, StoreError> card_schedule_row(
    const sqlite::Statement& row) {
  CardScheduleRow result;
  std::optional<StoreError> failure;
  const bool complete =
      read_into(row.read_text(0), result.datum_key, failure) &&
      read_into(row.read_text(1), result.memory_state, failure) &&
      read_into(row.read_int64(2), result.due_at_unix_seconds, failure) &&
      read_into(row.read_real(3), result.stability_days, failure) &&
      read_into(row.read_real(4), result.difficulty, failure) &&
      read_into(row.read_uint32(5), result.elapsed_days, failure) &&
      read_into(row.read_uint32(6), result.scheduled_days, failure) &&
      read_into(row.read_int64(7), result.interval_seconds, failure) &&
      read_into(row.read_uint32(8), result.repetitions, failure) &&
      read_into(row.read_uint32(9), result.lapses, failure) &&
      read_into(row.read_optional_int64(10), result.last_reviewed_at_unix_seconds, failure) &&
      read_into(row.read_optional_uint8(11), result.last_recall_feedback, failure);
  if (!complete)
    return std::unexpected(std::move(*failure));
  return result;
}

}  // namespace

std::expected<CardSchedule, StoreError> card_schedule_from_row(const sqlite::Statement& row) {
  VELMOR_ASSIGN_OR_RETURN(const CardScheduleRow read, card_schedule_row(row));
  auto parsed = parse_memory_state(read);
  if (!parsed)
    return std::unexpected(store_error_of(std::move(parsed.error())));
  return std::move(*parsed);
}

// `first` is the column of the review time, with the guess and the feedback in the two after it.
// Both callers here pass 2, so columns 2, 3 and 4 are read.
std::expected<ReviewRating, StoreError> review_rating_from_row(const sqlite::Statement& row,
                                                               int first) {
  ReviewRating rating;
  std::uint8_t guess_byte = 0;
  std::uint8_t feedback_byte = 0;
  std::optional<StoreError> failure;
  const bool complete =
      read_into(row.read_int64(first), rating.reviewed_at_unix_seconds, failure) &&
      read_into(row.read_uint8(first + 1), guess_byte, failure) &&
      read_into(row.read_uint8(first + 2), feedback_byte, failure);
  if (!complete)
    return std::unexpected(std::move(*failure));
  // The column read checks only that the number fits a byte; this step checks that the byte is a
  // known guess. The rejected byte travels in the error, as it does for the feedback below.
  const auto guess = prompt_guess_from_byte(guess_byte);
  if (!guess) {
    return std::unexpected(store_error::InvalidPromptGuess{RatingError{guess_byte, 0, 4}});
  }
  const auto feedback = recall_feedback_from_byte(feedback_byte);
  if (!feedback) {
    return std::unexpected(store_error::InvalidRecallFeedback{RatingError{feedback_byte, 1, 4}});
  }
  rating.prompt_guess = *guess;
  rating.recall_feedback = *feedback;
  return rating;
}

// Takes the id and key from columns 0 and 1 and leaves columns 2 to 4 to review_rating_from_row,
// so events and bare ratings share the same checks.
std::expected<ReviewEvent, StoreError> review_event_from_row(const sqlite::Statement& row) {
  ReviewEvent event;
  std::optional<StoreError> failure;
  const bool complete = read_into(row.read_int64(0), event.id, failure) &&
                        read_into(row.read_text(1), event.datum_key, failure);
  if (!complete)
    return std::unexpected(std::move(*failure));
  VELMOR_ASSIGN_OR_RETURN(const ReviewRating rating, review_rating_from_row(row, 2));
  event.reviewed_at_unix_seconds = rating.reviewed_at_unix_seconds;
  event.prompt_guess = rating.prompt_guess;
  event.recall_feedback = rating.recall_feedback;
  return event;
}

std::expected<RecordedReview, StoreError> record_review_now(ReviewStore& store,
                                                            std::string_view datum_key,
                                                            RecallFeedback recall_feedback,
                                                            PromptGuess prompt_guess) {
  // The clock is read before any work on the store, so a clock failure leaves the database
  // untouched.
  const auto now = platform::read_system_clock();
  if (!now)
    return std::unexpected(store_error::TimeBeforeEpoch{now.error()});
  return record_review(store, datum_key, recall_feedback, prompt_guess, now->secs);
}

std::expected<RecordedReview, StoreError> record_review(ReviewStore& store,
                                                        std::string_view datum_key,
                                                        RecallFeedback recall_feedback,
                                                        PromptGuess prompt_guess,
                                                        std::int64_t now) {
  // The schedule is read, advanced and written back under one immediate transaction. SQLite then
  // takes the write lock before the read, so no other connection can change the schedule in
  // between and have its review overwritten by a result computed from the old state.
  return with_transaction(
      store, TransactionBegin::Immediate, [&]() -> std::expected<RecordedReview, StoreError> {
        const auto stored = schedule_for_key(store, datum_key);
        if (!stored)
          return std::unexpected(stored.error());
        // A key without a stored schedule starts from a blank one. value_or evaluates its argument
        // in either case, so the blank schedule is built even when a stored one is used.
        const CardSchedule previous = stored->value_or(blank_card_schedule(DatumKey(datum_key)));
        const CardSchedule next = fsrs_next_schedule(previous, recall_feedback, now);
        const auto event_id =
            execute_insert(store, kInsertEventSql,
                           {sqlite::text(datum_key), sqlite::integer(now),
                            sqlite::integer(static_cast<std::int64_t>(prompt_guess)),
                            sqlite::integer(static_cast<std::int64_t>(recall_feedback))});
        if (!event_id)
          return std::unexpected(event_id.error());
        VELMOR_TRY(upsert_card_schedule(store, next));
        return RecordedReview{*event_id, DatumKey(datum_key), now, prompt_guess, recall_feedback};
      });
}

std::expected<void, StoreError> upsert_card_schedule(ReviewStore& store,
                                                     const CardSchedule& schedule) {
  // The enum is widened to the integer the column holds. An absent feedback stays absent and is
  // read back through read_optional_uint8, so it is not confused with a rating of 0.
  const std::optional<std::int64_t> last_feedback =
      schedule.last_recall_feedback
          ? std::optional<std::int64_t>(static_cast<std::int64_t>(*schedule.last_recall_feedback))
          : std::nullopt;
  // The values are bound by position to ?1 to ?12 of the upsert. Swapping two of the same type,
  // such as repetitions and lapses, would compile and store them wrongly.
  return execute(
      store, kUpsertScheduleSql,
      {sqlite::text(schedule.datum_key), sqlite::text(memory_state_text(schedule.memory_state)),
       sqlite::integer(schedule.due_at_unix_seconds), sqlite::real(schedule.stability_days),
       sqlite::real(schedule.difficulty), integer_of(schedule.elapsed_days),
       integer_of(schedule.scheduled_days), sqlite::integer(schedule.interval_seconds),
       integer_of(schedule.repetitions), integer_of(schedule.lapses),
       sqlite::optional_integer(schedule.last_reviewed_at_unix_seconds),
       sqlite::optional_integer(last_feedback)});
}

// An absent row is not an error: it gives an empty optional, which record_review turns into a
// blank schedule. A row that is there but cannot be read or parsed gives an error.
std::expected<std::optional<CardSchedule>, StoreError> schedule_for_key(
    ReviewStore& store, std::string_view datum_key) {
  return first_row(store, select_schedule_sql(), {sqlite::text(datum_key)}, card_schedule_from_row);
}

namespace {

// Rows of the schedule scan, each with its key, waiting to be looked up in the key set.
class ScheduleBatch {
 public:
  // This is also the size of the stack array in flush, so a batch must never hold more rows than
  // this.
  static constexpr std::size_t kRows = 64;

  // The batch keeps references to the key set and the map, so both must outlive it.
  ScheduleBatch(const DatumKeySet& wanted, CardScheduleMap& schedules)
      : wanted_(wanted), schedules_(schedules) {
    keys_.reserve(kRows);
    rows_.reserve(kRows);
  }

  // Once this is true, the caller must flush before the next add.
  bool full() const { return keys_.size() == kRows; }

  // The key is copied because its view points into the current row, which the next step of the
  // scan replaces. The row is kept even when it failed to parse, since its error counts only if
  // flush finds the key wanted.
  void add(std::string_view key, std::expected<CardSchedule, StoreError> row) {
    keys_.emplace_back(key);
    rows_.push_back(std::move(row));
  }

  // Keeps the rows of wanted keys, in scan order; the first of them that failed to read ends
  // the scan (a failed row of another key is dropped unseen). A hash lookup here is a chain of
  // cache misses, and one lookup between two row steps leaves the processor nothing to overlap
  // it with; so the whole batch is probed in one loop of independent reads first: the key set,
  // and the map's bucket each wanted key will go to (its length is kept only so the reads are
  // not optimized away), and only then are the rows moved in, into warm buckets.
  std::expected<void, StoreError> flush() {
    // Left uninitialised: the first loop sets one entry per waiting row, and the second reads no
    // others.
    bool wanted[kRows];
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      wanted[i] = wanted_.contains(keys_[i]);
      // bucket() needs a map with at least one bucket, which schedules_for_keys ensures by
      // reserving for a non-empty key set. That reserve also keeps the map from rehashing during
      // the scan, which would make the buckets probed here the wrong ones.
      if (wanted[i])
        probed_bucket_lengths_ += schedules_.bucket_size(schedules_.bucket(keys_[i]));
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (!wanted[i])
        continue;
      // Returning here leaves the batch uncleared with some keys already moved out, so the batch
      // must not be used after a failure. Its caller ends the scan at that point.
      if (!rows_[i])
        return std::unexpected(std::move(rows_[i].error()));
      schedules_.emplace(std::move(keys_[i]), std::move(*rows_[i]));
    }
    // clear keeps the capacity, so the space reserved in the constructor serves every batch of the
    // scan.
    keys_.clear();
    rows_.clear();
    return {};
  }

 private:
  const DatumKeySet& wanted_;
  CardScheduleMap& schedules_;
  std::vector<std::string> keys_;
  std::vector<std::expected<CardSchedule, StoreError>> rows_;
  std::size_t probed_bucket_lengths_ = 0;
};

}  // namespace

// Scans the whole table once instead of running a query per key. A wanted key without a stored
// schedule is simply missing from the result.
std::expected<CardScheduleMap, StoreError> schedules_for_keys(ReviewStore& store,
                                                              const DatumKeySet& datum_keys) {
  CardScheduleMap schedules;
  if (datum_keys.empty())
    return schedules;
  schedules.reserve(datum_keys.size());
  ScheduleBatch batch(datum_keys, schedules);
  auto read =
      for_each_row(store, "SELECT " + std::string(kCardScheduleColumns) + " FROM card_schedules",
                   {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                     const auto key = lift(row.read_text_view(0));
                     if (!key) {
                       // The waiting rows come before this one in the scan, so they are settled
                       // first. If row 3 has a wanted key and bad values and row 10 an unreadable
                       // key, the caller gets the error of row 3, as a scan without batches would
                       // give.
                       if (auto flushed = batch.flush(); !flushed)
                         return flushed;
                       return std::unexpected(key.error());
                     }
                     batch.add(*key, card_schedule_from_row(row));
                     return batch.full() ? batch.flush() : std::expected<void, StoreError>();
                   });
  if (!read)
    return std::unexpected(std::move(read.error()));
  // Takes in the last, partly filled batch. With 130 rows the scan flushes after rows 64 and 128,
  // and the remaining 2 would be lost without this call.
  if (auto flushed = batch.flush(); !flushed)
    return std::unexpected(std::move(flushed.error()));
  return schedules;
}

// Streams the table without collecting it. The view given to `wanted` points into the current row
// and must not be kept, while `take` receives a schedule of its own. A later bad row can still
// fail the call after `take` has been given earlier schedules, so a caller must be ready to
// discard them.
std::expected<void, StoreError> for_each_stored_schedule(
    ReviewStore& store, const std::function<bool(std::string_view)>& wanted,
    const std::function<void(CardSchedule)>& take) {
  return for_each_row(store, "SELECT " + std::string(kCardScheduleColumns) + " FROM card_schedules",
                      {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                        VELMOR_ASSIGN_OR_RETURN(const std::string_view key,
                                                lift(row.read_text_view(0)));
                        if (!wanted(key))
                          return {};
                        VELMOR_ASSIGN_OR_RETURN(CardSchedule schedule, card_schedule_from_row(row));
                        take(std::move(schedule));
                        return {};
                      });
}

std::expected<std::vector<ReviewEvent>, StoreError> review_events_for_key(
    ReviewStore& store, std::string_view datum_key) {
  std::vector<ReviewEvent> events;
  auto read = for_each_row(store, select_events_sql(), {sqlite::text(datum_key)},
                           [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                             auto event = review_event_from_row(row);
                             if (!event)
                               return std::unexpected(std::move(event.error()));
                             events.push_back(std::move(*event));
                             return {};
                           });
  if (!read)
    return std::unexpected(std::move(read.error()));
  return events;
}

// Each requested key gets an entry, with an empty list if it has no events, so callers can tell
// "no events" from "not asked for". The lists match those of review_events_for_key in content and
// order.
std::expected<ReviewHistoryByKey, StoreError> review_events_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys) {
  ReviewHistoryByKey history;
  history.reserve(datum_keys.size());
  // The lists in place order beside views of their keys, which point into the history's own
  // keys: those never move, so a row's key is looked up without a copy.
  std::vector<std::string_view> keys;
  std::vector<std::vector<ReviewEvent>*> lists;
  keys.reserve(datum_keys.size());
  lists.reserve(datum_keys.size());
  for (const DatumKey& key : datum_keys) {
    // keys[i] and lists[i] belong to the same entry, which is what lets a place from the index
    // select a list. The keys come from a set, so they are distinct, as KeyIndex requires.
    auto& [stored_key, list] = *history.try_emplace(key).first;
    keys.push_back(stored_key);
    lists.push_back(&list);
  }
  // Without keys no row could match, so the table scan is skipped.
  if (datum_keys.empty())
    return history;
  const KeyIndex index(keys);
  // A key stored as something other than text never equals the text a per-key query binds.
  auto read =
      for_each_row(store,
                   "SELECT " + std::string(kReviewEventColumns) +
                       " FROM review_events WHERE typeof(datum_key) = 'text'",
                   {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                     const auto key = lift(row.read_text_view(1));
                     if (!key)
                       return std::unexpected(key.error());
                     // The lookup comes before the event is built, which spares unwanted rows the
                     // parsing and keeps their bad values from failing the read.
                     const auto place = index.find(*key);
                     if (!place)
                       return {};
                     auto event = review_event_from_row(row);
                     if (!event)
                       return std::unexpected(std::move(event.error()));
                     lists[*place]->push_back(std::move(*event));
                     return {};
                   });
  if (!read)
    return std::unexpected(std::move(read.error()));
  // The id makes the order total. std::sort may swap equal elements, so without it two reviews in
  // the same second could come out in either order.
  const auto by_time = [](const ReviewEvent& a, const ReviewEvent& b) {
    return a.reviewed_at_unix_seconds != b.reviewed_at_unix_seconds
               ? a.reviewed_at_unix_seconds < b.reviewed_at_unix_seconds
               : a.id < b.id;
  };
  // Rows come in id order, which is nearly always time order already.
  for (auto& [key, events] : history) {
    if (!std::is_sorted(events.begin(), events.end(), by_time))
      std::sort(events.begin(), events.end(), by_time);
  }
  return history;
}

// The pass row goes in first because its items need the new id. A record without items is still
// stored, but review_passes_with_events will not return it.
std::expected<std::int64_t, StoreError> record_review_pass(ReviewStore& store,
                                                           const ReviewPassRecord& record) {
  return with_transaction(
      store, TransactionBegin::Immediate, [&]() -> std::expected<std::int64_t, StoreError> {
        const auto pass_id = execute_insert(
            store, kInsertPassSql,
            {sqlite::integer(record.started_at), sqlite::integer(record.finished_at),
             boolean_of(record.was_scheduled), boolean_of(record.ended_early),
             sqlite::integer(record.initial_questions), sqlite::integer(record.total_questions),
             sqlite::integer(record.unique_cards_reviewed)});
        if (!pass_id)
          return pass_id;
        // The items name events that have been recorded before. Their position is stored as the
        // record gives it, not taken from the order of this loop.
        for (const PassItem& item : record.items) {
          if (auto inserted =
                  execute(store, kInsertPassItemSql,
                          {sqlite::integer(*pass_id), sqlite::integer(item.review_event_id),
                           integer_of(item.position), boolean_of(item.was_repeat)});
              !inserted) {
            return std::unexpected(inserted.error());
          }
        }
        return pass_id;
      });
}

namespace {

// The passes a query of the eight pass columns gives, each beside its id, in the query's order.
std::expected<std::vector<std::pair<std::int64_t, StoredReviewPass>>, StoreError> read_passes(
    ReviewStore& store, std::string_view sql) {
  std::vector<std::pair<std::int64_t, StoredReviewPass>> passes;
  auto read = for_each_row(
      store, sql, {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
        std::int64_t values[8];
        for (int i = 0; i < 8; ++i) {
          const auto value = lift(row.read_int64(i));
          if (!value)
            return std::unexpected(value.error());
          values[i] = *value;
        }
        // The columns hold the two flags before the three counts, while StoredReviewPass takes the
        // counts first, hence the jumps in the indexes. A row 7, 100, 160, 1, 0, 10, 12, 9 becomes
        // id 7 with {100, 160, 10, 12, 9, true, false}.
        passes.emplace_back(values[0], StoredReviewPass{values[1], values[2], values[5], values[6],
                                                        values[7], values[3] != 0, values[4] != 0});
        return {};
      });
  if (!read)
    return std::unexpected(read.error());
  return passes;
}

// Each event's key place, the events grouped by place in a stable counting pass: every run then
// keeps the table's id order, which a run sorted by time alone turns into time, id order.
ReviewRatingRuns grouped_by_key(std::size_t keys, std::span<const std::uint32_t> places,
                                std::span<const ReviewRating> ratings) {
  ReviewRatingRuns grouped;
  grouped.runs.resize(keys);
  // `end` plays three parts in turn: the count of a run, then its next free slot, and at last its
  // true end. With 3 keys and places {1, 0, 1}, the counts are 1, 2 and 0.
  for (const std::uint32_t place : places) {
    ++grouped.runs[place].end;
  }
  // The counts become start offsets, with `end` set back to the start. Counts 1, 2, 0 give starts
  // 0, 1, 3. The offsets are 32-bit, so the total number of ratings must fit in that.
  std::uint32_t begin = 0;
  for (ReviewRatingRuns::Run& run : grouped.runs) {
    const std::uint32_t count = run.end;
    run.begin = begin;
    run.end = begin;
    begin += count;
  }
  grouped.ratings.resize(ratings.size());
  // Each rating goes to the next free slot of its run, which moves `end` along. With places {1, 0,
  // 1} the ratings land as 1, 0, 2 by their old index, and the runs end as [0, 1), [1, 3) and the
  // empty [3, 3).
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    grouped.ratings[grouped.runs[places[i]].end++] = ratings[i];
  }
  const auto by_time = [](const ReviewRating& a, const ReviewRating& b) {
    return a.reviewed_at_unix_seconds < b.reviewed_at_unix_seconds;
  };
  for (const ReviewRatingRuns::Run& run : grouped.runs) {
    const auto first = grouped.ratings.begin() + run.begin;
    const auto last = grouped.ratings.begin() + run.end;
    // A ReviewRating carries no id to break ties with, so the sort has to be the stable one. The
    // check first spares runs already in order the sort and its scratch memory.
    if (!std::is_sorted(first, last, by_time))
      std::stable_sort(first, last, by_time);
  }
  return grouped;
}

}  // namespace

// Run i of the result holds the ratings of keys[i], in time order, and is empty if there are none.
// The keys must be distinct, and their text must stay alive during the call. `outside_keys`
// reports that the table holds events of other keys.
std::expected<KeyedReviewRatings, StoreError> review_ratings_for_keys(
    ReviewStore& store, std::span<const std::string_view> keys) {
  KeyedReviewRatings result;
  result.runs.runs.resize(keys.size());
  if (keys.empty()) {
    // Set without looking at the table, so with no keys the flag is true even if there are no
    // events at all.
    result.outside_keys = true;
    return result;
  }
  const KeyIndex index(keys);
  std::vector<std::uint32_t> places;
  std::vector<ReviewRating> ratings;
  // Rows in table order; a key stored as something other than text never equals the text of
  // any key, and a bad row of a key outside the set is not looked at.
  auto read = for_each_row(
      store,
      "SELECT typeof(datum_key) = 'text', datum_key, reviewed_at_unix_seconds, prompt_guess, "
      "recall_feedback FROM review_events",
      {}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
        // A key that is not text counts as an outside key before it is read as text. If the test
        // column itself cannot be read, value_or(0) treats the row the same way.
        if (row.read_int64(0).value_or(0) == 0) {
          result.outside_keys = true;
          return {};
        }
        VELMOR_ASSIGN_OR_RETURN(const std::string_view key, lift(row.read_text_view(1)));
        const auto place = index.find(key);
        if (!place) {
          result.outside_keys = true;
          return {};
        }
        VELMOR_ASSIGN_OR_RETURN(const ReviewRating rating, review_rating_from_row(row, 2));
        // The two lists grow together, so places[i] always tells the key of ratings[i], as
        // grouped_by_key expects.
        places.push_back(*place);
        ratings.push_back(rating);
        return {};
      });
  if (!read)
    return std::unexpected(std::move(read.error()));
  result.runs = grouped_by_key(keys.size(), places, ratings);
  return result;
}

std::expected<std::vector<StoredReviewPass>, StoreError> review_passes_with_events(
    ReviewStore& store) {
  VELMOR_ASSIGN_OR_RETURN(const auto passes, read_passes(store, kSelectPassesWithEventsSql));
  std::vector<StoredReviewPass> result;
  result.reserve(passes.size());
  for (const auto& [id, pass] : passes) {
    result.push_back(pass);
  }
  return result;
}

// Returns each pass with at least one item on a wanted key, whole and once. The passes are read
// first, then the item keys mark pass ids, and filtering the first list keeps its order by start
// time.
std::expected<std::vector<StoredReviewPass>, StoreError> review_passes_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys) {
  if (datum_keys.empty())
    return std::vector<StoredReviewPass>();
  VELMOR_ASSIGN_OR_RETURN(const auto passes, read_passes(store, kSelectPassesSql));

  // The views point into the caller's set, which outlives the index. Their order does not matter,
  // since only whether a key is found is used here.
  const std::vector<std::string_view> keys(datum_keys.begin(), datum_keys.end());
  const KeyIndex index(keys);
  std::unordered_set<std::int64_t> marked;
  // A pass's items mostly come together: once the pass is marked, its further keys are still
  // read (a key that cannot be read fails the read) but need no lookup.
  std::optional<std::int64_t> last_marked;
  auto read_keys =
      for_each_row(store, kSelectPassKeysSql, {},
                   [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                     const auto pass_id = lift(row.read_int64(0));
                     if (!pass_id)
                       return std::unexpected(pass_id.error());
                     const auto key = lift(row.read_text_view(1));
                     if (!key)
                       return std::unexpected(key.error());
                     // An empty last_marked differs from any id, so the first row is looked up.
                     // With only "a" wanted, the rows (4, b), (4, a), (4, c), (5, c) are looked
                     // up, looked up and marked, skipped, and looked up. If the rows of a pass are
                     // scattered, it may be looked up again, and the set absorbs the repeated
                     // insert.
                     if (last_marked != *pass_id && index.find(*key)) {
                       marked.insert(*pass_id);
                       last_marked = *pass_id;
                     }
                     return {};
                   });
  if (!read_keys)
    return std::unexpected(read_keys.error());

  std::vector<StoredReviewPass> result;
  for (const auto& [id, pass] : passes) {
    if (marked.contains(id))
      result.push_back(pass);
  }
  return result;
}

}  // namespace velmor
