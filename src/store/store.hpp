// The review database of one deck: opening and migrating it, recording reviews and passes,
// card states, reversals, ids and maintenance. Every writing operation runs in its own
// transaction and leaves the file unchanged when it fails, unless its comment says otherwise.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/deck_format.hpp"
#include "engine/stored_rows.hpp"
#include "engine/study_item.hpp"
#include "platform/sqlite/connection.hpp"
#include "store/error.hpp"

namespace velmor {

// Owns exactly one connection; used from one thread, one operation at a time. Dropping the
// store closes the connection, and SQLite discards a transaction left open.
class ReviewStore {
 public:
  explicit ReviewStore(sqlite::Connection connection) : connection_(std::move(connection)) {}

  sqlite::Connection& connection() { return connection_; }

 private:
  sqlite::Connection connection_;
};

// Opens (creating when missing) the review database at `path`, by its absolute path, with a
// busy timeout of 5 s; runs the integrity check and brings the file to schema version 10. A
// failure closes the connection and is returned unchanged.
[[nodiscard]] std::expected<ReviewStore, StoreError> open_review_store(
    const std::filesystem::path& path);

// "PRAGMA quick_check": IntegrityCheckFailed with the first row other than "ok", or with the
// layer's text when the check itself cannot run (a file that is not a database). A file locked
// by another connection beyond the busy timeout is no damage: that failure stays Sqlite.
[[nodiscard]] std::expected<void, StoreError> check_integrity(ReviewStore& store);

// Where the database stands for this connection: the rows it has changed since it opened, and
// SQLite's data version, which moves with every commit of another connection (never with this
// one's). Two equal marks mean that nothing was written in between.
struct StoreWriteMark {
  std::uint64_t own_changes = 0;
  std::int64_t data_version = 0;

  bool operator==(const StoreWriteMark&) const = default;
};

[[nodiscard]] std::expected<StoreWriteMark, StoreError> store_write_mark(ReviewStore& store);

// ---- Work that spans more than the store ----------------------------------------------

// Runs `body` inside one write transaction and commits only when it returns true: the store
// operations it calls join the transaction as savepoints, so work outside the database (a file
// replaced before the commit) and the rows it goes with are kept or dropped together. Whether
// the transaction was committed; a failure to begin or commit is returned.
[[nodiscard]] std::expected<bool, StoreError> commit_if(ReviewStore& store,
                                                        const std::function<bool()>& body);

// The same for a body that fails with its own error, which is returned after the rollback.
template <typename Error>
[[nodiscard]] std::expected<void, Error> run_in_one_transaction(
    ReviewStore& store, const std::function<std::expected<void, Error>()>& body) {
  std::optional<Error> failure;
  const auto committed = commit_if(store, [&] {
    auto result = body();
    if (!result)
      failure = std::move(result.error());
    return result.has_value();
  });
  if (failure)
    return std::unexpected(std::move(*failure));
  if (!committed)
    return std::unexpected(Error(committed.error()));
  return {};
}

// ---- Reviews, schedules and passes ----------------------------------------------------

// Records a review stamped with the system clock in whole seconds; TimeBeforeEpoch, with
// nothing written, when the clock lies before 1970.
[[nodiscard]] std::expected<RecordedReview, StoreError> record_review_now(
    ReviewStore& store, std::string_view datum_key, RecallFeedback recall_feedback,
    PromptGuess prompt_guess);

// In one transaction: reads the key's schedule (blank when none), applies the FSRS step for the
// grade at `now`, inserts the event and upserts the new schedule. Either both rows are written
// or neither. The schedule is read after the transaction has taken the write lock, so that a
// second copy of the program cannot slip a review of the same key in between.
[[nodiscard]] std::expected<RecordedReview, StoreError> record_review(
    ReviewStore& store, std::string_view datum_key, RecallFeedback recall_feedback,
    PromptGuess prompt_guess, std::int64_t now);

// The stored schedule of a key; nothing when it has none.
[[nodiscard]] std::expected<std::optional<CardSchedule>, StoreError> schedule_for_key(
    ReviewStore& store, std::string_view datum_key);

// The stored schedules of every key of the set that has one, by key: the same schedules as one
// schedule_for_key per key, read in a single pass over the table, for building the schedule
// map of a whole deck. A bad row of a key outside the set is not looked at.
[[nodiscard]] std::expected<CardScheduleMap, StoreError> schedules_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys);

// The key's events by review time, then id.
[[nodiscard]] std::expected<std::vector<ReviewEvent>, StoreError> review_events_for_key(
    ReviewStore& store, std::string_view datum_key);

// Hands `take` every stored schedule whose key `wanted` accepts, in one pass over the table in
// its order; a row of a key it refuses is not read further, so a bad row there fails nothing. For
// callers that keep the schedules in a store of their own instead of a map.
[[nodiscard]] std::expected<void, StoreError> for_each_stored_schedule(
    ReviewStore& store, const std::function<bool(std::string_view)>& wanted,
    const std::function<void(CardSchedule)>& take);

// Events of many keys, each key's list by review time, then id.
using ReviewHistoryByKey = std::unordered_map<DatumKey, std::vector<ReviewEvent>>;

// The events of every key of the set, an empty list for a key without any: the same lists as
// one review_events_for_key per key, read in a single pass over the table, for the history of a
// whole deck. A bad row of a key outside the set is not looked at.
[[nodiscard]] std::expected<ReviewHistoryByKey, StoreError> review_events_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys);

// The events of every key, as review_events_for_keys reads them but without ids and keys, in one
// flat array: run i holds the events of keys[i] (distinct keys). `outside_keys` tells whether
// some stored event belongs to none of them (or has a key stored as other than text).
struct KeyedReviewRatings {
  ReviewRatingRuns runs;
  bool outside_keys = false;
};
[[nodiscard]] std::expected<KeyedReviewRatings, StoreError> review_ratings_for_keys(
    ReviewStore& store, std::span<const std::string_view> keys);

// Stores the pass and all its items in one transaction; returns the new pass id.
[[nodiscard]] std::expected<std::int64_t, StoreError> record_review_pass(
    ReviewStore& store, const ReviewPassRecord& record);

// The passes, by start time then id, that answered at least one of the keys.
[[nodiscard]] std::expected<std::vector<StoredReviewPass>, StoreError> review_passes_for_keys(
    ReviewStore& store, const DatumKeySet& datum_keys);

// The passes, by start time then id, that answered at least one stored event: the same passes as
// review_passes_for_keys over a set that holds the key of every stored event.
[[nodiscard]] std::expected<std::vector<StoredReviewPass>, StoreError> review_passes_with_events(
    ReviewStore& store);

// ---- Flags, suspensions and deferrals -------------------------------------------------

enum class CardStateType : std::uint8_t { Deferred, Flag, Suspended };

// "deferred", "flag" or "suspended": the stored form in card_states.state_type.
std::string_view card_state_type_text(CardStateType type);

// Switches a flag or a suspension on (reopening an ended row) or off (ending it now). Off
// reads the clock and fails with TimeBeforeEpoch, running nothing, when it lies before 1970.
[[nodiscard]] std::expected<void, StoreError> set_card_state(ReviewStore& store,
                                                             std::string_view datum_key,
                                                             CardStateType type, bool on);
[[nodiscard]] std::expected<void, StoreError> set_card_flag(ReviewStore& store,
                                                            std::string_view datum_key, bool on);
[[nodiscard]] std::expected<void, StoreError> set_card_suspended(ReviewStore& store,
                                                                 std::string_view datum_key,
                                                                 bool on);

// Defers the key until the given Unix second, replacing any earlier end.
[[nodiscard]] std::expected<void, StoreError> defer_card_until(ReviewStore& store,
                                                               std::string_view datum_key,
                                                               std::int64_t until);
// Cuts a deferral that still runs short, to end now; an ended deferral keeps its time.
[[nodiscard]] std::expected<void, StoreError> end_deferral_now(ReviewStore& store,
                                                               std::string_view datum_key);

// Keys whose flag or suspension is on.
[[nodiscard]] std::expected<DatumKeySet, StoreError> active_state_keys(ReviewStore& store,
                                                                       CardStateType type);
[[nodiscard]] std::expected<DatumKeySet, StoreError> flagged_keys(ReviewStore& store);
[[nodiscard]] std::expected<DatumKeySet, StoreError> suspended_keys(ReviewStore& store);
// Keys whose deferral ends after `now`.
[[nodiscard]] std::expected<DatumKeySet, StoreError> active_deferred_keys(ReviewStore& store,
                                                                          std::int64_t now);

// A key with the end time of its deferral.
struct DeferralEnd {
  DatumKey datum_key;
  std::int64_t ends_at = 0;

  bool operator==(const DeferralEnd&) const = default;
};

// Every deferral that has an end time, ended or not: the key is deferred while now is before
// ends_at, as active_deferred_keys decides it.
[[nodiscard]] std::expected<std::vector<DeferralEnd>, StoreError> deferral_end_times(
    ReviewStore& store);

// The marks of one key as the deck-wide reads find them: an open flag or suspension, and the
// end time of a deferral that has one (ended or not).
struct CardStateMarks {
  bool flagged = false;
  bool suspended = false;
  std::optional<std::int64_t> deferred_until;
};

[[nodiscard]] std::expected<CardStateMarks, StoreError> card_state_marks(
    ReviewStore& store, std::string_view datum_key);

// Deletes every flag and suspension switched off and every deferral ended at or before `now`;
// returns how many rows went.
[[nodiscard]] std::expected<std::uint64_t, StoreError> purge_ended_card_states(ReviewStore& store,
                                                                               std::int64_t now);

// ---- Reversed cards -------------------------------------------------------------------

// On: gives the card key a manual reversal unless it already has one (of either origin).
// Off: removes the key's reversal whatever its origin. One transaction.
[[nodiscard]] std::expected<void, StoreError> set_manual_reversal(ReviewStore& store,
                                                                  std::string_view card_key,
                                                                  bool on);
// The same for every key, all in one transaction: either every key changes or none does.
[[nodiscard]] std::expected<void, StoreError> set_manual_reversals(
    ReviewStore& store, std::span<const std::string> card_keys, bool on);

// Records a new batch stamped with the clock and reverses every listed key that has no reversal
// yet as part of it, in one transaction. Returns the new batch's id.
[[nodiscard]] std::expected<std::int64_t, StoreError> insert_bulk_reversal_batch(
    ReviewStore& store, std::span<const std::string> card_keys);

[[nodiscard]] std::expected<DatumKeySet, StoreError> reversal_keys(ReviewStore& store);
// Whether reversal_keys holds the key, read for that key alone.
[[nodiscard]] std::expected<bool, StoreError> has_reversal(ReviewStore& store,
                                                           std::string_view card_key);

// Reversals of the newest batch that still has any (0 when there is none).
[[nodiscard]] std::expected<std::int64_t, StoreError> last_bulk_batch_size(ReviewStore& store);

// Removes the reversals of that batch and returns their number. Without one it fails with
// ConsistencyCheckFailed "no bulk reversal batch is available to undo" and changes nothing.
[[nodiscard]] std::expected<std::uint64_t, StoreError> undo_last_bulk_reversal(ReviewStore& store);

// The keys of the legacy exclusion table; empty when the table does not exist.
[[nodiscard]] std::expected<DatumKeySet, StoreError> legacy_exclusion_keys(ReviewStore& store);
// Drops the legacy exclusion table when it exists.
[[nodiscard]] std::expected<void, StoreError> drop_legacy_exclusions(ReviewStore& store);

// ---- Card ids -------------------------------------------------------------------------

// Distinct ids, ascending, of every stored key that keeps its id from new cards, across
// review_events, card_schedules, card_states, card_reversals and the legacy exclusion table.
[[nodiscard]] std::expected<std::vector<std::uint64_t>, StoreError> stored_card_ids(
    ReviewStore& store);

// Moves every row of `old_key`, and of its reverse side `old_key:reverse`, to `new_key` (and
// `new_key:reverse`) in one transaction. Returns the number of review events moved to `new_key`.
// The same key on both sides is a no-op returning 0.
[[nodiscard]] std::expected<std::uint64_t, StoreError> rename_datum_key(ReviewStore& store,
                                                                        std::string_view old_key,
                                                                        std::string_view new_key);

struct AssignedCardIds {
  std::vector<DeckCard> cards;
  bool changed = false;  // at least one card was given an id
};

// Gives every card without an id the smallest free id in deck order, and moves to each card's id
// key the rows still stored under its content key (and its reverse side's) when nothing is
// stored under that id yet: the history of a card that got its id now, and of one whose id
// reached the deck file while the move was lost (a repair killed after the file was replaced).
// The first card in deck order takes a content key's rows. All moves are one transaction: on an
// error nothing has moved, so the next open hands out the same ids again. `changed` tells
// whether an id was assigned, which the deck file must then receive.
[[nodiscard]] std::expected<AssignedCardIds, StoreError> assign_missing_card_ids(
    std::vector<DeckCard> cards, ReviewStore& store);

// The review database beside a deck file: its folder joined with the deck file's stem and
// ".reviews.sqlite3" ("deck" stands in for a missing, empty or non-UTF-8 stem).
std::filesystem::path review_database_path_for_deck(const std::filesystem::path& deck_path);

// Hands out the smallest ids of 1 or more that are used neither by the given ids nor by an id
// handed out before. Ids are only ever added, so the smallest free id never moves down and one
// upward cursor finds each in turn.
class CardIdAllocator {
 public:
  explicit CardIdAllocator(std::span<const std::uint64_t> used_ids);

  // Marks an id as used (a deck card's own id).
  void mark_used(std::uint64_t id);
  // The smallest free id, which is then used.
  std::uint64_t take();

 private:
  std::unordered_set<std::uint64_t> used_;
  std::uint64_t next_candidate_ = 1;
};

// The id a CardIdAllocator given both lists would hand out first, for one new card: one flag per
// id up to one past their count finds it, for no larger id can be the smallest free one.
std::uint64_t smallest_free_card_id(std::span<const std::uint64_t> stored_ids,
                                    std::span<const std::uint64_t> deck_ids);

// The same id found without reading every stored key: the ids the deck leaves free are looked
// up one by one, smallest first, under every text of a key that names them. None when
// `most_probes` of them are all stored, or when a stored key writes its number with a leading
// zero (a text no lookup finds) or is no text: the stored ids must then be read whole.
[[nodiscard]] std::expected<std::optional<std::uint64_t>, StoreError> probe_free_card_id(
    ReviewStore& store, std::span<const std::uint64_t> deck_ids, std::size_t most_probes);

// The id a stored key keeps from new cards: "card:N" and also "card:N:reverse", so that a new
// card never inherits the schedule, history or marks of an old card's reverse side.
std::optional<std::uint64_t> stored_id_of_key(std::string_view datum_key);

// ---- Maintenance ----------------------------------------------------------------------

// Rows the scrub removed, per table.
struct ScrubSummary {
  std::uint64_t passes = 0;      // passes that answered an inactive key, and passes left empty
  std::uint64_t pass_items = 0;  // items of the passes of the first kind
  std::uint64_t review_events = 0;
  std::uint64_t card_schedules = 0;
  std::uint64_t card_states = 0;  // of inactive keys, and ended marks of any key
  std::uint64_t card_reversals = 0;
  std::uint64_t legacy_exclusions = 0;
  std::uint64_t reversal_batches = 0;  // batches no reversal refers to any more

  bool operator==(const ScrubSummary&) const = default;
};

// The sum of the eight counts.
std::uint64_t total_rows(const ScrubSummary& summary);

// In one transaction deletes the review data of every key outside `active_keys`, the reversals
// and legacy exclusions of keys outside `parent_keys`, every ended mark, and the batches and
// passes left empty; then vacuums. Nothing is deleted when a step before the commit fails; a
// failing vacuum is returned although the deletions are committed.
[[nodiscard]] std::expected<ScrubSummary, StoreError> scrub_review_database(
    ReviewStore& store, const DatumKeySet& active_keys, const DatumKeySet& parent_keys);

// Rebuilds the database file without its free pages.
[[nodiscard]] std::expected<void, StoreError> vacuum_review_database(ReviewStore& store);

// Writes a complete copy of the database into `target`, which must not exist or be empty. A
// target path that is not UTF-8 text (or holds a NUL) is refused before anything is written, so
// the copy can only land where it was asked to.
[[nodiscard]] std::expected<void, StoreError> backup_review_database_to(
    ReviewStore& store, const std::filesystem::path& target);

// ---- Consistency ----------------------------------------------------------------------

// Checks, in order: review events, card schedules, card states, foreign keys, the deck's datum
// keys, the reversal keys, and the responses of reversed cards. The first broken rule is returned.
[[nodiscard]] std::expected<void, StoreError> verify_review_database(
    ReviewStore& store, std::span<const DeckCard> cards);

}  // namespace velmor
