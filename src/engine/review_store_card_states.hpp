// The marks a card side carries in the review database: flag, suspension and deferral, kept as
// rows of card_states with their end times, and the purge of marks that have ended.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "engine/review_store.hpp"
#include "engine/store_error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

enum class CardStateType : std::uint8_t { Deferred, Flag, Suspended };

// "deferred", "flag" or "suspended": the stored form in card_states.state_type.
std::string_view card_state_type_text(CardStateType type);

// Switches a flag or a suspension on (reopening an ended row) or off (ending it now). Off
// reads the clock and fails with TimeBeforeEpoch, running nothing, when it lies before 1970.
std::expected<void, StoreError> set_card_state(ReviewStore& store, std::string_view datum_key,
                                               CardStateType type, bool on);
std::expected<void, StoreError> set_card_flag(ReviewStore& store, std::string_view datum_key,
                                              bool on);
std::expected<void, StoreError> set_card_suspended(ReviewStore& store, std::string_view datum_key,
                                                   bool on);

// Defers the key until the given Unix second, replacing any earlier end.
std::expected<void, StoreError> defer_card_until(ReviewStore& store, std::string_view datum_key,
                                                 std::int64_t until);
// Cuts a deferral that still runs short, to end now; an ended deferral keeps its time.
std::expected<void, StoreError> end_deferral_now(ReviewStore& store, std::string_view datum_key);

// Column 0 of every row of a query, read as text, as a key set; a row that is not text fails.
std::expected<DatumKeySet, StoreError> read_key_set(ReviewStore& store, std::string_view sql,
                                                    SqlParams params = {});

// Keys whose flag or suspension is on.
std::expected<DatumKeySet, StoreError> active_state_keys(ReviewStore& store, CardStateType type);
std::expected<DatumKeySet, StoreError> flagged_keys(ReviewStore& store);
std::expected<DatumKeySet, StoreError> suspended_keys(ReviewStore& store);
// Keys whose deferral ends after `now`.
std::expected<DatumKeySet, StoreError> active_deferred_keys(ReviewStore& store, std::int64_t now);

// A key with the end time of its deferral.
struct DeferralEnd {
  DatumKey datum_key;
  std::int64_t ends_at = 0;

  bool operator==(const DeferralEnd&) const = default;
};

// Every deferral that has an end time, ended or not: the key is deferred while now is before
// ends_at, as active_deferred_keys decides it.
std::expected<std::vector<DeferralEnd>, StoreError> deferral_end_times(ReviewStore& store);

// Deletes every flag and suspension switched off and every deferral ended at or before `now`;
// returns how many rows went.
std::expected<std::uint64_t, StoreError> purge_ended_card_states(ReviewStore& store,
                                                                 std::int64_t now);

}  // namespace velmor
