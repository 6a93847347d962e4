/*
 * Keeps a card's flag, suspension and deferral as rows of card_states, one for each pair of datum
 * key and state type, which the upserts rely on. A null end time means the state is on. A deferral
 * instead stores the time it runs out and counts as active while that time lies ahead. Switching a
 * state off writes an end time and leaves the row in place until purge_ended_card_states deletes
 * it. All times are whole Unix seconds, taken from the clock here or passed in by the caller.
 */
#include "store/card_states.hpp"

#include "platform/clock.hpp"
#include "store/sql.hpp"

namespace velmor {
namespace {

// Switching on a state that ended earlier reopens its row by clearing the end time, so the pair
// never gets a second row; switching on one that is already on changes nothing.
constexpr std::string_view kSwitchOnSql =
    "INSERT INTO card_states (datum_key, state_type, ended_at_unix_seconds) "
    "VALUES (?1, ?2, NULL) "
    "ON CONFLICT(datum_key, state_type) DO UPDATE SET ended_at_unix_seconds = NULL";

// The IS NULL test keeps the first end time when a state is switched off twice. A card without
// such a row is left without one.
constexpr std::string_view kSwitchOffSql =
    "UPDATE card_states SET ended_at_unix_seconds = ?1 "
    "WHERE datum_key = ?2 AND state_type = ?3 AND ended_at_unix_seconds IS NULL";

// A second deferral replaces the stored end, whether the new end is earlier or later.
constexpr std::string_view kDeferSql =
    "INSERT INTO card_states (datum_key, state_type, ended_at_unix_seconds) "
    "VALUES (?1, ?2, ?3) "
    "ON CONFLICT(datum_key, state_type) DO UPDATE SET ended_at_unix_seconds = ?3";

// Cuts short only a deferral that is still running. At time 100 an end of 150 becomes 100, while
// an end of 90 stays 90, so a past end is not moved forward.
constexpr std::string_view kEndDeferralSql =
    "UPDATE card_states SET ended_at_unix_seconds = ?1 "
    "WHERE datum_key = ?2 AND state_type = ?3 "
    "AND ended_at_unix_seconds IS NOT NULL AND ended_at_unix_seconds > ?1";

constexpr std::string_view kActiveStateKeysSql =
    "SELECT datum_key FROM card_states WHERE state_type = ?1 AND ended_at_unix_seconds IS NULL";

constexpr std::string_view kActiveDeferredKeysSql =
    "SELECT datum_key FROM card_states WHERE state_type = ?1 "
    "AND ended_at_unix_seconds IS NOT NULL AND ended_at_unix_seconds > ?2";

// Deferrals that have already run out are included until they are purged; there is no comparison
// with the clock here.
constexpr std::string_view kDeferralEndsSql =
    "SELECT datum_key, ended_at_unix_seconds FROM card_states WHERE state_type = ?1 "
    "AND ended_at_unix_seconds IS NOT NULL";

// Rows with a null end stay, whatever their type. With ?2 at 100, a deferral ending at 100 goes
// and one ending at 101 stays, while a flag or suspension with an end time goes whatever that time
// is.
constexpr std::string_view kPurgeSql =
    "DELETE FROM card_states WHERE ended_at_unix_seconds IS NOT NULL "
    "AND (state_type != ?1 OR ended_at_unix_seconds <= ?2)";

// The clock in whole Unix seconds, as every end time is stored.
[[nodiscard]] std::expected<std::int64_t, StoreError> now_in_seconds() {
  const auto now = platform::read_system_clock();
  if (!now)
    return std::unexpected(StoreError(store_error::TimeBeforeEpoch{now.error()}));
  return now->secs;
}

}  // namespace

std::expected<DatumKeySet, StoreError> read_key_set(ReviewStore& store, std::string_view sql,
                                                    SqlParams params) {
  DatumKeySet keys;
  auto read = for_each_row(store, sql, params,
                           [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                             auto key = lift(row.read_text(0));
                             if (!key)
                               return std::unexpected(std::move(key.error()));
                             keys.insert(std::move(*key));
                             return {};
                           });
  if (!read)
    return std::unexpected(std::move(read.error()));
  return keys;
}

// These texts are the stored values of state_type, so changing one would cut off the rows already
// written. The scrub in store/maintenance.cpp also spells 'deferred' out in its SQL and must stay
// in step.
std::string_view card_state_type_text(CardStateType type) {
  switch (type) {
    case CardStateType::Deferred:
      return "deferred";
    case CardStateType::Flag:
      return "flag";
    case CardStateType::Suspended:
      return "suspended";
  }
  // Reached only by a value that is none of the named enumerators.
  return "flag";
}

std::expected<void, StoreError> set_card_state(ReviewStore& store, std::string_view datum_key,
                                               CardStateType type, bool on) {
  const std::string_view type_text = card_state_type_text(type);
  // Switching on stores no time, so it works even when the clock cannot be read as Unix time;
  // switching off needs the clock.
  if (on)
    return execute(store, kSwitchOnSql, {sqlite::text(datum_key), sqlite::text(type_text)});
  const auto now = now_in_seconds();
  if (!now)
    return std::unexpected(now.error());
  return execute(store, kSwitchOffSql,
                 {sqlite::integer(*now), sqlite::text(datum_key), sqlite::text(type_text)});
}

std::expected<void, StoreError> set_card_flag(ReviewStore& store, std::string_view datum_key,
                                              bool on) {
  return set_card_state(store, datum_key, CardStateType::Flag, on);
}

std::expected<void, StoreError> set_card_suspended(ReviewStore& store, std::string_view datum_key,
                                                   bool on) {
  return set_card_state(store, datum_key, CardStateType::Suspended, on);
}

// The end is stored unchecked: one at or before the present gives a deferral that is already over.
std::expected<void, StoreError> defer_card_until(ReviewStore& store, std::string_view datum_key,
                                                 std::int64_t until) {
  return execute(
      store, kDeferSql,
      {sqlite::text(datum_key), sqlite::text(card_state_type_text(CardStateType::Deferred)),
       sqlite::integer(until)});
}

std::expected<void, StoreError> end_deferral_now(ReviewStore& store, std::string_view datum_key) {
  const auto now = now_in_seconds();
  if (!now)
    return std::unexpected(now.error());
  return execute(store, kEndDeferralSql,
                 {sqlite::integer(*now), sqlite::text(datum_key),
                  sqlite::text(card_state_type_text(CardStateType::Deferred))});
}

// Fits flags and suspensions. A deferral written by defer_card_until has an end time and is not
// found here; active_deferred_keys looks for those.
std::expected<DatumKeySet, StoreError> active_state_keys(ReviewStore& store, CardStateType type) {
  return read_key_set(store, kActiveStateKeysSql, {sqlite::text(card_state_type_text(type))});
}

std::expected<DatumKeySet, StoreError> flagged_keys(ReviewStore& store) {
  return active_state_keys(store, CardStateType::Flag);
}

std::expected<DatumKeySet, StoreError> suspended_keys(ReviewStore& store) {
  return active_state_keys(store, CardStateType::Suspended);
}

// The comparison is strict, so a deferral ending exactly at now is no longer active. The purge
// uses the opposite test, so with the same now it removes none of these keys.
std::expected<DatumKeySet, StoreError> active_deferred_keys(ReviewStore& store, std::int64_t now) {
  return read_key_set(
      store, kActiveDeferredKeysSql,
      {sqlite::text(card_state_type_text(CardStateType::Deferred)), sqlite::integer(now)});
}

std::expected<std::vector<DeferralEnd>, StoreError> deferral_end_times(ReviewStore& store) {
  std::vector<DeferralEnd> ends;
  auto read = for_each_row(
      store, kDeferralEndsSql, {sqlite::text(card_state_type_text(CardStateType::Deferred))},
      [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
        DeferralEnd end;
        std::optional<StoreError> failure;
        // The || skips the second column once the first has failed. A false result must come with
        // failure set, since it is dereferenced next.
        if (!read_into(row.read_text(0), end.datum_key, failure) ||
            !read_into(row.read_int64(1), end.ends_at, failure))
          return std::unexpected(std::move(*failure));
        ends.push_back(std::move(end));
        return {};
      });
  if (!read)
    return std::unexpected(std::move(read.error()));
  return ends;
}

std::expected<std::uint64_t, StoreError> purge_ended_card_states(ReviewStore& store,
                                                                 std::int64_t now) {
  return execute_counting(
      store, kPurgeSql,
      {sqlite::text(card_state_type_text(CardStateType::Deferred)), sqlite::integer(now)});
}

std::expected<CardStateMarks, StoreError> card_state_marks(ReviewStore& store,
                                                          std::string_view datum_key) {
  // A card without rows returns these marks untouched.
  CardStateMarks marks;
  VELMOR_TRY(for_each_row(
      store, "SELECT state_type, ended_at_unix_seconds FROM card_states WHERE datum_key = ?1",
      {sqlite::text(datum_key)},
      [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
        VELMOR_ASSIGN_OR_RETURN(const std::string type, lift(row.read_text(0)));
        VELMOR_ASSIGN_OR_RETURN(const std::optional<std::int64_t> ended,
                                lift(row.read_optional_int64(1)));
        if (type == card_state_type_text(CardStateType::Flag)) {
          marks.flagged = !ended;
        } else if (type == card_state_type_text(CardStateType::Suspended)) {
          marks.suspended = !ended;
        } else if (type == card_state_type_text(CardStateType::Deferred) && ended) {
          // An end that has already passed is reported too, so the caller has to compare it with
          // the present.
          marks.deferred_until = *ended;
        }
        return {};
      }));
  return marks;
}

}  // namespace velmor
