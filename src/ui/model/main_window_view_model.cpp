/*
 * Builds plain view data (texts, row indexes, enabled flags) from the application state.
 * compose_main_window_view settles the mode first. A running pass gets the review panels. The
 * ready screen is built from the cached review facts when they are fresh and from the store
 * otherwise. Both ready paths gather into RefreshFacts, SelectedFacts and MenuCounts, then hand
 * these to the same builders, so a rule on texts or enabling is written once for the two. The
 * review cache is shared between calls, and the bulk reversal count is written back into it. The
 * two planners at the end use only their arguments.
 */
#include "ui/model/main_window_view_model.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"
#include "app/state/ready_rows.hpp"
#include "app/state/review_cache.hpp"
#include "app/state/study_items_view.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_labels.hpp"
#include "platform/saturating.hpp"
#include "texts/message_builders.hpp"
#include "texts/report_texts.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

using SelectedItem = std::expected<std::optional<StudyItem>, std::string>;

// The whole English text is the lookup key, ampersand and tab-separated accelerator included, so
// changing even a mnemonic here changes what is looked up.
std::string tr(const AppState& state, std::string_view english) {
  return std::string(translate(language_code(state.language), english));
}

// Empty when the clock cannot be read, which leaves the fallback to the caller: the deferral
// queries go on with 0, while the status bar reports the schedule as unavailable.
std::optional<std::int64_t> clock_seconds() {
  const auto now = now_unix_time();
  return now ? std::optional<std::int64_t>(now->secs) : std::nullopt;
}

// The key of the card an item belongs to: a reverse item's key without its suffix.
std::string card_key_of(const StudyItem& item) {
  // A key without the suffix already is the card's key, so both "k:reverse" and "k" give "k".
  return strip_reverse_suffix(item.datum_key).value_or(item.datum_key);
}

// A set that could not be loaded counts as not holding the key. The error is dropped, so a label
// built on this falls back to its unmarked wording.
bool holds(const std::expected<DatumKeySet, std::string>& keys, const std::string& key) {
  return keys && keys->contains(key);
}

// ---- Card menu queries over one lookup of the selected item ---------------------------------

std::expected<bool, std::string> suspended_of(const AppState& state, const SelectedItem& selected) {
  // A failed lookup is passed on as an error, but an empty selection is a plain false, answered
  // before the key set is read.
  if (!selected) {
    return std::unexpected(selected.error());
  }
  if (!*selected) {
    return false;
  }
  auto keys = load_suspended_keys(state);
  if (!keys) {
    return std::unexpected(keys.error());
  }
  return keys->contains((*selected)->datum_key);
}

// While a pass runs, the card asked about is the session's current one and the selection is not
// looked at, not even for its error. That is why a caller in a pass may hand in an empty
// SelectedItem.
std::expected<bool, std::string> flagged_of(const AppState& state, const SelectedItem& selected) {
  std::optional<StudyItem> card;
  if (state.session) {
    card = current_session_item(state);
  } else if (!selected) {
    return std::unexpected(selected.error());
  } else {
    card = *selected;
  }
  if (!card) {
    return false;
  }
  auto keys = load_flagged_keys(state);
  if (!keys) {
    return std::unexpected(keys.error());
  }
  return keys->contains(card->datum_key);
}

// A failed read gives the "Flag" wording, since a label has no room for the error.
std::string flag_label_of(const AppState& state, const SelectedItem& selected) {
  const bool flagged = flagged_of(state, selected).value_or(false);
  if (state.session) {
    return tr(state, flagged ? "Un&flag Current Card\tCtrl-F" : "&Flag Current Card\tCtrl-F");
  }
  return tr(state, flagged ? "Un&flag Selected Card\tCtrl-F" : "&Flag Selected Card\tCtrl-F");
}

std::string suspension_label_of(const AppState& state, const SelectedItem& selected) {
  return tr(state, suspended_of(state, selected).value_or(false) ? "Unsu&spend Selected Card"
                                                                 : "Su&spend Selected Card");
}

std::string deferral_label_of(const AppState& state, const SelectedItem& selected) {
  bool deferred = false;
  if (selected && *selected) {
    // With no clock the deferrals are loaded as of time 0, so the label can still be built.
    deferred =
        holds(load_deferred_keys(state, clock_seconds().value_or(0)), (*selected)->datum_key);
  }
  return tr(state, deferred ? "Clear Selected Card &Deferral\tCtrl-D"
                            : "&Defer Selected Card until Tomorrow\tCtrl-D");
}

bool has_reverse(const AppState& state, const SelectedItem& selected) {
  if (!selected || !*selected) {
    return false;
  }
  // A reverse item answers by itself and the stored reversals are not read. Otherwise the lookup
  // goes by the card's key.
  return (*selected)->reversed || holds(load_reversal_keys(state), card_key_of(**selected));
}

// Takes the fact itself and not the selection, so the Cards menu, which may have it from the
// cache, and the single-label query share one wording.
std::string reversal_label(const AppState& state, bool reverse) {
  return tr(state,
            reverse ? "Remove Re&verse Card\tCtrl-R" : "Make Selected Card Re&versible\tCtrl-R");
}

std::string reversal_label_of(const AppState& state, const SelectedItem& selected) {
  return reversal_label(state, has_reverse(state, selected));
}

// The mark belongs to the card, so a reverse item reports the mark of the card it comes from.
bool marked_non_reversible(const AppState& state, const SelectedItem& selected) {
  return selected && *selected && non_reversible_key_set(state).contains(card_key_of(**selected));
}

std::string non_reversible_label(const AppState& state, bool marked) {
  return tr(state, marked ? "Allow Selected Card Reversa&l" : "Mark Selected Card &Non-Reversible");
}

std::string non_reversible_label_of(const AppState& state, const SelectedItem& selected) {
  return non_reversible_label(state, marked_non_reversible(state, selected));
}

bool reversal_enabled_of(const AppState& state, const SelectedItem& selected) {
  if (!selected || !*selected) {
    return false;
  }
  // A card that has a reverse keeps the command even when it is marked, because the command then
  // removes the reverse. Only a marked card without a reverse is refused.
  return has_reverse(state, selected) || !marked_non_reversible(state, selected);
}

// The order of the tests matters: the lookup must have succeeded and found an item before its
// direction can be read.
bool selected_forward_item(const SelectedItem& selected) {
  return selected && *selected && !(*selected)->reversed;
}

// A failed count is treated like zero, which leaves the menu item that depends on it disabled.
bool positive(const std::expected<std::uint64_t, std::string>& count) {
  return count && *count > 0;
}

// Counted once per state of the cards and the reversals, and kept with the facts of that state.
std::expected<std::uint64_t, std::string> bulk_reversal_candidates(const AppState& state) {
  // A count already kept with fresh facts is returned without counting again.
  if (const auto facts = fresh_review_facts(state)) {
    if (const auto& count = (*facts)->facts()->bulk_reversal_candidates) {
      return *count;
    }
  }
  auto count = count_bulk_reversal_candidates(state);
  if (count) {
    // Only a successful count is kept, and only when fresh facts exist to keep it with. After a
    // failure the next call counts again.
    if (const auto facts = fresh_review_facts(state)) {
      (*facts)->facts()->bulk_reversal_candidates = *count;
    }
  }
  return count;
}

// What the card menu reads of the selected item.
struct SelectedFacts {
  // An error here means the lookup failed, and an empty optional means nothing is selected. In
  // both cases the marks that need an item stay false.
  SelectedItem item;
  bool suspended = false;
  bool flagged = false;
  bool deferred = false;
  bool reverse = false;  // a reverse item, or a card that has one
  bool marked = false;   // its card is marked non-reversible
};

// One lookup of the item serves every query below, but each query reads its own keys, and a failed
// read leaves its mark false. While a pass runs, flagged describes the session's current card and
// the other marks still describe the selected item.
SelectedFacts selected_facts_from_store(const AppState& state) {
  SelectedFacts selected{selected_study_item(state)};
  selected.suspended = suspended_of(state, selected.item).value_or(false);
  selected.flagged = flagged_of(state, selected.item).value_or(false);
  if (selected.item && *selected.item) {
    selected.deferred =
        holds(load_deferred_keys(state, clock_seconds().value_or(0)), (*selected.item)->datum_key);
  }
  selected.reverse = has_reverse(state, selected.item);
  selected.marked = marked_non_reversible(state, selected.item);
  return selected;
}

// The same from the cached facts, without a read of the database.
SelectedFacts selected_facts_from_cache(const AppState& state, const ReviewFacts& cached,
                                        std::int64_t now) {
  // Starts as a successful lookup that found nothing, so the early returns below mean "no
  // selection" and not a failure.
  SelectedFacts selected{std::optional<StudyItem>()};
  if (!state.selected_key) {
    return selected;
  }
  const auto& items = cached.items;
  const auto found = std::ranges::find(items, *state.selected_key, &StudyItem::datum_key);
  if (found == items.end()) {
    return selected;
  }
  const StudyItem& item = *found;
  // The facts lie parallel to the items: the item at position 3 has its facts at position 3. The
  // clock is passed in because a deferral holds only up to a time.
  const KeyFacts facts =
      key_facts_at(cached.facts[static_cast<std::size_t>(found - items.begin())], now);
  selected.item = std::optional<StudyItem>(item);
  selected.suspended = facts.suspended;
  selected.flagged = facts.flagged;
  selected.deferred = facts.deferred;
  // A reverse is an item of its own in the cached list, so searching for its key replaces reading
  // the stored reversals. For the card "k" the search is for "k:reverse".
  const std::string reverse_key = card_key_of(item) + ":reverse";
  selected.reverse =
      item.reversed || std::ranges::find(items, reverse_key, &StudyItem::datum_key) != items.end();
  // An index past the end of the deck reads as unmarked instead of reaching outside the vector.
  selected.marked =
      item.card_index < state.cards.size() && state.cards[item.card_index].non_reversible;
  return selected;
}

// Counts the caller has already made, so that the menu need not repeat them. A default-constructed
// value makes card_menu_of do all the counting itself.
struct MenuCounts {
  std::optional<std::uint64_t> flagged_candidates;  // none: count them now
  // The two layers differ: an empty optional means not counted yet, while a held error means the
  // count was tried and failed, and it is not tried again.
  std::optional<std::expected<std::uint64_t, std::string>> bulk_candidates;
};

// Labels are filled for every mode, enabled flags by mode. The flags start as false, so a branch
// names only what it turns on.
CardMenuView card_menu_of(const AppState& state, bool listed, const SelectedFacts& selected,
                          const MenuCounts& counts) {
  CardMenuView view;
  view.selected_listed = listed;
  const bool pass = state.session != nullptr;
  // The test of pass comes first and guards the session pointer.
  const bool response_shown = pass && state.session->phase != kPromptShownPhase;
  view.labels.edit = tr(state, pass ? "&Edit Current Card\tCtrl-E" : "&Edit Selected Card\tCtrl-E");
  view.labels.suspension =
      tr(state, selected.suspended ? "Unsu&spend Selected Card" : "Su&spend Selected Card");
  if (pass) {
    view.labels.flag =
        tr(state, selected.flagged ? "Un&flag Current Card\tCtrl-F" : "&Flag Current Card\tCtrl-F");
  } else {
    view.labels.flag = tr(
        state, selected.flagged ? "Un&flag Selected Card\tCtrl-F" : "&Flag Selected Card\tCtrl-F");
  }
  view.labels.deferral =
      tr(state, selected.deferred ? "Clear Selected Card &Deferral\tCtrl-D"
                                  : "&Defer Selected Card until Tomorrow\tCtrl-D");
  view.labels.reversal = reversal_label(state, selected.reverse);
  view.labels.non_reversible = non_reversible_label(state, selected.marked);
  MenuEnablement& e = view.enablement;
  if (pass) {
    // In a pass only editing and flagging can be enabled. Editing waits until the phase has moved
    // on from the prompt; the return below leaves all the other flags false.
    e.edit_card = response_shown;
    e.toggle_flag = current_session_item(state).has_value();
    return view;
  }
  const bool has_item = selected.item && *selected.item;
  e.deck_editable = true;
  e.edit_card = e.remove_card = e.toggle_suspension = e.toggle_deferral = listed;
  e.toggle_flag = listed;
  // The conditional runs the count only when the caller brought none, so a refresh that has the
  // number makes no further read for it.
  e.review_flagged_cards = counts.flagged_candidates
                               ? *counts.flagged_candidates > 0
                               : positive(count_flagged_review_candidates(state));
  // The same rule as reversal_enabled_of, worked out from the gathered facts. The context menu
  // uses that function, so a change to one belongs in both or the two menus will disagree.
  e.toggle_reversal = listed && has_item && (selected.reverse || !selected.marked);
  e.toggle_reversal_exclusion = listed && selected_forward_item(selected.item);
  e.make_eligible_cards_reversible =
      positive(counts.bulk_candidates ? *counts.bulk_candidates : bulk_reversal_candidates(state));
  // Not part of MenuCounts: it is asked for on every ready-mode menu build, with cached facts or
  // without.
  e.undo_last_bulk_reversal = positive(count_last_bulk_reversal(state));
  return view;
}

// ---- The facts of one refresh ---------------------------------------------------------------

// The study items and their marks, read once for the whole refresh: from the state's cached
// facts when it has them, else from the key sets (a set that cannot be read counts as empty).
class RefreshFacts {
 public:
  // Over the cached facts that the caller holds.
  RefreshFacts(const ReviewFacts& cached, std::optional<std::int64_t> now)
      : cached_(&cached), now_(now) {}

  // Read now, from the cached facts when they can be had, else from the store.
  explicit RefreshFacts(const AppState& state) : now_(clock_seconds()) {
    auto loaded = StudyItemsView::load(state);
    // Noted before the fallback hides it. load_or_cards still gives items to list after a failed
    // load, but this flag keeps the totals and the status bar from presenting them as the full
    // set.
    items_loaded_ = loaded.has_value();
    view_.emplace(loaded ? std::move(*loaded) : StudyItemsView::load_or_cards(state));
    cached_ = view_->facts();
    // The key sets are needed only without cached facts. load_sets goes through items(), so view_
    // has to be filled by now.
    if (cached_ == nullptr) {
      load_sets(state);
    }
  }

  std::span<const StudyItem> items() const {
    // view_ is empty only when the object was built over the caller's facts, and then cached_ is
    // never null.
    return view_ ? view_->items() : std::span<const StudyItem>(cached_->items);
  }
  bool items_loaded() const { return items_loaded_; }
  std::optional<std::int64_t> now() const { return now_; }
  std::int64_t now_or_zero() const { return now_.value_or(0); }
  const ReviewFacts* cached() const { return cached_; }
  // Every fact of the store could be read (the cached facts, or every key set and schedule).
  bool store_readable() const { return cached() != nullptr || sets_ok_; }

  // The argument is a position in items() and must be below its size. Cached facts are found by
  // that position, the key sets by the item's key.
  KeyFacts facts_of(std::size_t item) const {
    if (const ReviewFacts* facts = cached()) {
      return key_facts_at(facts->facts[item], now_or_zero());
    }
    return key_facts(items()[item].datum_key, sources_);
  }

  // Useful only when cached() is null. With cached facts the sets are never loaded, so a caller
  // has to try those first, as row_labels and filter_counts do.
  ReadyListContext list_context() const {
    return {schedules_, suspended_, flagged_, deferred_, non_reversible_, now_or_zero()};
  }

 private:
  void load_sets(const AppState& state) {
    // Named through this because the local variable takes the method's name.
    const auto items = this->items();
    auto schedules = load_schedules_by_key(state, items);
    auto suspended = suspended_key_set(state, items);
    auto flagged = flagged_key_set(state, items);
    auto deferred = deferred_key_set(state, items, now_or_zero());
    // One failed read makes the whole store count as unreadable for totals, yet the sets that did
    // load are still moved into place below and mark the row labels.
    sets_ok_ = schedules && suspended && flagged && deferred && items_loaded();
    if (schedules)
      schedules_ = std::move(*schedules);
    if (suspended)
      suspended_ = std::move(*suspended);
    if (flagged)
      flagged_ = std::move(*flagged);
    if (deferred)
      deferred_ = std::move(*deferred);
    non_reversible_ = non_reversible_key_set(state);
    sources_.schedules = &schedules_;
    sources_.suspended_keys = &suspended_;
    sources_.flagged_keys = &flagged_;
    sources_.deferred_keys = &deferred_;
    sources_.non_reversible_keys = &non_reversible_;
  }

  // Not owned. It points to the caller's facts, which must outlive this object, or to those of
  // view_. Null means the sets below are in use.
  const ReviewFacts* cached_ = nullptr;
  std::optional<StudyItemsView> view_;
  bool items_loaded_ = true;
  std::optional<std::int64_t> now_;
  bool sets_ok_ = false;
  CardScheduleMap schedules_;
  DatumKeySet suspended_;
  DatumKeySet flagged_;
  DatumKeySet deferred_;
  DatumKeySet non_reversible_;
  // Holds the addresses of the map and sets above, so the object is used where it was built and
  // passed on by reference.
  KeyFactSources sources_;
};

std::string status_bar_text(const AppState& state, const RefreshFacts& facts) {
  const auto items = facts.items();
  // Checked before anything is counted, so partly read data yields "unavailable" and not a wrong
  // total. Only the deck's size is reported then.
  if (!facts.items_loaded() || !facts.now() || !facts.store_readable()) {
    return msg_status_schedule_unavailable(state.language, state.cards.size());
  }
  if (items.empty()) {
    return msg_status_no_review_scheduled(state.language, 0);
  }
  const std::int64_t now = *facts.now();
  std::uint64_t due = 0;
  std::optional<std::int64_t> earliest;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const KeyFacts item = facts.facts_of(i);
    if (item.suspended || item.deferred) {
      continue;
    }
    // An item without a schedule is due at once. With now at 1000 and due times of none, 900 and
    // 1500, due becomes 2 and earliest 1500; earliest is used only if due ends at 0.
    if (item.schedule == nullptr || item.schedule->due_at_unix_seconds <= now) {
      ++due;
    } else if (!earliest || item.schedule->due_at_unix_seconds < *earliest) {
      earliest = item.schedule->due_at_unix_seconds;
    }
  }
  if (due > 0) {
    return msg_status_review_due_now(state.language, items.size(), due);
  }
  if (earliest) {
    // Every item kept in earliest is later than now, so the wait is positive. The subtraction
    // saturates, so extreme stored times cannot overflow it.
    const std::string in = format_relative_duration(state.language, saturating_sub(*earliest, now));
    return msg_status_next_review_in(state.language, items.size(), in);
  }
  // Reached when each item is suspended or deferred: there are items, but none of them has a
  // review coming up.
  return msg_status_no_review_scheduled(state.language, items.size());
}

std::string phase_hint(const AppState& state, MainWindowMode mode) {
  switch (mode) {
    case MainWindowMode::Guess:
      return tr(state, "1-4 guess. 0 ends pass.");
    case MainWindowMode::Grade:
      return tr(state, "1-4 feedback. 0 ends pass.");
    case MainWindowMode::Ready:
      // Ready has two hints, told apart after the switch by whether the deck has any cards.
      break;
  }
  return tr(state, state.cards.empty() ? "Add a card to start." : "Ready.");
}

// due is null for the pass modes, which show no schedule. In ready mode it may carry the error to
// report.
std::string status_line_text(const AppState& state, MainWindowMode mode,
                             const std::expected<ReadyDueCount, std::string>* due) {
  const std::string hint = phase_hint(state, mode);
  if (mode != MainWindowMode::Ready) {
    if (state.status_message.empty()) {
      return msg_deck_loaded(state.language, state.cards.size(), hint);
    }
    // The session can be dereferenced because the mode is other than Ready only while one exists.
    // The cursor counts from 0, so cursor 0 in a queue of 20 is shown as 1 and 20.
    return msg_review_status_line(state.language, state.status_message, state.session->cursor + 1,
                                  state.session->queue.size(), hint);
  }
  std::string line = state.status_message.empty()
                         ? msg_deck_loaded(state.language, state.cards.size(), hint)
                         : state.status_message + " " + hint;
  // This tests whether the count failed, not whether it is zero; a successful count of zero adds
  // no note.
  if (due != nullptr && !*due) {
    line = append_status_note(std::move(line),
                              msg_schedule_preview_failed(state.language, due->error()));
  }
  return line;
}

// Works in two steps, from the key to the item's position and from there to the row that holds
// that position. An item at position 5 with rows {2, 5, 7} gives row 1. A selected item that the
// filter hides gives none.
std::optional<std::size_t> selected_row_of(const AppState& state, std::span<const StudyItem> items,
                                           const ReadyRows& rows) {
  if (!state.selected_key || items.empty()) {
    return std::nullopt;
  }
  const auto item = std::ranges::find(items, *state.selected_key, &StudyItem::datum_key);
  if (item == items.end()) {
    return std::nullopt;
  }
  const auto row = std::ranges::find(rows, static_cast<std::size_t>(item - items.begin()));
  if (row == rows.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(row - rows.begin());
}

std::vector<std::string> row_labels(const AppState& state, const RefreshFacts& facts,
                                    const ReadyRows& rows) {
  if (const ReviewFacts* cached = facts.cached()) {
    return ready_row_labels(rows, cached->items, cached->facts, facts.now_or_zero(),
                            state.language);
  }
  const ReadyListContext context = facts.list_context();
  return ready_row_labels(rows, facts.items(), context.suspended_keys, context.flagged_keys,
                          context.deferred_keys, context.non_reversible_keys, state.language);
}

std::optional<ReadyFilterCounts> filter_counts(const AppState& state, const RefreshFacts& facts) {
  // No result here means the names are shown without numbers, which keeps unknown counts apart
  // from real zeros. A missing clock alone does not stop the counting; time 0 is used.
  if (!facts.items_loaded() || !facts.store_readable()) {
    return std::nullopt;
  }
  if (const ReviewFacts* cached = facts.cached()) {
    return count_ready_filter_matches(cached->table(), state.ready_text_filter,
                                      facts.now_or_zero());
  }
  return count_ready_filter_matches(facts.items(), state.ready_text_filter, facts.list_context());
}

struct ActiveCounts {
  std::uint64_t active = 0;   // neither suspended nor deferred
  std::uint64_t flagged = 0;  // of those, flagged
};

// None means unknown and not zero, and the ready screen treats the two differently. The clock is
// required because a deferral can be judged only against the time.
std::optional<ActiveCounts> active_counts(const RefreshFacts& facts) {
  if (!facts.items_loaded() || !facts.now() || !facts.store_readable()) {
    return std::nullopt;
  }
  ActiveCounts counts;
  for (std::size_t i = 0; i < facts.items().size(); ++i) {
    const KeyFacts item = facts.facts_of(i);
    if (!item.suspended && !item.deferred) {
      ++counts.active;
      counts.flagged += item.flagged ? 1 : 0;
    }
  }
  return counts;
}

ReadyScreenView ready_screen_of(const AppState& state, const RefreshFacts& facts,
                                const std::expected<ReadyDueCount, std::string>& due,
                                ReadyRows rows, const std::optional<ActiveCounts>& counts) {
  ReadyScreenView view;
  const bool known = due.has_value();
  view.summary = msg_start_of_pass_summary(
      state.language, state.cards.size(), path_display_text(state.review_db_path),
      state.settings.minimum_cards_per_session,
      known ? std::optional<std::uint64_t>(due->scheduled) : std::nullopt,
      known ? std::optional<std::uint64_t>(due->due) : std::nullopt);
  view.labels = row_labels(state, facts, rows);
  // This lookup and the labels above read rows, so both have to come before the move below.
  view.selected_row = selected_row_of(state, facts.items(), rows);
  view.rows = std::move(rows);
  view.text_filter = state.ready_text_filter;
  const auto per_kind = filter_counts(state, facts);
  for (std::size_t kind = 0; kind < kReadyCardFilterCount; ++kind) {
    std::string entry(localized_filter_name(kReadyCardFilters[kind], state.language));
    if (per_kind) {
      entry += " (" + std::to_string((*per_kind)[kind]) + ")";
    }
    view.choice_entries[kind] = std::move(entry);
  }
  // The enum's value is used as a position among the entries, so kReadyCardFilters must keep the
  // enum's order or the choice would show another filter's name.
  view.choice_selection = static_cast<std::size_t>(state.ready_card_filter);
  view.edit_remove_enabled = view.selected_row.has_value();
  const bool has_cards = !state.cards.empty();
  // When the due count failed, a deck with cards may still be started. A known count of zero
  // disables the button.
  view.start_enabled = known ? due->scheduled != 0 : has_cards;
  // Three items that are all suspended give an active count of 0, which disables both the forced
  // start and the exam. Unknown counts fall back to whether the deck has cards.
  view.force_start_enabled = counts ? counts->active != 0 : has_cards;
  view.exam_enabled = view.force_start_enabled;
  // Unlike the forced start, this stays disabled when the counts are unknown.
  view.review_flagged_enabled = counts ? counts->flagged != 0 : false;
  return view;
}

ReviewView review_of(const AppState& state, MainWindowMode mode, const ViewInputs& inputs,
                     const SelectedItem& selected) {
  const std::optional<DeckCard> item = clone_current_review_item(state);
  // A pass without a current item breaks the rule that the session's position stays inside its
  // queue, so it is raised as a logic error and not shown as an empty panel.
  if (!item) {
    throw std::logic_error("current index is kept in range");
  }
  const bool grade = mode == MainWindowMode::Grade;
  const bool audio = inputs.current_side_has_audio;
  ReviewView view;
  // The audio note goes to the side on screen: the prompt heading while guessing, the response
  // heading while grading.
  view.prompt_heading = tr(state, !grade && audio ? "Prompt; has audio" : "Prompt");
  view.response_heading = tr(state, grade && audio ? "Response; has audio" : "Response");
  view.prompt = item->prompt;
  // The response is copied only once it may be seen, so in guess mode the view does not contain
  // the answer at all.
  if (grade) {
    view.response = item->response;
  }
  view.audio_available = audio;
  view.audio_label = tr(state, "Play/Stop Audio (Ctrl+P)");
  // A pass is running here, so flagged_of answers for the session's current card and not for the
  // selected one.
  view.flag_label =
      tr(state, flagged_of(state, selected).value_or(false) ? "Unflag Card" : "Flag Card");
  return view;
}

// Counts the bytes that are not UTF-8 continuation bytes, whose top bits are 10. "é" is C3 A9: C3
// masks to C0 and counts, A9 masks to 80 and does not, giving 1. The mask also drops the sign
// extension of a negative char.
std::size_t code_points(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::ranges::count_if(utf8, [](char byte) { return (byte & 0xC0) != 0x80; }));
}

}  // namespace

MainWindowMode main_window_mode(const AppState& state) {
  if (!state.session) {
    return MainWindowMode::Ready;
  }
  // Any phase other than the prompt one is treated as grading.
  return state.session->phase == kPromptShownPhase ? MainWindowMode::Guess : MainWindowMode::Grade;
}

SortChecks sort_checks(ReadyCardSort sort, ReadyCardSortDirection direction) {
  SortChecks checks{};
  const auto key = static_cast<std::size_t>(sort);
  // A sort value outside the known keys checks no key, and the direction is still checked.
  if (key < kReadyCardSortCount) {
    checks[key] = true;
  }
  const bool descending = direction == ReadyCardSortDirection::Descending;
  // Positions 6 and 7 follow the six keys, and exactly one of them is set. The sort key with value
  // 2, descending, checks positions 2 and 7.
  checks[6] = !descending;
  checks[7] = descending;
  return checks;
}

namespace {

// The ready screen from the cached facts the caller holds: one check of their freshness for the
// whole refresh, and no read of the database but the newest bulk batch.
void compose_ready_from_cache(const AppState& state, const ReviewCache& cache,
                              MainWindowView& view) {
  const ReviewFacts& cached = *cache.facts();
  const auto clock = now_unix_time_or_text();
  const std::optional<std::int64_t> now =
      clock ? std::optional<std::int64_t>(clock->secs) : std::nullopt;
  // An empty deck keeps this default count, so it is a success with nothing to start and not an
  // error on the status line.
  std::expected<ReadyDueCount, std::string> due = ReadyDueCount{};
  // The clock's failure becomes the due count's error. Past this branch now has a value, which is
  // what lets the call below dereference it.
  if (!clock) {
    due = std::unexpected(clock.error());
  } else if (!state.cards.empty()) {
    due = ready_due_count_of_facts(cached, *now, state.settings.minimum_cards_per_session);
  }
  ReadyRows rows =
      cache.ready_rows(state.ready_card_filter, state.ready_text_filter, state.ready_card_sort,
                       state.ready_card_sort_direction, now.value_or(0));
  view.status_line = status_line_text(state, view.mode, &due);
  const RefreshFacts facts(cached, now);
  view.status_bar = status_bar_text(state, facts);
  const std::optional<ActiveCounts> counts = active_counts(facts);
  view.ready = ready_screen_of(state, facts, due, std::move(rows), counts);
  MenuCounts menu_counts;
  if (counts) {
    menu_counts.flagged_candidates = counts->flagged;
  }
  if (!cached.bulk_reversal_candidates) {
    // Counted directly, because going through bulk_reversal_candidates would check the freshness
    // of the facts again. A failure is handed to the menu but not kept.
    auto bulk = count_bulk_reversal_candidates(state);
    if (bulk) {
      // The facts are held by const reference, yet this field can be written: it is a result
      // remembered beside them.
      cached.bulk_reversal_candidates = *bulk;
    }
    menu_counts.bulk_candidates = std::move(bulk);
  } else {
    menu_counts.bulk_candidates = *cached.bulk_reversal_candidates;
  }
  // Needs view.ready to be filled already, since whether the selected card is listed is taken from
  // its row lookup.
  view.card_menu =
      card_menu_of(state, view.ready->edit_remove_enabled,
                   selected_facts_from_cache(state, cached, now.value_or(0)), menu_counts);
}

// The ready screen when the cached facts cannot be had: each part reads what it needs.
void compose_ready_from_store(const AppState& state, MainWindowView& view) {
  const auto due = compute_ready_due_count(state);
  ReadyRows rows = compute_visible_rows(state);
  view.status_line = status_line_text(state, view.mode, &due);
  std::optional<ActiveCounts> counts;
  {
    // Lives only in this block, so its items and key sets are released before the card menu makes
    // its own reads. The counts are declared outside because the menu needs them afterwards.
    const RefreshFacts facts(state);
    view.status_bar = status_bar_text(state, facts);
    counts = active_counts(facts);
    view.ready = ready_screen_of(state, facts, due, std::move(rows), counts);
  }
  MenuCounts menu_counts;
  if (counts) {
    menu_counts.flagged_candidates = counts->flagged;
  }
  view.card_menu = card_menu_of(state, view.ready->edit_remove_enabled,
                                selected_facts_from_store(state), menu_counts);
}

}  // namespace

MainWindowView compose_main_window_view(const AppState& state, const ViewInputs& inputs) {
  // Composing reads the state only: every part shares one comparison of the cards.
  const CardsHeldUnchanged held(state);
  MainWindowView view;
  // Set before anything else, as the builders called below read view.mode.
  view.mode = main_window_mode(state);
  view.sort = sort_checks(state.ready_card_sort, state.ready_card_sort_direction);
  if (view.mode != MainWindowMode::Ready) {
    view.status_line = status_line_text(state, view.mode, nullptr);
    // The status bar still covers the whole deck during a pass, so it needs the facts of all the
    // items.
    view.status_bar = status_bar_text(state, RefreshFacts(state));
    view.card_menu = compose_card_menu_view(state);
    view.review = review_of(state, view.mode, inputs, selected_study_item(state));
    return view;
  }
  // The handle is kept for the whole call, because RefreshFacts holds only a pointer to the facts
  // inside it.
  if (const auto cached = fresh_review_facts(state)) {
    compose_ready_from_cache(state, **cached, view);
  } else {
    compose_ready_from_store(state, view);
  }
  return view;
}

CardMenuView compose_card_menu_view(const AppState& state) {
  // The empty counts make the menu work out the flagged and bulk totals itself, if no pass is
  // running.
  return card_menu_of(state, selected_card_is_listed(state), selected_facts_from_store(state), {});
}

std::expected<bool, std::string> selected_card_is_suspended(const AppState& state) {
  return suspended_of(state, selected_study_item(state));
}

std::expected<bool, std::string> active_card_is_flagged(const AppState& state) {
  // The selection is not looked up during a pass, so a failure of that lookup cannot reach the
  // answer.
  return flagged_of(state, state.session ? SelectedItem() : selected_study_item(state));
}

// This query and the ones after it each look up the selected item anew. Code that needs several
// answers does one lookup and passes it to the _of functions.
std::string flag_menu_label(const AppState& state) {
  return flag_label_of(state, selected_study_item(state));
}

std::string deferral_menu_label(const AppState& state) {
  return deferral_label_of(state, selected_study_item(state));
}

std::string reversal_menu_label(const AppState& state) {
  return reversal_label_of(state, selected_study_item(state));
}

std::string non_reversible_menu_label(const AppState& state) {
  return non_reversible_label_of(state, selected_study_item(state));
}

bool reversal_toggle_enabled(const AppState& state) {
  return reversal_enabled_of(state, selected_study_item(state));
}

std::vector<ContextMenuEntry> ready_list_context_menu_entries(const AppState& state) {
  if (state.session || !selected_card_is_listed(state)) {
    return {};
  }
  const SelectedItem selected = selected_study_item(state);
  // The suspension label is the only one without an accelerator of its own, so it is appended
  // here.
  std::vector<ContextMenuEntry> entries = {
      {ContextMenuItem::EditCard, tr(state, "&Edit Selected Card\tCtrl-E")},
      {ContextMenuItem::RemoveCard, tr(state, "&Remove Selected Card\tDelete")},
      {ContextMenuItem::ToggleSuspension, suspension_label_of(state, selected) + "\tCtrl-S"},
      {ContextMenuItem::ToggleFlag, flag_label_of(state, selected)},
      {ContextMenuItem::ToggleDeferral, deferral_label_of(state, selected)},
  };
  // An entry that does not apply is left out, where the Cards menu would show it disabled.
  if (reversal_enabled_of(state, selected)) {
    entries.push_back({ContextMenuItem::ToggleReversal, reversal_label_of(state, selected)});
  }
  // A reverse item gets no such entry, as only the forward item offers the mark.
  if (selected_forward_item(selected)) {
    entries.push_back(
        {ContextMenuItem::ToggleReversalExclusion, non_reversible_label_of(state, selected)});
  }
  return entries;
}

// Compares by text and position alone and tries the cheap cases first, so a change of one row need
// not rebuild the list.
ListUpdatePlan plan_list_update(const std::vector<std::string>& current,
                                const std::vector<std::string>& labels) {
  using Kind = ListUpdatePlan::Kind;
  if (current.size() == labels.size()) {
    ListUpdatePlan plan;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (current[i] != labels[i]) {
        plan.differing.push_back(i);
      }
    }
    plan.kind = plan.differing.empty() ? Kind::Unchanged : Kind::SetDiffering;
    return plan;
  }
  // {a, b} becoming {a, b, c} is an append. The new text is the last label, so the plan carries no
  // position.
  if (labels.size() == current.size() + 1 &&
      std::equal(current.begin(), current.end(), labels.begin())) {
    return {Kind::Append, 0, {}};
  }
  if (current.size() == labels.size() + 1) {
    const auto [first_difference, ignored] = std::ranges::mismatch(labels, current);
    // The first difference is where a row may have gone. {a, b, c} becoming {a, c} gives 1, and
    // becoming {a, b} gives 2, the end of the labels.
    const auto i = static_cast<std::size_t>(first_difference - labels.begin());
    // The rows after the missing one must match the labels from that position on, or more than one
    // row changed. i is at most labels.size(), one less than current.size(), so the start stays in
    // range even when the last row went.
    if (std::equal(current.begin() + static_cast<std::ptrdiff_t>(i) + 1, current.end(),
                   labels.begin() + static_cast<std::ptrdiff_t>(i))) {
      return {Kind::DeleteAt, i, {}};
    }
  }
  // Everything else lands here, such as two rows added or one removed while another changed.
  return {Kind::Refill, 0, {}};
}

SummaryUpdate plan_summary_update(std::string_view current_value, std::string_view text,
                                  bool focused, std::size_t caret) {
  // Only the control's value is converted, so the text itself has to use plain LF to match a value
  // with CRLF. Skipping an equal text leaves the box and its caret alone.
  if (current_value == text || replace_crlf_with_lf(current_value) == text) {
    return {};
  }
  if (!focused) {
    return {true, 0};
  }
  // The limit is in code points and not bytes, so the caret cannot land past the end of a text
  // with accents. A caret at 40 with a new text of 25 code points moves to 25.
  return {true, std::min(caret, code_points(text))};
}

}  // namespace velmor
