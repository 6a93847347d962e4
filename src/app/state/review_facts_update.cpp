// The cached facts brought up to a change of a few cards, or of one card's reversal, in place:
// the items of the changed cards are built again and what the store holds for their keys is read
// key by key, while every other item keeps its facts. Reading a large deck's facts whole takes
// far longer than the change itself.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/state/review_cache.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

// More changed cards than this are read whole: each costs a few queries of its own.
constexpr std::size_t kMostCardsFollowed = 64;

// What the store holds for the key of one new item.
struct StoredSide {
  std::optional<CardSchedule> schedule;
  CardStateMarks marks;
};

std::expected<std::vector<StudyItem>, StoreError> items_of_cards(ReviewStore& store,
                                                                 std::span<const DeckCard> cards,
                                                                 std::size_t first_index) {
  DatumKeySet reversed;
  for (const DeckCard& card : cards) {
    DatumKey key = datum_key_of(card);
    VELMOR_ASSIGN_OR_RETURN(const bool has, has_reversal(store, key));
    if (has) {
      reversed.insert(std::move(key));
    }
  }
  std::vector<StudyItem> items = build_study_items(cards, reversed);
  for (StudyItem& item : items) {
    item.card_index += first_index;
  }
  return items;
}

std::expected<std::vector<StoredSide>, StoreError> stored_sides(ReviewStore& store,
                                                                std::span<const StudyItem> items) {
  std::vector<StoredSide> sides;
  sides.reserve(items.size());
  for (const StudyItem& item : items) {
    StoredSide& side = sides.emplace_back();
    VELMOR_ASSIGN_OR_RETURN(side.schedule, schedule_for_key(store, item.datum_key));
    VELMOR_ASSIGN_OR_RETURN(side.marks, card_state_marks(store, item.datum_key));
  }
  return sides;
}

// Whether every new key is new to the items that stay: otherwise two items would share it, and
// the facts marked by key would differ from those marked by item.
bool keys_stay_unique(const ScheduleStore& schedules, std::size_t first, std::size_t count,
                      std::span<const StudyItem> new_items) {
  DatumKeySet seen;
  for (const StudyItem& item : new_items) {
    if (!seen.insert(item.datum_key).second) {
      return false;
    }
    const std::optional<std::size_t> place = schedules.key_place(item.datum_key);
    if (!place) {
      continue;
    }
    bool leaving = false;
    for (std::size_t i = first; i < first + count && !leaving; ++i) {
      leaving = schedules.place_of_item(i) == *place;
    }
    if (!leaving) {
      return false;
    }
  }
  return true;
}

ItemFacts facts_of_new_item(const StudyItem& item, const StoredSide& side) {
  ItemFacts facts;
  facts.suspended = side.marks.suspended;
  facts.flagged = side.marks.flagged;
  facts.deferred_until = side.marks.deferred_until.value_or(kNotDeferred);
  facts.non_reversible = item.non_reversible;
  return facts;
}

// The normalised sides of the items, for the duplicate marks to be worked out again.
void add_side_forms(std::span<const StudyItem> items, DatumField field,
                    std::vector<std::string>& forms) {
  for (const StudyItem& item : items) {
    forms.push_back(normalized_card_side_text(item, field));
  }
}

bool every_item(const StudyItem&) {
  return true;
}

// The cards among those whose normalised response is one of `forms` that bulk reversal would
// reverse: without a reverse item or a non-reversible mark, and with a response no other card
// has.
std::int64_t reversal_candidates_among(std::span<const StudyItem> items,
                                       std::span<const std::string> forms) {
  std::int64_t count = 0;
  mark_shared_sides(
      items, DatumField::Response, forms, [](const StudyItem& item) { return !item.reversed; },
      [&](std::size_t i, bool shared) {
        const bool has_reverse = i + 1 < items.size() && items[i + 1].reversed;
        count += !shared && !has_reverse && !items[i].non_reversible ? 1 : 0;
      });
  return count;
}

template <typename T>
void replace_run(std::vector<T>& values, std::size_t first, std::size_t count,
                 std::vector<T> with) {
  const auto begin = values.begin() + static_cast<std::ptrdiff_t>(first);
  const std::size_t common = std::min(count, with.size());
  std::move(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common), begin);
  const auto rest = begin + static_cast<std::ptrdiff_t>(common);
  if (count > common) {
    values.erase(rest, begin + static_cast<std::ptrdiff_t>(count));
  } else {
    values.insert(rest, std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(common)),
                  std::make_move_iterator(with.end()));
  }
}

// The first item of the card at `card_index` or after it.
std::size_t first_item_of_card(std::span<const StudyItem> items, std::size_t card_index) {
  const auto found = std::ranges::lower_bound(items, card_index, {}, &StudyItem::card_index);
  return static_cast<std::size_t>(found - items.begin());
}

}  // namespace

bool ReviewFacts::replace_cards(ReviewStore& store, std::size_t first, std::size_t removed,
                                std::span<const DeckCard> cards) {
  if (schedules.has_shared_keys() || first + removed > card_heads_.size()) {
    return false;
  }
  const std::size_t item_first = first_item_of_card(items, first);
  const std::size_t item_count = first_item_of_card(items, first + removed) - item_first;
  auto new_items = items_of_cards(store, cards, first);
  if (!new_items || !keys_stay_unique(schedules, item_first, item_count, *new_items)) {
    return false;
  }
  const auto sides = stored_sides(store, *new_items);
  if (!sides) {
    return false;
  }
  const std::span<const StudyItem> old_items(items.data() + item_first, item_count);
  std::vector<std::string> prompt_forms;
  std::vector<std::string> response_forms;
  add_side_forms(old_items, DatumField::Prompt, prompt_forms);
  add_side_forms(old_items, DatumField::Response, response_forms);
  add_side_forms(*new_items, DatumField::Prompt, prompt_forms);
  add_side_forms(*new_items, DatumField::Response, response_forms);
  // The count of bulk reversal candidates moves only among the cards that share a response with
  // a changed one, so it is counted there before and after.
  const bool candidates_counted = bulk_reversal_candidates.has_value();
  const std::int64_t candidates_before =
      candidates_counted ? reversal_candidates_among(items, response_forms) : 0;

  std::vector<ItemFacts> new_facts;
  new_facts.reserve(new_items->size());
  for (std::size_t i = 0; i < new_items->size(); ++i) {
    new_facts.push_back(facts_of_new_item((*new_items)[i], (*sides)[i]));
  }
  schedules.replace_items(item_first, item_count, *new_items);
  for (std::size_t i = 0; i < new_items->size(); ++i) {
    schedules.set_schedule((*new_items)[i].datum_key, (*sides)[i].schedule);
  }
  lower_prompts.replace(item_first, item_count, lower_case_sides(*new_items, DatumField::Prompt));
  lower_responses.replace(item_first, item_count,
                          lower_case_sides(*new_items, DatumField::Response));
  const std::size_t new_item_count = new_items->size();
  replace_run(items, item_first, item_count, std::move(*new_items));
  replace_run(facts, item_first, item_count, std::move(new_facts));
  // The cards after the run move by the difference in cards.
  for (std::size_t i = item_first + new_item_count; i < items.size(); ++i) {
    items[i].card_index = items[i].card_index - removed + cards.size();
  }
  // The schedules may have moved as places were added: every item's pointer is set again.
  for (std::size_t i = 0; i < items.size(); ++i) {
    facts[i].schedule = schedules.schedule_of_item(i);
  }
  mark_shared_sides(items, DatumField::Prompt, prompt_forms, every_item,
                    [this](std::size_t i, bool shared) { facts[i].duplicate_prompt = shared; });
  mark_shared_sides(items, DatumField::Response, response_forms, every_item,
                    [this](std::size_t i, bool shared) { facts[i].duplicate_response = shared; });
  if (candidates_counted) {
    *bulk_reversal_candidates = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(*bulk_reversal_candidates) +
        reversal_candidates_among(items, response_forms) - candidates_before);
  }

  std::size_t text_begin = 0;
  for (std::size_t i = 0; i < first; ++i) {
    text_begin += card_heads_[i].prompt_size + card_heads_[i].response_size;
  }
  std::size_t text_end = text_begin;
  for (std::size_t i = first; i < first + removed; ++i) {
    text_end += card_heads_[i].prompt_size + card_heads_[i].response_size;
  }
  std::vector<CardHead> heads;
  std::string texts;
  for (const DeckCard& card : cards) {
    heads.push_back({card.id.value_or(0), card.prompt.size(), card.response.size(),
                     card.id.has_value(), card.non_reversible});
    texts += card.prompt;
    texts += card.response;
  }
  card_texts_.replace(text_begin, text_end - text_begin, texts);
  replace_run(card_heads_, first, removed, std::move(heads));

  // Worked out again on their next use.
  prompt_ranks_.clear();
  response_ranks_.clear();
  return true;
}

bool ReviewCache::follow_cards(ReviewStore& store, std::span<const DeckCard> cards,
                               const StoreWriteMark& mark) {
  ReviewFacts* current = facts();
  if (current == nullptr || current->mark != mark) {
    return false;
  }
  const ReviewFacts::CardChange change = current->changed_cards(cards);
  if (change.removed > kMostCardsFollowed || change.added > kMostCardsFollowed ||
      !current->replace_cards(store, change.first, change.removed,
                              cards.subspan(change.first, change.added))) {
    return false;
  }
  cards_matched_ = false;
  return true;
}

bool ReviewCache::follow_reversal(ReviewStore& store, std::span<const DeckCard> cards,
                                  std::string_view card_key, const StoreWriteMark& mark) {
  ReviewFacts* current = facts();
  if (current == nullptr) {
    return false;
  }
  if (const std::optional<std::size_t> place = current->schedules.key_place(card_key)) {
    const auto item = std::ranges::find_if(
        current->items, [&](const StudyItem& each) { return each.datum_key == card_key; });
    if (item == current->items.end() || item->reversed || item->card_index >= cards.size() ||
        current->schedules.items_at(*place) != 1 ||
        !current->replace_cards(store, item->card_index, 1, cards.subspan(item->card_index, 1))) {
      return false;
    }
  }
  current->mark = mark;
  return true;
}

}  // namespace velmor
