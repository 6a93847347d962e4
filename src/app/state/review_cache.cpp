/*
 * Keeps what the review store says about each study item in memory and checks before lending it
 * that it still holds. fresh_review_facts_unless_busy is the gate: it compares the store's write
 * mark and the deck with those the facts were read from, then lends them, follows a card change or
 * reads everything anew. The *_in_state functions note the mark, write to the store and then patch
 * the facts for the one key, or clear the cache when that fails. All of this works on a const
 * state through its BorrowCell, so a guard must end before the cache is written.
 */
#include "app/state/review_cache.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/state/app_state.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

// Marks go by key place: each marked key is looked up once in the schedule store's index, so a
// mark costs one probe per marked key, not one per item.
void mark_set(const ScheduleStore& schedules, const DatumKeySet& keys,
              std::vector<ItemFacts>& facts, bool ItemFacts::*member) {
  // Marks are only set here, never taken back, so the facts must come in unmarked; an empty set
  // leaves them as they are.
  if (keys.empty()) {
    return;
  }
  std::vector<std::uint8_t> marked(schedules.key_count(), 0);
  for (const std::string& key : keys) {
    // A key without a place belongs to no current item and is passed over.
    if (const auto place = schedules.key_place(key)) {
      marked[*place] = 1;
    }
  }
  // Items that share a key share its place, so one marked key reaches all of them: if key a has
  // place 1 and items 0 and 3 lie there, both are marked.
  for (std::size_t i = 0; i < facts.size(); ++i) {
    if (marked[schedules.place_of_item(i)] != 0) {
      facts[i].*member = true;
    }
  }
}

// Stores the end of each deferral and no yes or no, so the facts stay right as time passes;
// readers compare the end with their own clock reading.
void mark_deferrals(const ScheduleStore& schedules, const std::vector<DeferralEnd>& ends,
                    std::vector<ItemFacts>& facts) {
  if (ends.empty()) {
    return;
  }
  std::vector<std::int64_t> until(schedules.key_count(), kNotDeferred);
  for (const DeferralEnd& end : ends) {
    if (const auto place = schedules.key_place(end.datum_key)) {
      until[*place] = end.ends_at;
    }
  }
  for (std::size_t i = 0; i < facts.size(); ++i) {
    // Each item is written, also those without a deferral, which take kNotDeferred from the
    // prefilled table.
    facts[i].deferred_until = until[schedules.place_of_item(i)];
  }
}

// Goes from cheap to costly: the write mark, then a match already noted, then the comparison of
// the whole deck.
bool is_fresh(const ReviewCache& cache, const AppState& state, const StoreWriteMark& mark) {
  const ReviewFacts* facts = cache.facts();
  if (facts == nullptr || facts->mark != mark) {
    return false;
  }
  // A noted match stands in for the full comparison. It is withdrawn when the last
  // CardsHeldUnchanged ends, because the deck may change after that.
  if (cache.cards_matched()) {
    return true;
  }
  // The cards are compared whole: every change of them, by any operation, is then seen.
  if (!facts->read_from(state.cards)) {
    return false;
  }
  cache.note_cards_matched();
  return true;
}

}  // namespace

// While such an object lives, the deck must not change, which lets the cache reuse a card match
// and its last rows. Holds may nest and are counted in the cache.
CardsHeldUnchanged::CardsHeldUnchanged(const AppState& state) : state_(&state) {
  const BorrowCell<ReviewCache>& cell = *state.review_cache;
  // During a write the cell would refuse the read, so no hold is taken; cache_ then stays null and
  // the destructor does nothing.
  if (!cell.is_mutably_borrowed()) {
    // The read guard ends with this statement and only a plain pointer is kept. The hold therefore
    // does not block later writes to the cell, but the state and its cache must outlive this
    // object.
    cache_ = &*cell.read();
    ++cache_->holds_;
  }
}

CardsHeldUnchanged::~CardsHeldUnchanged() {
  // Only the last hold to end does the cleanup: with two nested, the first takes the count from 2
  // to 1 and returns, the second reaches 0 and goes on.
  if (cache_ == nullptr || --cache_->holds_ > 0) {
    return;
  }
#ifndef NDEBUG
  // Debug builds compare the deck once more, because a change during the hold would have let
  // outdated facts pass as fresh.
  if (cache_->cards_matched_ && cache_->facts() != nullptr &&
      !cache_->facts()->read_from(state_->cards)) {
    std::fputs("the cards changed while they were held unchanged\n", stderr);
    std::abort();
  }
#endif
  // From here on the deck may change again, so neither the noted match nor the held rows may be
  // relied on.
  cache_->cards_matched_ = false;
  cache_->held_rows_.reset();
}

// Remembers one result, and only during a hold. The facts must be present, since they are
// dereferenced without a check.
ReadyRows ReviewCache::ready_rows(ReadyCardFilter filter, std::string_view text_filter,
                                  ReadyCardSort sort, ReadyCardSortDirection direction,
                                  std::int64_t now) const {
  // Each input has to match, the time included, so the same request one second later builds the
  // rows again.
  if (held_rows_ && held_rows_->filter == filter && held_rows_->text_filter == text_filter &&
      held_rows_->sort == sort && held_rows_->direction == direction && held_rows_->now == now) {
    return held_rows_->rows;
  }
  ReadyRows rows =
      build_sorted_ready_rows(facts_->table(sort), filter, text_filter, sort, direction, now);
  // Outside a hold nothing would drop the rows when the deck changes. The filter text is copied
  // because the view passed in may not last as long as the entry.
  if (holds_ > 0) {
    held_rows_ = HeldRows{filter, std::string(text_filter), sort, direction, now, rows};
  }
  return rows;
}

// The schedules are built from the items already moved into this object, so items has to be
// declared before schedules in the class. The constructor also copies the deck in compact form,
// for read_from and changed_cards to compare against.
ReviewFacts::ReviewFacts(std::span<const DeckCard> cards, std::vector<StudyItem> items_in)
    : items(std::move(items_in)), schedules(items) {
  // The text size is summed first, so the buffer is allocated once for the whole deck.
  std::size_t bytes = 0;
  for (const DeckCard& card : cards) {
    bytes += card.prompt.size() + card.response.size();
  }
  card_heads_.reserve(cards.size());
  card_texts_.reserve(bytes);
  for (const DeckCard& card : cards) {
    // The texts lie end to end without separators and the heads hold their lengths: cards ab/cde
    // and f/g give "abcdefg" with lengths 2, 3 and 1, 1. Whether an id exists is kept apart from
    // its value, so that a card without one differs from a card with id 0.
    card_heads_.push_back({card.id.value_or(0), card.prompt.size(), card.response.size(),
                           card.id.has_value(), card.non_reversible});
    card_texts_ += card.prompt;
    card_texts_ += card.response;
  }
}

// The lengths are compared before the bytes, so memcmp never reads past the end of the card's own
// texts.
bool ReviewFacts::same_card(const DeckCard& card, const CardHead& head, const char* texts) {
  return card.id.has_value() == head.has_id && card.id.value_or(0) == head.id &&
         card.non_reversible == head.non_reversible && card.prompt.size() == head.prompt_size &&
         card.response.size() == head.response_size &&
         std::memcmp(card.prompt.data(), texts, head.prompt_size) == 0 &&
         std::memcmp(card.response.data(), texts + head.prompt_size, head.response_size) == 0;
}

// Compares in deck order, so the same cards in another order count as a change.
bool ReviewFacts::read_from(std::span<const DeckCard> state_cards) const {
  if (state_cards.size() != card_heads_.size()) {
    return false;
  }
  const char* text = card_texts_.data();
  for (std::size_t i = 0; i < state_cards.size(); ++i) {
    const CardHead& head = card_heads_[i];
    if (!same_card(state_cards[i], head, text)) {
      return false;
    }
    // Moves on by both lengths of this card to reach the next card's prompt; the head list and the
    // text buffer have to be walked in step.
    text += head.prompt_size + head.response_size;
  }
  return true;
}

// Finds the one stretch in which the two decks differ by cutting off the equal cards at both ends.
// The result is its start, the number of old cards in it and the number of new ones. Old A B C D
// against new A X C D gives {1, 1, 1}; old A B against new A X B gives {1, 0, 1}.
ReviewFacts::CardChange ReviewFacts::changed_cards(std::span<const DeckCard> state_cards) const {
  const std::size_t old_count = card_heads_.size();
  const std::size_t new_count = state_cards.size();
  std::size_t first = 0;
  const char* text = card_texts_.data();
  while (first < old_count && first < new_count &&
         same_card(state_cards[first], card_heads_[first], text)) {
    text += card_heads_[first].prompt_size + card_heads_[first].response_size;
    ++first;
  }
  std::size_t last = 0;
  const char* end = card_texts_.data() + card_texts_.size();
  // The bound keeps the equal tail from overlapping the equal head. For old A A and new A the head
  // already uses up the new deck, so the tail stays 0 and the result is {1, 1, 0}; otherwise the
  // subtractions below would wrap round.
  while (first + last < old_count && first + last < new_count) {
    const CardHead& head = card_heads_[old_count - 1 - last];
    // Lengths are known only from the heads, so the buffer is walked backwards by subtracting both
    // of them.
    const char* start = end - head.prompt_size - head.response_size;
    if (!same_card(state_cards[new_count - 1 - last], head, start)) {
      break;
    }
    end = start;
    ++last;
  }
  return {first, old_count - first - last, new_count - first - last};
}

// Text ranks are worked out when a text sort first asks for them and are then kept. A rank list
// whose length differs from the number of items counts as not built.
ReadyItemTable ReviewFacts::table(std::optional<ReadyCardSort> sort) const {
  ReadyItemTable table{items, facts, lower_prompts, lower_responses};
  if (sort == ReadyCardSort::PromptText) {
    if (prompt_ranks_.size() != items.size()) {
      prompt_ranks_ = text_ranks(lower_prompts);
    }
    table.prompt_ranks = prompt_ranks_;
  } else if (sort == ReadyCardSort::ResponseText) {
    if (response_ranks_.size() != items.size()) {
      response_ranks_ = text_ranks(lower_responses);
    }
    table.response_ranks = response_ranks_;
  }
  return table;
}

std::expected<std::unique_ptr<ReviewFacts>, StoreError> read_review_facts(
    ReviewStore& store, std::span<const DeckCard> cards) {
  // Taken before the other reads, so a commit during them leaves facts with the older mark, which
  // a later comparison with the store exposes. Taken last, the newer mark would vouch for data
  // read before the commit.
  VELMOR_ASSIGN_OR_RETURN(const StoreWriteMark mark, store_write_mark(store));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet reversals, reversal_keys(store));
  std::vector<StudyItem> items = build_study_items(cards, reversals);
  auto facts = std::make_unique<ReviewFacts>(cards, std::move(items));
  facts->mark = mark;
  // Must come before the loop that takes a schedule for each item, and before the marks, which go
  // by the places in this index.
  VELMOR_TRY(facts->schedules.load(store));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, suspended_keys(store));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet flagged, flagged_keys(store));
  VELMOR_ASSIGN_OR_RETURN(const std::vector<DeferralEnd> deferrals, deferral_end_times(store));

  const std::vector<StudyItem>& all = facts->items;
  std::vector<ItemFacts>& item_facts = facts->facts;
  // Sized before any marking, since mark_set and mark_deferrals walk the facts that exist and add
  // none.
  item_facts.resize(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // A pointer into the schedules that the same object owns, null for an item without one; it has
    // to be set again when its key is reloaded.
    item_facts[i].schedule = facts->schedules.schedule_of_item(i);
  }
  const std::vector<DatumKey> non_reversible = non_reversible_card_keys(cards);
  mark_set(facts->schedules, suspended, item_facts, &ItemFacts::suspended);
  mark_set(facts->schedules, flagged, item_facts, &ItemFacts::flagged);
  mark_set(facts->schedules, DatumKeySet(non_reversible.begin(), non_reversible.end()), item_facts,
           &ItemFacts::non_reversible);
  mark_set(facts->schedules, duplicate_side_keys(all, DatumField::Prompt), item_facts,
           &ItemFacts::duplicate_prompt);
  mark_set(facts->schedules, duplicate_side_keys(all, DatumField::Response), item_facts,
           &ItemFacts::duplicate_response);
  mark_deferrals(facts->schedules, deferrals, item_facts);
  facts->lower_prompts = lower_case_sides(all, DatumField::Prompt);
  facts->lower_responses = lower_case_sides(all, DatumField::Response);
  return facts;
}

// For callers that treat a busy store like any other reason to do without the facts.
std::optional<FactsGuard> fresh_review_facts(const AppState& state) {
  auto facts = fresh_review_facts_unless_busy(state);
  if (!facts) {
    return std::nullopt;
  }
  return std::move(*facts);
}

// Has three outcomes: a guard over the facts, none when they cannot be lent, and an error only
// when the store is busy. Callers can thus tell waiting for the store from going round the cache.
std::expected<std::optional<FactsGuard>, StoreError> fresh_review_facts_unless_busy(
    const AppState& state) {
  const BorrowCell<ReviewCache>& cell = *state.review_cache;
  // Refreshing may need the write borrow, which throws while anything is held, so a cache already
  // lent out gives none.
  if (cell.is_borrowed()) {
    return std::nullopt;
  }
  const auto mark = store_write_mark(state.review_store);
  if (!mark) {
    if (is_busy(mark.error())) {
      return std::unexpected(mark.error());
    }
    return std::nullopt;
  }
  // The guard lives only as long as this if statement. When the facts are stale it has ended
  // before the write below, which would otherwise throw.
  if (FactsGuard cache = cell.read(); is_fresh(*cache, state, *mark)) {
    return cache;
  }
  // Tries the cheaper way first and lets the cache follow a change of the cards; only when that is
  // refused is everything read again. The write guard ends with the condition, so the read inside
  // the branch is granted.
  if (cell.write()->follow_cards(state.review_store, state.cards, *mark)) {
    // As below, a commit of another connection during the reads leaves facts that no longer
    // match, and the next use reads them whole.
    const auto after = store_write_mark(state.review_store);
    return after && *after == *mark ? std::optional<FactsGuard>(cell.read()) : std::nullopt;
  }
  auto facts = read_review_facts(state.review_store, state.cards);
  if (!facts) {
    // After a failed read the old facts are dropped too; they were found stale above.
    cell.write()->clear();
    if (is_busy(facts.error())) {
      return std::unexpected(std::move(facts.error()));
    }
    return std::nullopt;
  }
  cell.write()->replace(std::move(*facts));
  FactsGuard cache = cell.read();
  // A commit of another connection during the reads leaves facts that no longer match.
  if (!is_fresh(*cache, state, *mark)) {
    return std::nullopt;
  }
  return cache;
}

namespace {

// Follows the one write of an answer: its key's schedule is read again and the facts take the
// write mark after it. Anything unexpected (another connection's commit in between, a failed
// read) drops the facts instead, for the next use to read them whole.
void follow_answer(const AppState& state, const StoreWriteMark& before, std::string_view key) {
  const auto after = store_write_mark(state.review_store);
  const auto cache = state.review_cache->write();
  ReviewFacts* facts = cache->facts();
  // The order of the tests matters: the facts are checked for null before a schedule is reloaded
  // through them.
  if (!after || after->data_version != before.data_version || facts == nullptr ||
      !facts->schedules.reload_key(state.review_store, key)) {
    cache->clear();
    return;
  }
  if (const auto place = facts->schedules.key_place(key)) {
    const CardSchedule* schedule = facts->schedules.schedule_at(*place);
    // Each item with this key gets the pointer again, since a first answer gives a schedule to an
    // item that had none.
    for (std::size_t i = 0; i < facts->items.size(); ++i) {
      if (facts->schedules.place_of_item(i) == *place) {
        facts->facts[i].schedule = schedule;
      }
    }
  }
  // Set last, once the facts match the store again; from then on the next use accepts them as
  // fresh.
  facts->mark = *after;
}

// The write mark before a write, when the cached facts are fresh at it (brought up to the cards
// first, when a change of them has not been followed yet) and can follow the write.
std::optional<StoreWriteMark> fresh_mark_of(const AppState& state) {
  // The guard ends on return and only a copy of the mark leaves, so the cache is free for the
  // write that follows.
  if (const auto cache = fresh_review_facts(state)) {
    return (*cache)->facts()->mark;
  }
  return std::nullopt;
}

// Follows a write of one key's marks, as follow_answer does for an answer.
void follow_card_states(const AppState& state, const StoreWriteMark& before, std::string_view key) {
  const auto after = store_write_mark(state.review_store);
  const auto cache = state.review_cache->write();
  ReviewFacts* facts = cache->facts();
  const auto marks = card_state_marks(state.review_store, key);
  if (!after || after->data_version != before.data_version || facts == nullptr || !marks) {
    cache->clear();
    return;
  }
  // A key that no item carries changes nothing in the facts, but the mark below still moves on, so
  // the write does not cost a full read.
  if (const auto place = facts->schedules.key_place(key)) {
    for (std::size_t i = 0; i < facts->items.size(); ++i) {
      if (facts->schedules.place_of_item(i) == *place) {
        facts->facts[i].flagged = marks->flagged;
        facts->facts[i].suspended = marks->suspended;
        // Replaces the old end in both directions: a lifted deferral comes back without a value
        // and resets the item to kNotDeferred.
        facts->facts[i].deferred_until = marks->deferred_until.value_or(kNotDeferred);
      }
    }
  }
  facts->mark = *after;
}

// Follows a write of one card key's reversal, as follow_answer does for an answer.
void follow_reversal_write(const AppState& state, const StoreWriteMark& before,
                           std::string_view card_key) {
  const auto after = store_write_mark(state.review_store);
  const auto cache = state.review_cache->write();
  // A reversal can change which items exist, so the cache does the following itself; if it cannot,
  // the facts are dropped.
  if (!after || after->data_version != before.data_version ||
      !cache->follow_reversal(state.review_store, state.cards, card_key, *after)) {
    cache->clear();
  }
}

}  // namespace

std::expected<void, StoreError> set_reversal_in_state(const AppState& state,
                                                      std::string_view card_key, bool on) {
  // Has to come before the write, which moves the mark on; after it, facts that were fresh a
  // moment ago would look stale.
  const std::optional<StoreWriteMark> fresh_mark = fresh_mark_of(state);
  auto written = set_manual_reversal(state.review_store, card_key, on);
  // The cache is touched only after a successful write to facts known to be fresh. Without a fresh
  // mark nothing is patched, and the next use judges the facts by their own mark.
  if (written && fresh_mark) {
    follow_reversal_write(state, *fresh_mark, card_key);
  }
  return written;
}

// Runs the caller's write between taking the mark and following it. The write may change only the
// marks of datum_key, because only that key is read again.
std::expected<void, StoreError> write_card_states_in_state(
    const AppState& state, std::string_view datum_key,
    const std::function<std::expected<void, StoreError>(ReviewStore&)>& write) {
  const std::optional<StoreWriteMark> fresh_mark = fresh_mark_of(state);
  auto written = write(state.review_store);
  if (written && fresh_mark) {
    follow_card_states(state, *fresh_mark, datum_key);
  }
  return written;
}

std::expected<RecordedReview, StoreError> record_review_in_state(const AppState& state,
                                                                 std::string_view datum_key,
                                                                 RecallFeedback recall_feedback,
                                                                 PromptGuess prompt_guess) {
  const std::optional<StoreWriteMark> fresh_mark = fresh_mark_of(state);
  auto recorded = record_review_now(state.review_store, datum_key, recall_feedback, prompt_guess);
  // The caller gets the recorded review whatever becomes of the cache; a failure to follow it
  // merely costs a full read at the next use.
  if (recorded && fresh_mark) {
    follow_answer(state, *fresh_mark, datum_key);
  }
  return recorded;
}

void prime_review_facts(const AppState& state) {
  // The guard is discarded at once, so the cache is not left borrowed; a failure is ignored, as
  // the next use tries again.
  static_cast<void>(fresh_review_facts(state));
}

}  // namespace velmor
