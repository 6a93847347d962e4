/*
 * Selects the cards that can be reversed from the deck and the stored keys, and records them as
 * one batch or undoes the newest one. Counting and changing share the same selection, so both see
 * the same cards while the state stays the same. Both changes keep one order: refuse during a
 * pass, work out the extent, back up the review database, write to the store, then set the status
 * message and refresh the rows.
 */
#include "app/cards/bulk_reversal.hpp"

#include <cstddef>
#include <vector>

#include "app/cards/card_change_rules.hpp"
#include "app/cards/card_operation_support.hpp"
#include "app/study/review_passes.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

std::expected<std::vector<std::size_t>, std::string> eligible_card_positions(
    const AppState& state) {
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet reversal_keys, load_reversal_keys(state));
  return eligible_for_reversal(state.cards, reversal_keys, non_reversible_key_set(state));
}

}  // namespace

std::expected<std::uint64_t, std::string> count_bulk_reversal_candidates(const AppState& state) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::size_t> positions, eligible_card_positions(state));
  return positions.size();
}

std::expected<std::uint64_t, std::string> make_eligible_cards_reversible(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::size_t> positions, eligible_card_positions(state));
  // With nothing eligible no backup is made, but the insert below still runs with an empty key
  // list.
  if (!positions.empty()) {
    VELMOR_TRY(backup_review_db_after_change(state));
  }
  const std::vector<DatumKey> keys = datum_keys_at(state.cards, positions);
  if (auto inserted = insert_bulk_reversal_batch(state.review_store, keys); !inserted) {
    return std::unexpected(store_error_text(inserted.error()));
  }
  state.status_message = msg_cards_marked_reversible(state.language, keys.size());
  refresh_rows_and_selection(state);
  return keys.size();
}

std::expected<std::uint64_t, std::string> count_last_bulk_reversal(const AppState& state) {
  const auto size = last_bulk_batch_size(state.review_store);
  if (!size) {
    return std::unexpected(store_error_text(size.error()));
  }
  return static_cast<std::uint64_t>(*size);
}

std::expected<std::uint64_t, std::string> revert_last_bulk_reversal(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const std::uint64_t count, count_last_bulk_reversal(state));
  // Zero is a valid answer for the count but an error here, returned before a backup is made.
  if (count == 0) {
    return std::unexpected(translated(state, "There is no bulk reversal to undo."));
  }
  VELMOR_TRY(backup_review_db_after_change(state));
  const auto removed = undo_last_bulk_reversal(state.review_store);
  if (!removed) {
    return std::unexpected(store_error_text(removed.error()));
  }
  // The message takes the number that the undo returned, not the count read before the backup.
  state.status_message = msg_bulk_reversal_undone(state.language, *removed);
  refresh_rows_and_selection(state);
  return *removed;
}

}  // namespace velmor
