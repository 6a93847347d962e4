// The ready list's rows, the selection that follows them, and the due count.

#include "app/state/ready_rows.hpp"

#include <algorithm>
#include <utility>

#include "app/state/review_cache.hpp"
#include "app/state/study_items_view.hpp"
#include "cardlist/ready_list_item_facts.hpp"
#include "engine/review_queue.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

std::int64_t clock_seconds_or_zero() {
  const auto now = platform::read_system_clock();
  return now ? now->secs : 0;
}

// Cached facts let the cache sort and filter, and may even hand back rows it still holds. The
// facts are checked before the cache is asked, because ReviewCache::ready_rows dereferences them
// unchecked.
ReadyRows rows_of_view(const AppState& state, const StudyItemsView& view) {
  if (view.facts() != nullptr) {
    return view.cache()->ready_rows(state.ready_card_filter, state.ready_text_filter,
                                    state.ready_card_sort, state.ready_card_sort_direction,
                                    clock_seconds_or_zero());
  }
  return compute_visible_rows_from_store(state, view.items(), view.with_reversals());
}

// The rows when the review facts cannot be read: the items matching the filter text, in order.
ReadyRows text_filtered(const AppState& state, std::span<const StudyItem> items) {
  return text_filter_indices(items, 0, items.size(), state.ready_text_filter);
}

// A linear search. When several items share the key, the first position stands for it, both for
// keeping the selection and for asking whether it is listed.
std::optional<std::size_t> first_item_with_key(std::span<const StudyItem> items,
                                               std::string_view key) {
  const auto found = std::ranges::find(items, key, &StudyItem::datum_key);
  if (found == items.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - items.begin());
}

// The review facts of the items as the card list's key-based functions take them, read in the
// order the list has always read them; none when any read fails.
std::optional<ReadyListContext> load_ready_list_context(const AppState& state,
                                                        std::span<const StudyItem> items) {
  // All four reads run before any result is checked, so an early failure does not stop the later
  // ones.
  auto schedules = load_schedules_by_key(state, items);
  auto suspended = load_suspended_keys(state);
  auto flagged = load_flagged_keys(state);
  auto deferred = load_deferred_keys(state, clock_seconds_or_zero());
  // One missing set voids the whole context; with an empty set in its place, suspended or deferred
  // items would pass as active.
  if (!schedules || !suspended || !flagged || !deferred) {
    return std::nullopt;
  }
  ReadyListContext context;
  context.schedules = std::move(*schedules);
  context.suspended_keys = std::move(*suspended);
  context.flagged_keys = std::move(*flagged);
  context.deferred_keys = std::move(*deferred);
  // Derived from the cards in memory, so it cannot fail and needs no part in the check above.
  context.non_reversible_keys = non_reversible_key_set(state);
  // The filter's own reading of the clock, after the reads.
  context.now = clock_seconds_or_zero();
  return context;
}

// Rows are in display order, which need not be ascending by index, so a binary search would not
// work here.
bool rows_hold(const ReadyRows& rows, std::size_t index) {
  return std::ranges::find(rows, index) != rows.end();
}

// The counts of a queue without building it: the due and new active items make the queue,
// topped up from the not-yet-due ones to the minimum size.
ReadyDueCount due_count_of(std::uint64_t due, std::uint64_t not_yet_due, std::uint64_t minimum) {
  // The comparison comes first because the numbers are unsigned and minimum - due would wrap
  // round. With 3 due, 10 not yet due and a minimum of 5 the top-up is 2 and the result {5, 3};
  // with only 1 not yet due it is {4, 3}.
  const std::uint64_t top_up = due < minimum ? std::min(minimum - due, not_yet_due) : 0;
  return {due + top_up, due};
}

ReadyDueCount due_count_of_facts(const ReviewFacts& facts, std::int64_t now,
                                 std::uint64_t minimum) {
  std::uint64_t due = 0;
  std::uint64_t not_yet_due = 0;
  for (const ItemFacts& item : facts.facts) {
    // The end of a deferral is exclusive: an item deferred until 100 is left out at 99 and counted
    // at 100.
    if (item.suspended || now < item.deferred_until) {
      continue;
    }
    // An item without a schedule is new and counts as due, as does one whose due time is exactly
    // now.
    if (item.schedule == nullptr || now >= item.schedule->due_at_unix_seconds) {
      ++due;
    } else {
      ++not_yet_due;
    }
  }
  return due_count_of(due, not_yet_due, minimum);
}

}  // namespace

ReadyRows compute_visible_rows_from_store(const AppState& state, std::span<const StudyItem> items,
                                          bool with_reversals) {
  // Without reversals no review facts are read: the state's card filter and sort have no effect,
  // and the rows keep the order of the items.
  if (!with_reversals) {
    return text_filtered(state, items);
  }
  const std::optional<ReadyListContext> context = load_ready_list_context(state, items);
  if (!context) {
    // The full list, reverse items included: callers index it, not the cards alone.
    return text_filtered(state, items);
  }
  return build_sorted_ready_rows(items, state.ready_card_filter, state.ready_text_filter,
                                 state.ready_card_sort, state.ready_card_sort_direction, *context);
}

// The view is a temporary that lasts until the call has returned; the rows come back by value and
// do not depend on it.
ReadyRows compute_visible_rows(const AppState& state) {
  return rows_of_view(state, StudyItemsView::load_or_cards(state));
}

// Recomputes the rows and moves the selection along with them. A selected card that is still
// listed stays selected, otherwise the first row takes over, and with no rows the selection is
// cleared.
void refresh_rows_and_selection(AppState& state) {
  // Both results are gathered in locals while the view reads the state, and stored only after the
  // block has ended the view.
  ReadyRows rows;
  std::optional<DatumKey> selection;
  {
    const StudyItemsView view = StudyItemsView::load_or_cards(state);
    rows = rows_of_view(state, view);
    const std::span<const StudyItem> items = view.items();
    std::optional<std::size_t> kept;
    if (state.selected_key) {
      // The selection is kept by key and looked up anew, since an item's position can shift when
      // the deck changes. If the key is now item 4 and the rows are {2, 7}, the selection goes to
      // item 2.
      kept = first_item_with_key(items, *state.selected_key);
      if (kept && !rows_hold(rows, *kept)) {
        kept.reset();
      }
    }
    if (kept) {
      selection = items[*kept].datum_key;
    } else if (!rows.empty() && rows.front() < items.size()) {
      selection = items[rows.front()].datum_key;
    }
  }
  // The write to visible_rows that follows throws BorrowConflict if a read guard on the rows is
  // still held, so a caller must let go of its own guard before refreshing.
  state.selected_key = std::move(selection);
  *state.visible_rows.write() = std::move(rows);
}

// Turns a row of the list into a selected item. The result is false when there is nothing to do: a
// row outside the list, a refresh under way, or a card that is already selected.
bool select_ready_row(const SharedAppState& shared, std::int64_t row) {
  if (row < 0) {
    return false;
  }
  std::size_t item = 0;
  {
    const auto state = shared->read();
    // Row changes that arrive while the list is being refreshed are ignored, so they cannot
    // override the selection the refresh chooses.
    if (state->list_refresh_in_progress.is_raised()) {
      return false;
    }
    {
      // The guard on the rows is held only for the lookup. A row is a place on screen, its value a
      // position in the item list: with rows {4, 1}, row 0 means item 4.
      const auto rows = state->visible_rows.read();
      if (static_cast<std::uint64_t>(row) >= rows->size()) {
        return false;
      }
      item = (*rows)[static_cast<std::size_t>(row)];
    }
    const StudyItemsView view = StudyItemsView::load_or_cards(*state);
    std::optional<std::string_view> key;
    if (item < view.items().size()) {
      key = view.items()[item].datum_key;
    }
    const std::optional<std::string_view> selected =
        state->selected_key ? std::optional<std::string_view>(*state->selected_key) : std::nullopt;
    // Both sides are views into the item list and the state, so they are compared while these are
    // still held. Two empty values are equal, which covers a missing item with nothing selected.
    if (key == selected) {
      return false;
    }
  }
  // The read guard on the state ended with the block above; asking for the write inside it would
  // mean writing while this function still reads.
  select_item_at(*shared->write(), item);
  return true;
}

// Tests against the rows last stored, without recomputing them, so the answer is right only while
// the items are those of the last refresh.
bool selected_card_is_listed(const AppState& state) {
  if (!state.selected_key) {
    return false;
  }
  const StudyItemsView view = StudyItemsView::load_or_cards(state);
  const std::optional<std::size_t> index = first_item_with_key(view.items(), *state.selected_key);
  return index && rows_hold(*state.visible_rows.read(), *index);
}

std::optional<ReadyFilterCounts> compute_ready_filter_counts(const AppState& state) {
  const auto view = StudyItemsView::load(state);
  if (!view) {
    return std::nullopt;
  }
  if (const ReviewFacts* facts = view->facts()) {
    // Counting needs no order, so the table is requested without a sort and no text ranks are
    // built for it.
    return count_ready_filter_matches(facts->table(), state.ready_text_filter,
                                      clock_seconds_or_zero());
  }
  const std::optional<ReadyListContext> context = load_ready_list_context(state, view->items());
  if (!context) {
    return std::nullopt;
  }
  return count_ready_filter_matches(view->items(), state.ready_text_filter, *context);
}

// Every card gives at least its forward item, so the items exist exactly when cards do.
bool deck_has_study_items(const AppState& state) {
  return !state.cards.empty();
}

std::expected<ReadyDueCount, std::string> compute_ready_due_count_from_store(const AppState& state,
                                                                             std::int64_t now) {
  // Each failure below passes through here, so the user reads the same localized message around
  // the store's own text.
  const auto queue_failed = [&](const std::string& error) {
    return std::unexpected(msg_review_queue_failed(state.language, error));
  };
  const auto items = load_study_items(state);
  if (!items) {
    return queue_failed(items.error());
  }
  const auto schedules = load_schedules_by_key(state, *items);
  if (!schedules) {
    return queue_failed(schedules.error());
  }
  const auto suspended = load_suspended_keys(state);
  if (!suspended) {
    return queue_failed(suspended.error());
  }
  const auto deferred = load_deferred_keys(state, now);
  if (!deferred) {
    return queue_failed(deferred.error());
  }
  std::vector<ReviewCandidate> candidates;
  for (const StudyItem& item : *items) {
    if (is_active_candidate(item, *suspended, *deferred)) {
      candidates.push_back({item.datum_key, item});
    }
  }
  // The same minimum and time that due_count_of_facts works with, so that both ways lead to the
  // same count.
  const QueueConfig config{state.settings.minimum_cards_per_session, now, 0};
  const std::vector<ReviewQueueItem> queue = build_review_queue(candidates, *schedules, config);
  // Entries marked not yet due are the top-up; the others are due. The total is the queue's
  // length, which matches the order {due + top_up, due} in due_count_of.
  const auto due = static_cast<std::uint64_t>(std::ranges::count_if(
      queue, [](const ReviewQueueItem& entry) { return !entry.not_yet_due; }));
  return ReadyDueCount{queue.size(), due};
}

ReadyDueCount ready_due_count_of_facts(const ReviewFacts& facts, std::int64_t now,
                                       std::uint64_t minimum_cards_per_session) {
  return due_count_of_facts(facts, now, minimum_cards_per_session);
}

std::expected<ReadyDueCount, std::string> compute_ready_due_count(const AppState& state) {
  // An unreadable clock is an error here, unlike for the rows, where it is replaced by 0.
  VELMOR_ASSIGN_OR_RETURN(const UnixTime now, now_unix_time_or_text());
  // An empty deck is answered before the store is touched, so it gives an empty count even when
  // the store is busy.
  if (state.cards.empty()) {
    return ReadyDueCount{};
  }
  // Two levels of result: the outer error means the store is busy and is reported, while an empty
  // inner value only means that the facts cannot be lent now, and the count is then taken from the
  // store.
  const auto facts = fresh_review_facts_unless_busy(state);
  if (!facts) {
    return std::unexpected(store_error_text(facts.error()));
  }
  if (*facts) {
    return due_count_of_facts(*(**facts)->facts(), now.secs,
                              state.settings.minimum_cards_per_session);
  }
  return compute_ready_due_count_from_store(state, now.secs);
}

}  // namespace velmor
