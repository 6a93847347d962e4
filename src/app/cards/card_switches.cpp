/*
 * Flips one property of a study item by reading its stored value, writing the opposite, then
 * setting the status and refreshing the list. Flag, suspension, deferral and reversal go through
 * the review store, while the non-reversible mark belongs to the card and so needs the deck file
 * rewritten. Errors return before the status is set. CardsHeldUnchanged covers the reads, and must
 * have ended before a switch changes a card.
 */
#include "app/cards/card_switches.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cards/card_change_rules.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_operation_support.hpp"
#include "app/cards/deck_file_write.hpp"
#include "app/files/file_ops.hpp"
#include "app/state/review_cache.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "store/store.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// Nothing selected, a selected item that is gone and a pass without a current item all end in the
// same refusal, so later steps can rely on a real item.
std::expected<StudyItem, std::string> existing_item(const AppState& state,
                                                    std::optional<StudyItem> item) {
  if (!item) {
    return std::unexpected(translated(state, kNoSelectedCardToEdit));
  }
  return std::move(*item);
}

// The refusal during a pass, then the selected item.
std::expected<StudyItem, std::string> item_to_switch(const AppState& state) {
  // Checked first, so that during a pass the user is told about the pass even when nothing is
  // selected.
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(std::optional<StudyItem> item, selected_study_item(state));
  return existing_item(state, std::move(item));
}

// Turns a store error into text, so that VELMOR_TRY can pass it on from functions whose error type
// is a string.
std::expected<void, std::string> stored(std::expected<void, StoreError> written) {
  if (!written) {
    return std::unexpected(store_error_text(written.error()));
  }
  return {};
}

// Call this after the store write, and after any change to selected_key, because the refresh
// settles the selection against the rebuilt rows.
void finish_switch(AppState& state, std::string_view status) {
  state.status_message = translated(state, status);
  refresh_rows_and_selection(state);
}

// Expects a parent item, since its own key is used as the reversal key. An existing reversal is
// removed before the mark and the responses are looked at, so those two conditions block only
// adding one.
std::expected<void, std::string> switch_reversal_of_card(AppState& state, const StudyItem& item) {
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet reversal_keys, load_reversal_keys(state));
  if (reversal_keys.contains(item.datum_key)) {
    VELMOR_TRY(stored(set_reversal_in_state(state, item.datum_key, false)));
    finish_switch(state, kReverseCardRemoved);
    return {};
  }
  if (non_reversible_key_set(state).contains(item.datum_key)) {
    return std::unexpected(translated(state, "This card is marked non-reversible."));
  }
  // With responses A, B, A, the cards at 0 and 2 are refused and the card at 1 passes.
  if (!response_is_unique(state.cards, item.card_index)) {
    return std::unexpected(translated(state, kSameResponseConflict));
  }
  VELMOR_TRY(stored(set_reversal_in_state(state, item.datum_key, true)));
  finish_switch(state, "Card marked reversible.");
  return {};
}

// The deck file is written before the reversal goes: a write that fails then loses nothing, and
// a deletion that fails gets the old file back. The state's cards already carry the mark.
std::expected<void, std::string> mark_non_reversible(AppState& state, const DatumKey& parent,
                                                     DatumKey select_key) {
  // Taken before the replacement, because these bytes are what a failed deletion restores. If they
  // cannot be read, the switch stops with the file and the reversal untouched.
  const auto old_bytes = platform::read_whole_file(state.deck_path);
  if (!old_bytes) {
    return std::unexpected(
        file_write_error_text(state.language, state.deck_path, old_bytes.error()));
  }
  VELMOR_ASSIGN_OR_RETURN(
      const std::optional<std::string> note,
      replace_deck_file(state, state.metadata, state.deck_version, state.cards));
  if (auto removed = set_reversal_in_state(state, parent, false); !removed) {
    // Should this rewrite fail too, the file marks the card and the next open deletes the
    // reversal it still has.
    if (write_file_atomically(state.deck_path, *old_bytes)) {
      // The record has to match the restored bytes: check_deck_file compares content hashes and
      // would report a difference as Changed.
      state.deck_file = record_deck_file(state.deck_path, *old_bytes);
    }
    return std::unexpected(store_error_text(removed.error()));
  }
  // Every failing return must stay above this move, because on failure the caller resets the mark
  // by index in state.cards.
  std::vector<DeckCard> cards = std::move(state.cards);
  install_deck_cards(state, std::move(cards), std::move(select_key),
                     append_status_note(translated(state, "Card marked non-reversible."), note));
  return {};
}

}  // namespace

std::expected<void, std::string> flip_selected_card_flag(AppState& state) {
  // Held until the function returns, across the store write and the refresh too, which is possible
  // because a flag changes no card.
  const CardsHeldUnchanged held(state);
  std::optional<StudyItem> found;
  if (state.session) {
    found = current_session_item(state);
  } else {
    VELMOR_ASSIGN_OR_RETURN(found, selected_study_item(state));
  }
  VELMOR_ASSIGN_OR_RETURN(const StudyItem item, existing_item(state, std::move(found)));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet flagged, load_flagged_keys(state));
  const bool was_flagged = flagged.contains(item.datum_key);
  VELMOR_TRY(stored(write_card_states_in_state(state, item.datum_key, [&](ReviewStore& store) {
    return set_card_flag(store, item.datum_key, !was_flagged);
  })));
  state.status_message = translated(state, was_flagged ? "Card unflagged." : "Card flagged.");
  // In a pass the rows are not shown and the pass's items keep their places.
  if (!state.session) {
    refresh_rows_and_selection(state);
  }
  return {};
}

std::expected<void, std::string> flip_selected_card_suspension(AppState& state) {
  const CardsHeldUnchanged held(state);
  VELMOR_ASSIGN_OR_RETURN(const StudyItem item, item_to_switch(state));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, load_suspended_keys(state));
  const bool was_suspended = suspended.contains(item.datum_key);
  VELMOR_TRY(stored(write_card_states_in_state(state, item.datum_key, [&](ReviewStore& store) {
    return set_card_suspended(store, item.datum_key, !was_suspended);
  })));
  finish_switch(state, was_suspended ? "Card unsuspended. It can appear in review again."
                                     : "Card suspended. It will not appear in review.");
  return {};
}

std::expected<void, std::string> flip_selected_card_deferral(AppState& state) {
  const CardsHeldUnchanged held(state);
  VELMOR_ASSIGN_OR_RETURN(const StudyItem item, item_to_switch(state));
  // One clock reading decides both whether the item is deferred now and when a new deferral ends.
  // With now at 1,000,000 the end is 1,086,400.
  VELMOR_ASSIGN_OR_RETURN(const UnixTime now, now_unix_time_or_text());
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet deferred, load_deferred_keys(state, now.secs));
  const bool was_deferred = deferred.contains(item.datum_key);
  VELMOR_TRY(stored(write_card_states_in_state(state, item.datum_key, [&](ReviewStore& store) {
    return was_deferred ? end_deferral_now(store, item.datum_key)
                        : defer_card_until(store, item.datum_key, now.secs + kDeferralSeconds);
  })));
  finish_switch(state, was_deferred ? "Card deferral cleared." : "Card deferred until tomorrow.");
  return {};
}

std::expected<void, std::string> flip_selected_card_reversal(AppState& state) {
  const CardsHeldUnchanged held(state);
  VELMOR_ASSIGN_OR_RETURN(const StudyItem item, item_to_switch(state));
  if (!item.reversed) {
    return switch_reversal_of_card(state, item);
  }
  DatumKey parent = parent_datum_key(item);
  VELMOR_TRY(stored(set_reversal_in_state(state, parent, false)));
  // The reverse item's key goes away with the reversal, so the parent has to be selected before
  // the refresh.
  state.selected_key = std::move(parent);
  finish_switch(state, kReverseCardRemoved);
  return {};
}

std::expected<void, std::string> flip_selected_card_non_reversible(AppState& state) {
  std::optional<StudyItem> item;
  bool marked = false;
  {
    // The cards change only once the switch is decided: until then one comparison serves.
    const CardsHeldUnchanged held(state);
    VELMOR_ASSIGN_OR_RETURN(item, item_to_switch(state));
    // The index is used unchecked further down, both to switch the mark and to put it back.
    if (item->card_index >= state.cards.size()) {
      return std::unexpected(translated(state, kNoSelectedCardToEdit));
    }
    // The mark belongs to the card, so a reverse item looks it up under its parent's key.
    marked = non_reversible_key_set(state).contains(parent_datum_key(*item));
  }
  DatumKey parent = parent_datum_key(*item);
  // Marking deletes the reversal, so a selected reverse item hands the selection to its parent.
  DatumKey select_key = item->reversed ? parent : item->datum_key;
  // The mark is switched in place (a large deck is not copied for one card) and switched back
  // when the change fails.
  state.cards[item->card_index].non_reversible = !marked;
  // Both branches write state.cards, so the mark must already be switched. Clearing it only
  // rewrites the deck and brings no reversal back.
  auto switched =
      marked ? write_deck_file_from_state(state, std::move(select_key),
                                          translated(state, "Card can be made reversible again."))
             : mark_non_reversible(state, parent, std::move(select_key));
  // The index still names the same card, since neither branch adds or removes one and both fail
  // before moving the list.
  if (!switched) {
    state.cards[item->card_index].non_reversible = marked;
  }
  return switched;
}

}  // namespace velmor
