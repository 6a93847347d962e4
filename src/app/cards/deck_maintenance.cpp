/*
 * Each operation first refuses to run during a pass, then does its steps in order and returns the
 * first error as text. The status message is set only at the end, so a failed operation leaves the
 * earlier one in place. The scrub works out which keys the deck still uses from the cards and the
 * stored reversal keys, and has the store delete the rest.
 */
#include "app/cards/deck_maintenance.hpp"

#include <string_view>
#include <utility>

#include "app/cards/card_change_rules.hpp"
#include "app/cards/card_operation_support.hpp"
#include "app/cards/deck_file_write.hpp"
#include "app/study/review_passes.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

std::expected<void, std::string> stored(std::expected<void, StoreError> done) {
  if (!done) {
    return std::unexpected(store_error_text(done.error()));
  }
  return {};
}

// The deck's card keys, and those plus the reverse key of each reversed card.
struct ActiveKeys {
  DatumKeySet parents;
  DatumKeySet all;
};

// A reversal key counts only while its card is in the deck. With cards A and B and reversal keys A
// and C, parents is {A, B} and all is {A, B, reverse of A}; nothing is added for C, so its rows
// are open to the scrub.
ActiveKeys active_keys_of(const AppState& state, const DatumKeySet& reversal_keys) {
  ActiveKeys keys;
  extend_with_datum_keys(keys.parents, state.cards);
  keys.all = keys.parents;
  for (const DatumKey& key : reversal_keys) {
    if (keys.parents.contains(key)) {
      keys.all.insert(format_reverse_key(key));
    }
  }
  return keys;
}

}  // namespace

std::expected<void, std::string> save_deck_metadata(AppState& state, DeckMetadata metadata) {
  VELMOR_TRY(refuse_during_pass(state));
  if (auto problem = deck_metadata_problem(metadata)) {
    return std::unexpected(msg_deck_save_failed(state.language, *problem));
  }
  // The metadata is lent here and moved into the state only after the file is replaced, so a
  // failure leaves the old header in memory. The version becomes V2 whatever it was before.
  VELMOR_ASSIGN_OR_RETURN(const std::optional<std::string> note,
                          replace_deck_file(state, metadata, DeckVersion::V2, state.cards));
  state.metadata = std::move(metadata);
  state.deck_version = DeckVersion::V2;
  state.status_message = append_status_note(translated(state, "Deck properties saved."), note);
  return {};
}

std::expected<std::uint64_t, std::string> scrub_dormant_review_data(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const UnixTime now, now_unix_time_or_text());
  // A failed backup ends the scrub before a row is deleted.
  VELMOR_TRY(backup_review_db_after_change(state));
  VELMOR_ASSIGN_OR_RETURN(const std::uint64_t purged, purge_ended_states(state, now.secs));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet reversal_keys, load_reversal_keys(state));
  const ActiveKeys active = active_keys_of(state, reversal_keys);
  const auto summary = scrub_review_database(state.review_store, active.all, active.parents);
  if (!summary) {
    return std::unexpected(store_error_text(summary.error()));
  }
  VELMOR_TRY(stored(verify_review_database(state.review_store, state.cards)));
  // The count covers both deletions: 3 purged states and 5 scrubbed rows are reported as 8.
  const std::uint64_t removed = purged + total_rows(*summary);
  state.status_message = msg_review_db_scrubbed(state.language, removed);
  return removed;
}

std::expected<void, std::string> reclaim_database_space(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const UnixTime now, now_unix_time_or_text());
  VELMOR_TRY(purge_ended_states(state, now.secs));
  VELMOR_TRY(stored(vacuum_review_database(state.review_store)));
  state.status_message = translated(state, "Reclaimed review database space.");
  return {};
}

}  // namespace velmor
