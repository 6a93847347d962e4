// The state's readers of the review database, its study items, the selection and the current
// pass item, and the small text and collection helpers the operations share.

#include <stdexcept>
#include <utility>

#include "app/state/app_state.hpp"
#include "app/state/study_items_view.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

// Gives the load_* readers one error form: a StoreError leaves as its display text, a value passes
// through unchanged. The result comes in by value so that a large key set can be moved out of it
// and not copied.
template <typename T>
std::expected<T, std::string> with_store_text(std::expected<T, StoreError> result) {
  if (!result) {
    return std::unexpected(store_error_text(result.error()));
  }
  return std::move(*result);
}

// The stored set narrowed to the items' keys.
std::expected<DatumKeySet, std::string> narrowed_to(std::expected<DatumKeySet, StoreError> stored,
                                                    std::span<const StudyItem> items) {
  if (!stored) {
    return std::unexpected(store_error_text(stored.error()));
  }
  DatumKeySet keys;
  // Nothing stored means nothing can match, so the walk over the items is skipped.
  if (stored->empty()) {
    return keys;
  }
  // The items are walked, not the stored keys, so a stored key that belongs to none of them drops
  // out, and items sharing a key insert it once. Stored {a, b, x} with items a, c, b gives {a, b}.
  for (const StudyItem& item : items) {
    if (stored->contains(item.datum_key)) {
      keys.insert(item.datum_key);
    }
  }
  return keys;
}

// A clock that cannot be read gives 0 and no error, so the flagged count below still comes out,
// with its times compared against 0.
std::int64_t clock_seconds_or_zero() {
  const auto now = platform::read_system_clock();
  return now ? now->secs : 0;
}

// The study-item index under the running pass's cursor; none without a pass.
std::optional<std::size_t> session_item_index(const AppState& state) {
  if (!state.session) {
    return std::nullopt;
  }
  const ReviewPass& pass = *state.session;
  // A running pass must keep its cursor on an entry of the queue. An empty queue throws as well,
  // since 0 >= 0, so a finished pass may not stay in the state with its cursor at the end.
  if (pass.cursor >= pass.queue.size()) {
    throw std::logic_error("review pass cursor outside its queue");
  }
  // The queue holds positions in the study-item list, not keys, so the result only has meaning
  // against the list the pass was built from.
  return pass.queue[pass.cursor];
}

}  // namespace

// Returns a copy, because the span comes from a view that ends with this function. A failed load
// is passed on as text; load_study_items_or_cards is the variant that has no error to report.
std::expected<std::vector<StudyItem>, std::string> load_study_items(const AppState& state) {
  auto view = StudyItemsView::load(state);
  if (!view) {
    return std::unexpected(std::move(view.error()));
  }
  const std::span<const StudyItem> items = view->items();
  return std::vector<StudyItem>(items.begin(), items.end());
}

std::vector<StudyItem> load_study_items_or_cards(const AppState& state) {
  const StudyItemsView view = StudyItemsView::load_or_cards(state);
  return std::vector<StudyItem>(view.items().begin(), view.items().end());
}

// An index past the list leaves the selection as it was; it does not clear it.
void select_item_at(AppState& state, std::size_t index) {
  // The key is copied out inside the inner block, so that the view over the state has ended before
  // the state is changed.
  std::optional<DatumKey> key;
  {
    const StudyItemsView view = StudyItemsView::load_or_cards(state);
    if (index >= view.items().size()) {
      return;
    }
    key = view.items()[index].datum_key;
  }
  state.selected_key = std::move(key);
}

// The pass indexes the full item list; the cards-only fallback would name another card.
std::optional<StudyItem> current_session_item(const AppState& state) {
  const std::optional<std::size_t> index = session_item_index(state);
  if (!index) {
    return std::nullopt;
  }
  const auto view = StudyItemsView::load(state);
  // A failed load and a position the list no longer reaches both give none. A cursor outside the
  // queue is different: session_item_index throws for it.
  if (!view || *index >= view->items().size()) {
    return std::nullopt;
  }
  return view->items()[*index];
}

// Builds a card from the pass's current item, with the texts that item shows, and does not look it
// up in state.cards. The item is this function's own copy, so its texts can be moved out.
std::optional<DeckCard> clone_current_review_item(const AppState& state) {
  std::optional<StudyItem> item = current_session_item(state);
  if (!item) {
    return std::nullopt;
  }
  return DeckCard{item->card_id, std::move(item->prompt), std::move(item->response),
                  item->non_reversible};
}

// This reader and the three after it return the whole stored set, which may hold keys that no
// current item has. The *_key_set functions further down cut such a set to a given item list.
std::expected<DatumKeySet, std::string> load_reversal_keys(const AppState& state) {
  return with_store_text(reversal_keys(state.review_store));
}

std::expected<DatumKeySet, std::string> load_flagged_keys(const AppState& state) {
  return with_store_text(flagged_keys(state.review_store));
}

std::expected<DatumKeySet, std::string> load_suspended_keys(const AppState& state) {
  return with_store_text(suspended_keys(state.review_store));
}

// The caller supplies the time, so that several reads of one operation can judge deferrals by the
// same second.
std::expected<DatumKeySet, std::string> load_deferred_keys(const AppState& state,
                                                           std::int64_t now) {
  return with_store_text(active_deferred_keys(state.review_store, now));
}

std::expected<CardScheduleMap, std::string> load_schedules_by_key(
    const AppState& state, std::span<const StudyItem> items) {
  // Collecting into a set asks the store once for a key that several items share; items.size() is
  // therefore only the upper bound for the reservation.
  DatumKeySet keys;
  keys.reserve(items.size());
  for (const StudyItem& item : items) {
    keys.insert(item.datum_key);
  }
  return with_store_text(schedules_for_keys(state.review_store, keys));
}

std::expected<std::uint64_t, std::string> purge_ended_states(AppState& state, std::int64_t now) {
  return with_store_text(purge_ended_card_states(state.review_store, now));
}

std::expected<DatumKeySet, std::string> flagged_key_set(const AppState& state,
                                                        std::span<const StudyItem> items) {
  return narrowed_to(flagged_keys(state.review_store), items);
}

std::expected<DatumKeySet, std::string> suspended_key_set(const AppState& state,
                                                          std::span<const StudyItem> items) {
  return narrowed_to(suspended_keys(state.review_store), items);
}

std::expected<DatumKeySet, std::string> deferred_key_set(const AppState& state,
                                                         std::span<const StudyItem> items,
                                                         std::int64_t now) {
  return narrowed_to(active_deferred_keys(state.review_store, now), items);
}

// Works from the deck alone and reads nothing from the store, which is why it has no error to
// return.
DatumKeySet non_reversible_key_set(const AppState& state) {
  const std::vector<DatumKey> keys = non_reversible_card_keys(state.cards);
  return DatumKeySet(keys.begin(), keys.end());
}

// The one rule for "active" in the exam, flagged and store-based due counts. due_count_of_facts
// applies the same rule to cached facts, so a change here has to be made there too.
bool is_active_candidate(const StudyItem& item, const DatumKeySet& suspended,
                         const DatumKeySet& deferred) {
  return !suspended.contains(item.datum_key) && !deferred.contains(item.datum_key);
}

// A flag alone does not make a candidate: with a and b flagged and b suspended, only a passes.
bool is_flagged_candidate(const StudyItem& item, const DatumKeySet& flagged,
                          const DatumKeySet& suspended, const DatumKeySet& deferred) {
  return flagged.contains(item.datum_key) && is_active_candidate(item, suspended, deferred);
}

// Returns positions in the given items, ascending. For items a, b, c with b suspended the result
// is {0, 2}. A failed read gives the error, never a list that ignores the missing set.
std::expected<std::vector<std::size_t>, std::string> exam_candidate_indices(
    const AppState& state, std::span<const StudyItem> items, std::int64_t now) {
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, suspended_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet deferred, deferred_key_set(state, items, now));
  return collect_item_indices_where(items, suspended, deferred);
}

std::expected<std::vector<std::size_t>, std::string> flagged_review_indices(
    const AppState& state, std::span<const StudyItem> items, std::int64_t now) {
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet flagged, flagged_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, suspended_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet deferred, deferred_key_set(state, items, now));
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (is_flagged_candidate(items[i], flagged, suspended, deferred)) {
      indices.push_back(i);
    }
  }
  return indices;
}

std::expected<std::uint64_t, std::string> count_flagged_review_candidates(const AppState& state) {
  // Read once, ahead of both paths, so that the cached facts and the store are asked about the
  // same moment.
  const std::int64_t now = clock_seconds_or_zero();
  VELMOR_ASSIGN_OR_RETURN(const StudyItemsView view, StudyItemsView::load(state));
  // With cached facts the count needs no further store reads. The path below must give the same
  // number, so both test flagged, not suspended and not deferred.
  if (const ReviewFacts* facts = view.facts()) {
    std::uint64_t count = 0;
    for (const ItemFacts& item : facts->facts) {
      // The facts keep the end of a deferral, not a yes or no, so they are turned into marks for
      // this moment first.
      const KeyFacts at_now = key_facts_at(item, now);
      count += at_now.flagged && !at_now.suspended && !at_now.deferred ? 1 : 0;
    }
    return count;
  }
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::size_t> indices,
                          flagged_review_indices(state, view.items(), now));
  return indices.size();
}

std::string store_error_text(const StoreError& error) {
  return display_text(error);
}

std::string file_write_error_text(Language language, const Path& path, const IoError& error) {
  return msg_file_write_failed(language, path, display_text(error));
}

// Without a note the text comes back unchanged. "Saved" with the note "2 skipped" becomes "Saved 2
// skipped"; a note that is present but empty still adds the space.
std::string append_status_note(std::string text, const std::optional<std::string>& note) {
  if (note) {
    text += ' ';
    text += *note;
  }
  return text;
}

std::vector<std::size_t> collect_item_indices_where(std::span<const StudyItem> items,
                                                    const DatumKeySet& suspended,
                                                    const DatumKeySet& deferred) {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (is_active_candidate(items[i], suspended, deferred)) {
      indices.push_back(i);
    }
  }
  return indices;
}

// Takes the list by value so that the match can be moved out; a caller that still needs its list
// passes a copy. The first of several items with the key wins.
std::optional<StudyItem> find_item_by_key(std::vector<StudyItem> items, std::string_view key) {
  for (StudyItem& item : items) {
    if (item.datum_key == key) {
      return std::move(item);
    }
  }
  return std::nullopt;
}

// Gives one key per position, in the order of the positions and with repeats kept, so the result
// lines up with them index by index.
std::vector<DatumKey> datum_keys_at(std::span<const DeckCard> cards,
                                    std::span<const std::size_t> positions) {
  std::vector<DatumKey> keys;
  keys.reserve(positions.size());
  for (const std::size_t position : positions) {
    // A bad position throws and is not skipped, since skipping would shift all later keys against
    // their positions.
    if (position >= cards.size()) {
      throw std::out_of_range("card position past the end of the deck");
    }
    keys.push_back(datum_key_of(cards[position]));
  }
  return keys;
}

// Looks at the half-open range from begin to end, cut at the end of the list, and returns
// positions in the whole list, not relative to begin. With 5 items, begin 2 and end 10 test items
// 2, 3 and 4.
std::vector<std::size_t> text_filter_indices(std::span<const StudyItem> items, std::size_t begin,
                                             std::size_t end, std::string_view filter_text) {
  std::vector<std::size_t> indices;
  for (std::size_t i = begin; i < end && i < items.size(); ++i) {
    if (matches_text_filter(items[i], filter_text)) {
      indices.push_back(i);
    }
  }
  return indices;
}

// Drops each occurrence of the excepted key from the further keys only. Keys already in the target
// stay, and duplicates between the two lists are not removed.
void append_keys_except(std::vector<DatumKey>& keys, std::vector<DatumKey> further,
                        std::string_view except) {
  for (DatumKey& key : further) {
    if (key != except) {
      keys.push_back(std::move(key));
    }
  }
}

}  // namespace velmor
