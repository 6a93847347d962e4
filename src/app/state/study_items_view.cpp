/*
 * Takes an operation's study items from the state's cached review facts when those are fresh, and
 * otherwise builds them from the cards and the stored reversal keys. The view holds either the
 * cache guard or the built list, and items() lends a span from whichever it is, so the span must
 * not outlive the view.
 */
#include "app/state/study_items_view.hpp"

#include <utility>

#include "app/state/app_state.hpp"

namespace velmor {

std::expected<StudyItemsView, std::string> StudyItemsView::load(const AppState& state) {
  StudyItemsView view;
  auto cached = fresh_review_facts_unless_busy(state);
  if (!cached) {
    return std::unexpected(store_error_text(cached.error()));
  }
  // The read can succeed and still bring no fresh facts; only then is the list built.
  if (*cached) {
    view.cached_.emplace(std::move(**cached));
    return view;
  }
  auto reversals = load_reversal_keys(state);
  if (!reversals) {
    return std::unexpected(std::move(reversals.error()));
  }
  view.built_ = build_study_items(state.cards, *reversals);
  return view;
}

StudyItemsView StudyItemsView::load_or_cards(const AppState& state) {
  if (auto view = load(state)) {
    return std::move(*view);
  }
  StudyItemsView view;
  view.built_ = build_study_items(state.cards, DatumKeySet{});
  view.with_reversals_ = false;
  return view;
}

std::span<const StudyItem> StudyItemsView::items() const {
  if (const ReviewFacts* cached = facts()) {
    return cached->items;
  }
  return built_;
}

}  // namespace velmor
