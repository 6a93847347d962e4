// What the application state derives from its cards and its review database, kept between
// operations: the study items, the deck's schedules in one flat store, and the ready list's facts
// and lower-case texts per item. It is a cache: before each use it is checked against the cards,
// the rows the state's own connection has changed and the commits of other connections. A change
// of a few cards, and the state's own writes of one key, are followed in place; anything else
// builds it again, so that every answer equals a fresh read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/borrow_cell.hpp"
#include "app/state/schedule_store.hpp"
#include "cardlist/ready_list_item_facts.hpp"
#include "engine/deck_format.hpp"
#include "engine/study_item.hpp"
#include "store/error.hpp"
#include "store/store.hpp"

namespace velmor {

struct AppState;

// The facts of one deck at one write mark of its database.
struct ReviewFacts {
  ReviewFacts(std::span<const DeckCard> cards, std::vector<StudyItem> items_in);
  ReviewFacts(const ReviewFacts&) = delete;
  ReviewFacts& operator=(const ReviewFacts&) = delete;

  StoreWriteMark mark;
  std::vector<StudyItem> items;
  ScheduleStore schedules;  // by the keys of `items`
  std::vector<ItemFacts> facts;
  TextColumn lower_prompts;
  TextColumn lower_responses;
  // The cards that bulk reversal would reverse: they follow the cards and the reversal keys
  // alone, and a change of either that the facts follow in place counts them again among the
  // cards it touches.
  mutable std::optional<std::uint64_t> bulk_reversal_candidates;

  // The table for a list sorted by `sort`: a text sort brings the ranks of its texts, worked
  // out on its first use and kept with the facts.
  ReadyItemTable table(std::optional<ReadyCardSort> sort = std::nullopt) const;

  // Whether the state's cards equal `cards`, compared with a packed copy made with the facts:
  // every text lies beside the next, so the comparison reads memory in order.
  bool read_from(std::span<const DeckCard> state_cards) const;

  // Where the state's cards differ from those of the facts: the cards before `first` and the
  // last cards agree, and between them `removed` cards of the facts gave way to `added` ones.
  struct CardChange {
    std::size_t first = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
  };
  CardChange changed_cards(std::span<const DeckCard> state_cards) const;

  // The cards [first, first + removed) of the facts replaced by `cards`, with what the store
  // holds for their keys (reversals, schedules, marks) read key by key. The duplicate marks of
  // every item that shares a text with an old or a new item are worked out again. False, with
  // the facts unchanged, when a read fails or a key would belong to two items: the facts must
  // then be read whole.
  [[nodiscard]] bool replace_cards(ReviewStore& store, std::size_t first, std::size_t removed,
                                   std::span<const DeckCard> cards);

 private:
  struct CardHead {
    std::uint64_t id = 0;
    std::size_t prompt_size = 0;
    std::size_t response_size = 0;
    bool has_id = false;
    bool non_reversible = false;
  };
  static bool same_card(const DeckCard& card, const CardHead& head, const char* texts);
  std::vector<CardHead> card_heads_;
  std::string card_texts_;  // each card's prompt and then its response

  // Filled while the facts are lent for reading: one thread, and nothing reads the ranks
  // before they are whole.
  mutable std::vector<std::uint32_t> prompt_ranks_;
  mutable std::vector<std::uint32_t> response_ranks_;
};

class ReviewCache {
 public:
  const ReviewFacts* facts() const { return facts_.get(); }
  // For a change of the facts: the rows kept for the hold are dropped first.
  ReviewFacts* facts() {
    held_rows_.reset();
    return facts_.get();
  }
  void replace(std::unique_ptr<ReviewFacts> facts) {
    facts_ = std::move(facts);
    cards_matched_ = false;
    held_rows_.reset();
  }
  void clear() { replace(nullptr); }

  // Brings facts read at `mark` up to the state's cards when only a few of them changed; false
  // when the facts must be read whole instead.
  [[nodiscard]] bool follow_cards(ReviewStore& store, std::span<const DeckCard> cards,
                                  const StoreWriteMark& mark);
  // Brings the facts up to a write of the reversal of `card_key` that left the database at
  // `mark`; false when they must be read whole instead.
  [[nodiscard]] bool follow_reversal(ReviewStore& store, std::span<const DeckCard> cards,
                                     std::string_view card_key, const StoreWriteMark& mark);

  // The rows of the facts (which must be there) for these list settings at `now`. While the
  // cards are held unchanged the last rows are kept and given again for the same settings and
  // time: the rebuild of the rows and the redraw after it both ask for them.
  ReadyRows ready_rows(ReadyCardFilter filter, std::string_view text_filter, ReadyCardSort sort,
                       ReadyCardSortDirection direction, std::int64_t now) const;

  // Whether the facts' cards were found equal to the state's while the cards are held
  // unchanged (see CardsHeldUnchanged); always false outside such a hold.
  bool cards_matched() const { return holds_ > 0 && cards_matched_; }
  void note_cards_matched() const { cards_matched_ = holds_ > 0; }

 private:
  friend class CardsHeldUnchanged;

  // Behind a pointer: the schedule index views the items' keys, which must not move.
  std::unique_ptr<ReviewFacts> facts_;
  // Bookkeeping of the holds, kept through const: a hold begins and ends while readers of the
  // facts may be lent them, and it changes no fact.
  mutable std::uint32_t holds_ = 0;
  mutable bool cards_matched_ = false;
  struct HeldRows {
    ReadyCardFilter filter;
    std::string text_filter;
    ReadyCardSort sort;
    ReadyCardSortDirection direction;
    std::int64_t now;
    ReadyRows rows;
  };
  mutable std::optional<HeldRows> held_rows_;
};

// A promise, for the scope that holds it, that nothing changes the state's cards: the facts are
// then compared with the cards once, on their first use, instead of on every use (comparing
// every card is the largest part of a small refresh). The write mark is still checked on every
// use. Only a scope that changes no card may hold one; builds with assertions check the promise
// when the outermost hold ends. A hold made while the facts are being written holds nothing.
class CardsHeldUnchanged {
 public:
  explicit CardsHeldUnchanged(const AppState& state);
  CardsHeldUnchanged(const CardsHeldUnchanged&) = delete;
  CardsHeldUnchanged& operator=(const CardsHeldUnchanged&) = delete;
  ~CardsHeldUnchanged();

 private:
  const AppState* state_;
  const ReviewCache* cache_ = nullptr;
};

// Reads the facts of these cards from the store; the store error of the first read that fails.
[[nodiscard]] std::expected<std::unique_ptr<ReviewFacts>, StoreError> read_review_facts(
    ReviewStore& store, std::span<const DeckCard> cards);

// The state's facts when they are fresh (built again first when they are stale), lent for
// reading; none when they cannot be read or the cache is lent out already, and the caller then
// reads the database itself.
using FactsGuard = BorrowCell<ReviewCache>::ReadGuard;
std::optional<FactsGuard> fresh_review_facts(const AppState& state);
// The same, but a database that another program holds locked is the error: a caller that read
// it again itself would only wait out the busy timeout a second time.
[[nodiscard]] std::expected<std::optional<FactsGuard>, StoreError> fresh_review_facts_unless_busy(
    const AppState& state);

// Runs a write of one key's flag, suspension or deferral, after which the cached facts read that
// key's marks again instead of the deck's. The write's own result is returned.
[[nodiscard]] std::expected<void, StoreError> write_card_states_in_state(
    const AppState& state, std::string_view datum_key,
    const std::function<std::expected<void, StoreError>(ReviewStore&)>& write);

// set_manual_reversal, after which the cached facts read that card's items again instead of
// the deck's.
[[nodiscard]] std::expected<void, StoreError> set_reversal_in_state(const AppState& state,
                                                                    std::string_view card_key,
                                                                    bool on);

// Builds the state's facts now, so that the first refresh finds them; a failure leaves the cache
// empty, for the next use to try again.
void prime_review_facts(const AppState& state);

}  // namespace velmor
