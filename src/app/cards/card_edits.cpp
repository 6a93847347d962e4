#include "app/cards/card_edits.hpp"

#include <utility>

#include "app/cards/card_change_rules.hpp"
#include "app/cards/card_operation_support.hpp"
#include "app/cards/deck_file_write.hpp"
#include "app/state/study_items_view.hpp"
#include "cardlist/ready_list_sort.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

constexpr std::string_view kNoSelectedCardToRemove = "There is no selected card to remove.";
constexpr std::string_view kPromptGuessRequired = "Prompt guess required before feedback.";
constexpr std::string_view kNoDatumToRecord = "No datum is available to record.";

std::int64_t now_or_zero() {
  const auto now = now_unix_time();
  return now ? now->secs : 0;
}

// What the ready list reads of the review database for one card list. A list that only lost
// cards needs nothing more, so a removal reads them once for both its row computations.
struct RowFacts {
  DatumKeySet reversal_keys;
  ReadyListContext context;
};

std::expected<RowFacts, std::string> read_row_facts(const AppState& state,
                                                    std::span<const DeckCard> cards) {
  RowFacts facts;
  VELMOR_ASSIGN_OR_RETURN(facts.reversal_keys, load_reversal_keys(state));
  const std::vector<StudyItem> items = build_study_items(cards, facts.reversal_keys);
  VELMOR_ASSIGN_OR_RETURN(facts.context.schedules, load_schedules_by_key(state, items));
  VELMOR_ASSIGN_OR_RETURN(facts.context.suspended_keys, suspended_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(facts.context.flagged_keys, flagged_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(facts.context.deferred_keys,
                          deferred_key_set(state, items, now_or_zero()));
  for (DatumKey& key : non_reversible_card_keys(cards)) {
    facts.context.non_reversible_keys.insert(std::move(key));
  }
  facts.context.now = now_or_zero();
  return facts;
}

std::vector<DatumKey> row_keys(const AppState& state, std::span<const DeckCard> cards,
                               const RowFacts& facts) {
  const std::vector<StudyItem> items = build_study_items(cards, facts.reversal_keys);
  const ReadyRows rows = build_sorted_ready_rows(items, state.ready_card_filter,
                                                 state.ready_text_filter, state.ready_card_sort,
                                                 state.ready_card_sort_direction, facts.context);
  std::vector<DatumKey> keys;
  keys.reserve(rows.size());
  for (const std::size_t row : rows) {
    if (row < items.size()) {
      keys.push_back(items[row].datum_key);
    }
  }
  return keys;
}

// The texts of the card at `position` replaced by the edited ones; a card without an id takes
// the edited card's.
std::vector<DeckCard> cards_with_edit(std::span<const DeckCard> cards, std::size_t position,
                                      const DeckCard& edited) {
  std::vector<DeckCard> changed(cards.begin(), cards.end());
  DeckCard& card = changed.at(position);
  card.prompt = edited.prompt;
  card.response = edited.response;
  if (!card.id) {
    card.id = edited.id;
  }
  return changed;
}

std::expected<void, std::string> no_response_conflict(const AppState& state,
                                                      std::span<const DeckCard> cards) {
  if (auto conflict = same_response_conflict(state, cards)) {
    return std::unexpected(std::move(*conflict));
  }
  return {};
}

std::expected<void, std::string> remove_reversal_of(AppState& state, const StudyItem& item,
                                                    std::vector<DatumKey> candidates) {
  DatumKey parent = strip_reverse_suffix(item.datum_key).value_or(item.datum_key);
  std::vector<DatumKey> preferred{parent};
  append_keys_except(preferred, std::move(candidates), parent);
  if (auto removed = set_manual_reversal(state.review_store, parent, false); !removed) {
    return std::unexpected(store_error_text(removed.error()));
  }
  state.status_message = translated(state, kReverseCardRemoved);
  // The reversal is gone whatever follows, so the operation has succeeded: when the rows cannot
  // be read now, the parent is selected and the rebuild settles the selection.
  auto chosen = choose_selection_key(state, state.cards, preferred);
  state.selected_key = chosen ? std::move(*chosen) : std::optional<DatumKey>(std::move(parent));
  refresh_rows_and_selection(state);
  return {};
}

}  // namespace

std::expected<std::optional<StudyItem>, std::string> selected_study_item(const AppState& state) {
  if (!state.selected_key) {
    return std::nullopt;
  }
  VELMOR_ASSIGN_OR_RETURN(const StudyItemsView view, StudyItemsView::load(state));
  for (const StudyItem& item : view.items()) {
    if (item.datum_key == *state.selected_key) {
      return item;
    }
  }
  return std::nullopt;
}

std::expected<void, std::string> add_card_to_deck(AppState& state, DeckCard card) {
  VELMOR_TRY(refuse_during_pass(state));
  const auto stored_ids = stored_card_ids(state.review_store);
  if (!stored_ids) {
    return std::unexpected(
        msg_review_queue_failed(state.language, store_error_text(stored_ids.error())));
  }
  CardIdAllocator ids(*stored_ids);
  for (const DeckCard& existing : state.cards) {
    if (existing.id) {
      ids.mark_used(*existing.id);
    }
  }
  const std::uint64_t new_id = ids.take();
  std::vector<DeckCard> cards = state.cards;
  card.id = new_id;
  cards.push_back(std::move(card));
  VELMOR_TRY(no_response_conflict(state, cards));
  const std::uint64_t total = cards.size();
  return write_deck_file(state, std::move(cards), format_card_key(new_id),
                         msg_card_added(state.language, total));
}

std::expected<void, std::string> save_selected_card_edit(AppState& state, const DeckCard& edited) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const std::optional<StudyItem> item, selected_study_item(state));
  if (!item) {
    return std::unexpected(translated(state, kNoSelectedCardToEdit));
  }
  if (item->reversed) {
    return std::unexpected(translated(state, kReverseCardsNotEditable));
  }
  std::vector<DeckCard> cards = cards_with_edit(state.cards, item->card_index, edited);
  VELMOR_TRY(no_response_conflict(state, cards));
  const std::uint64_t total = cards.size();
  DatumKey key = datum_key_of(cards[item->card_index]);
  return write_deck_file(state, std::move(cards), std::move(key),
                         msg_card_saved(state.language, total));
}

std::expected<void, std::string> save_edited_card(AppState& state, const DeckCard& edited) {
  if (!state.session || state.session->phase == kPromptShownPhase) {
    return std::unexpected(translated(state, kPromptGuessRequired));
  }
  const std::optional<StudyItem> item = current_session_item(state);
  if (!item) {
    return std::unexpected(translated(state, kNoDatumToRecord));
  }
  if (item->reversed) {
    return std::unexpected(translated(state, kReverseCardsNotEditable));
  }
  std::vector<DeckCard> cards = cards_with_edit(state.cards, item->card_index, edited);
  VELMOR_TRY(no_response_conflict(state, cards));
  VELMOR_ASSIGN_OR_RETURN(const std::optional<std::string> note,
                          replace_deck_file(state, state.metadata, state.deck_version, cards));
  // No card came or went, so the pass's item positions and the rows stay valid.
  state.cards = std::move(cards);
  state.status_message = append_status_note(translated(state, "Card saved."), note);
  return {};
}

std::expected<void, std::string> remove_selected_card_from_deck(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  VELMOR_ASSIGN_OR_RETURN(const std::optional<StudyItem> item, selected_study_item(state));
  if (!item) {
    return std::unexpected(translated(state, kNoSelectedCardToRemove));
  }
  VELMOR_ASSIGN_OR_RETURN(const RowFacts facts, read_row_facts(state, state.cards));
  std::vector<DatumKey> candidates =
      removal_selection_candidates(row_keys(state, state.cards, facts), item->datum_key);
  if (item->reversed) {
    return remove_reversal_of(state, *item, std::move(candidates));
  }
  std::vector<DeckCard> cards = state.cards;
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(item->card_index));
  if (cards.empty()) {
    return write_deck_file(state, std::move(cards), std::nullopt,
                           translated(state, "Removed the last card. The deck is now empty."));
  }
  // The shorter list only lost a card, so the facts read for the whole list still hold.
  std::optional<DatumKey> chosen = pick_selection_key(row_keys(state, cards, facts), candidates);
  const std::uint64_t total = cards.size();
  return write_deck_file(state, std::move(cards), std::move(chosen),
                         msg_card_removed(state.language, item->card_index + 1, total));
}

std::optional<std::string> same_response_conflict(const AppState& state,
                                                  std::span<const DeckCard> cards) {
  const auto reversal_keys = load_reversal_keys(state);
  if (!reversal_keys) {
    return reversal_keys.error();
  }
  if (first_reversal_conflict(cards, *reversal_keys)) {
    return translated(state, kSameResponseConflict);
  }
  return std::nullopt;
}

std::expected<std::vector<DatumKey>, std::string> visible_row_keys(
    const AppState& state, std::span<const DeckCard> cards) {
  VELMOR_ASSIGN_OR_RETURN(const RowFacts facts, read_row_facts(state, cards));
  return row_keys(state, cards, facts);
}

std::expected<std::optional<DatumKey>, std::string> choose_selection_key(
    const AppState& state, std::span<const DeckCard> cards, std::span<const DatumKey> preferred) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<DatumKey> visible, visible_row_keys(state, cards));
  return pick_selection_key(visible, preferred);
}

}  // namespace velmor
