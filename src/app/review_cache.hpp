// What the application state derives from its cards and its review database, kept between
// operations: the study items, the deck's schedules in one flat store, and the ready list's facts
// and lower-case texts per item. It is a cache: before each use it is checked against the cards,
// the rows the state's own connection has changed and the commits of other connections, and
// built again when any of them moved, so that every answer equals a fresh read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/borrow_cell.hpp"
#include "app/schedule_store.hpp"
#include "cardlist/ready_list_item_facts.hpp"
#include "engine/deck_format.hpp"
#include "store/store.hpp"
#include "store/error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

struct AppState;

// The facts of one deck at one write mark of its database.
struct ReviewFacts {
  ReviewFacts(std::vector<DeckCard> cards_in, std::vector<StudyItem> items_in);
  ReviewFacts(const ReviewFacts&) = delete;
  ReviewFacts& operator=(const ReviewFacts&) = delete;

  std::vector<DeckCard> cards;  // as they were when the facts were read
  StoreWriteMark mark;
  std::vector<StudyItem> items;
  ScheduleStore schedules;  // views the keys of `items`
  std::vector<ItemFacts> facts;
  TextColumn lower_prompts;
  TextColumn lower_responses;

  // The table for a list sorted by `sort`: a text sort brings the ranks of its texts, worked
  // out on its first use and kept with the facts.
  ReadyItemTable table(std::optional<ReadyCardSort> sort = std::nullopt) const;

 private:
  // Filled while the facts are lent for reading: one thread, and nothing reads the ranks
  // before they are whole.
  mutable std::vector<std::uint32_t> prompt_ranks_;
  mutable std::vector<std::uint32_t> response_ranks_;
};

class ReviewCache {
 public:
  const ReviewFacts* facts() const { return facts_.get(); }
  ReviewFacts* facts() { return facts_.get(); }
  void replace(std::unique_ptr<ReviewFacts> facts) { facts_ = std::move(facts); }
  void clear() { facts_.reset(); }

 private:
  // Behind a pointer: the schedule index views the items' keys, which must not move.
  std::unique_ptr<ReviewFacts> facts_;
};

// Reads the facts of these cards from the store; the store error of the first read that fails.
[[nodiscard]] std::expected<std::unique_ptr<ReviewFacts>, StoreError> read_review_facts(
    ReviewStore& store, std::vector<DeckCard> cards);

// The state's facts when they are fresh (built again first when they are stale), lent for
// reading; none when they cannot be read or the cache is lent out already, and the caller then
// reads the database itself.
using FactsGuard = BorrowCell<ReviewCache>::ReadGuard;
std::optional<FactsGuard> fresh_review_facts(const AppState& state);

// Runs a write of one key's flag, suspension or deferral, after which the cached facts read that
// key's marks again instead of the deck's. The write's own result is returned.
[[nodiscard]] std::expected<void, StoreError> write_card_states_in_state(
    const AppState& state, std::string_view datum_key,
    const std::function<std::expected<void, StoreError>(ReviewStore&)>& write);

// Builds the state's facts now, so that the first refresh finds them; a failure leaves the cache
// empty, for the next use to try again.
void prime_review_facts(const AppState& state);

}  // namespace velmor
