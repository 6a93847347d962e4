#include "app/cards/card_edits.hpp"

#include <functional>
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

// What the ready list reads of the review database for one card list other than the state's
// own, or when the cached facts cannot be had.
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

std::vector<DatumKey> keys_of_rows(std::span<const StudyItem> items, const ReadyRows& rows) {
  std::vector<DatumKey> keys;
  keys.reserve(rows.size());
  for (const std::size_t row : rows) {
    if (row < items.size()) {
      keys.push_back(items[row].datum_key);
    }
  }
  return keys;
}

std::vector<DatumKey> row_keys(const AppState& state, std::span<const DeckCard> cards,
                               const RowFacts& facts) {
  const std::vector<StudyItem> items = build_study_items(cards, facts.reversal_keys);
  return keys_of_rows(
      items, build_sorted_ready_rows(items, state.ready_card_filter, state.ready_text_filter,
                                     state.ready_card_sort, state.ready_card_sort_direction,
                                     facts.context));
}

// The keys of the rows the list shows for the state's own cards, from the cached facts; none
// when they cannot be had.
std::optional<std::vector<DatumKey>> cached_row_keys(const AppState& state) {
  const auto cache = fresh_review_facts(state);
  if (!cache) {
    return std::nullopt;
  }
  const ReadyRows rows =
      (*cache)->ready_rows(state.ready_card_filter, state.ready_text_filter, state.ready_card_sort,
                           state.ready_card_sort_direction, now_or_zero());
  return keys_of_rows((*cache)->facts()->items, rows);
}

// The keys of the rows the list shows now, as the last rebuild left them.
std::vector<DatumKey> shown_row_keys(const AppState& state) {
  const StudyItemsView view = StudyItemsView::load_or_cards(state);
  return keys_of_rows(view.items(), *state.visible_rows.read());
}

// The smallest id that neither the deck nor the review database uses. The ids the deck leaves
// free are first looked up one by one, which nearly always finds it at once; reading every
// stored id takes tens of milliseconds on a long history.
std::expected<std::uint64_t, std::string> new_card_id(const AppState& state) {
  constexpr std::size_t kIdsLookedUp = 16;
  const auto failed = [&](const StoreError& error) {
    return std::unexpected(msg_review_queue_failed(state.language, store_error_text(error)));
  };
  std::vector<std::uint64_t> deck_ids;
  deck_ids.reserve(state.cards.size());
  for (const DeckCard& card : state.cards) {
    if (card.id) {
      deck_ids.push_back(*card.id);
    }
  }
  const auto probed = probe_free_card_id(state.review_store, deck_ids, kIdsLookedUp);
  if (!probed) {
    return failed(probed.error());
  }
  if (*probed) {
    return **probed;
  }
  const auto stored_ids = stored_card_ids(state.review_store);
  if (!stored_ids) {
    return failed(stored_ids.error());
  }
  return smallest_free_card_id(*stored_ids, deck_ids);
}

// The texts the deck file will give back, so that the list, the duplicate marks and the cached
// facts agree with the file after it is opened again.
void keep_texts_as_read(DeckCard& card) {
  card.prompt = card_text_as_read(card.prompt);
  card.response = card_text_as_read(card.response);
}

std::expected<void, std::string> no_response_conflict(const AppState& state,
                                                      std::span<const DeckCard> cards) {
  if (auto conflict = same_response_conflict(state, cards)) {
    return std::unexpected(std::move(*conflict));
  }
  return {};
}

// Puts the edited texts, as the file will read them back, into the state's card at `position`
// (a card without an id takes the edited card's), then runs the reversal check and `write` on the
// cards so edited. The card is put back as it was when either fails.
std::expected<void, std::string> edit_in_place(
    AppState& state, std::size_t position, const DeckCard& edited,
    const std::function<std::expected<void, std::string>()>& write) {
  DeckCard before = state.cards.at(position);
  DeckCard& card = state.cards[position];
  card.prompt = edited.prompt;
  card.response = edited.response;
  keep_texts_as_read(card);
  if (!card.id) {
    card.id = edited.id;
  }
  auto written = no_response_conflict(state, state.cards);
  if (written) {
    written = write();
  }
  if (!written) {
    state.cards[position] = std::move(before);
  }
  return written;
}

std::expected<void, std::string> remove_reversal_of(AppState& state, const StudyItem& item,
                                                    std::vector<DatumKey> candidates) {
  DatumKey parent = strip_reverse_suffix(item.datum_key).value_or(item.datum_key);
  std::vector<DatumKey> preferred{parent};
  append_keys_except(preferred, std::move(candidates), parent);
  if (auto removed = set_reversal_in_state(state, parent, false); !removed) {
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
  VELMOR_ASSIGN_OR_RETURN(const std::uint64_t new_id, new_card_id(state));
  card.id = new_id;
  keep_texts_as_read(card);
  state.cards.push_back(std::move(card));
  auto added = no_response_conflict(state, state.cards);
  if (added) {
    added = write_deck_file_from_state(state, format_card_key(new_id),
                                       msg_card_added(state.language, state.cards.size()));
  }
  if (!added) {
    state.cards.pop_back();
  }
  return added;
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
  const std::size_t position = item->card_index;
  return edit_in_place(state, position, edited, [&] {
    return write_deck_file_from_state(state, datum_key_of(state.cards[position]),
                                      msg_card_saved(state.language, state.cards.size()));
  });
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
  std::optional<std::string> note;
  VELMOR_TRY(
      edit_in_place(state, item->card_index, edited, [&]() -> std::expected<void, std::string> {
        VELMOR_ASSIGN_OR_RETURN(
            note, replace_deck_file(state, state.metadata, state.deck_version, state.cards));
        return {};
      }));
  // No card came or went, so the pass's item positions and the rows stay valid.
  state.status_message = append_status_note(translated(state, "Card saved."), note);
  return {};
}

std::expected<void, std::string> remove_selected_card_from_deck(AppState& state) {
  VELMOR_TRY(refuse_during_pass(state));
  std::optional<StudyItem> item;
  std::vector<DatumKey> candidates;
  {
    // No card changes until the removal itself (and none for a reverse item's): until then the
    // facts are compared with the cards once.
    const CardsHeldUnchanged held(state);
    VELMOR_ASSIGN_OR_RETURN(item, selected_study_item(state));
    if (!item) {
      return std::unexpected(translated(state, kNoSelectedCardToRemove));
    }
    VELMOR_ASSIGN_OR_RETURN(const std::vector<DatumKey> visible,
                            visible_row_keys(state, state.cards));
    candidates = removal_selection_candidates(visible, item->datum_key);
    if (item->reversed) {
      return remove_reversal_of(state, *item, std::move(candidates));
    }
  }
  const auto position = static_cast<std::ptrdiff_t>(item->card_index);
  DeckCard removed = std::move(state.cards.at(item->card_index));
  state.cards.erase(state.cards.begin() + position);
  const std::uint64_t total = state.cards.size();
  auto written = write_deck_file_from_state(
      state, std::nullopt,
      total == 0 ? translated(state, "Removed the last card. The deck is now empty.")
                 : msg_card_removed(state.language, item->card_index + 1, total));
  if (!written) {
    state.cards.insert(state.cards.begin() + position, std::move(removed));
    return written;
  }
  // The rows of the shorter list are those the rebuild after the write has just made (the cached
  // facts follow the removal in place); the selection goes to the nearest of them.
  state.selected_key = pick_selection_key(shown_row_keys(state), candidates);
  return {};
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
  if (cards.data() == state.cards.data() && cards.size() == state.cards.size()) {
    if (auto cached = cached_row_keys(state)) {
      return std::move(*cached);
    }
  }
  VELMOR_ASSIGN_OR_RETURN(const RowFacts facts, read_row_facts(state, cards));
  return row_keys(state, cards, facts);
}

std::expected<std::optional<DatumKey>, std::string> choose_selection_key(
    const AppState& state, std::span<const DeckCard> cards, std::span<const DatumKey> preferred) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<DatumKey> visible, visible_row_keys(state, cards));
  return pick_selection_key(visible, preferred);
}

}  // namespace velmor
