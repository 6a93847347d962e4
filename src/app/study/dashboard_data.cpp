/*
 * Gathers reviews, schedules and key sets from the review database and hands them to the text
 * builders, for the whole deck's dashboard or for the selected item's details. Each read may fail,
 * and the first failure ends the function with its text, so no partly filled text is returned. The
 * dashboard first reduces the items to distinct keys, since the ratings are read by key and
 * several items may share one.
 */
#include "app/study/dashboard_data.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/state/study_items_view.hpp"
#include "platform/expected.hpp"
#include "store/store.hpp"
#include "texts/card_details.hpp"
#include "texts/learning_dashboard_model.hpp"
#include "texts/learning_dashboard_text.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// An unreadable clock gives 0 instead of failing the whole text.
std::int64_t now_or_zero() {
  const auto now = now_unix_time();
  return now ? now->secs : 0;
}

// Turns a store error into its text, so that the macros can return it from functions whose error
// is a string.
template <typename T>
std::expected<T, std::string> from_store(std::expected<T, StoreError> read) {
  if (!read) {
    return std::unexpected(store_error_text(read.error()));
  }
  return std::move(*read);
}

// A card's own item has a reverse side exactly when its reverse item follows it in the list.
bool has_reverse_item(std::span<const StudyItem> items, std::size_t position) {
  // Relies on the list order. In forward A, reverse A, forward B, only the first item has a
  // reverse; B is last, and the bound check keeps the look ahead inside the list.
  return !items[position].reversed && position + 1 < items.size() && items[position + 1].reversed;
}

}  // namespace

std::expected<std::string, std::string> compose_learning_dashboard(const AppState& state) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<StudyItem> items, load_study_items(state));
  VELMOR_ASSIGN_OR_RETURN(const CardScheduleMap schedules, load_schedules_by_key(state, items));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, suspended_key_set(state, items));
  // Each distinct key once, in item order, and every item's place among them.
  std::unordered_map<std::string_view, std::uint32_t> key_places;
  // These views, like the map's keys, point into the strings of items, which must stay alive and
  // unchanged as long as they are used.
  std::vector<std::string_view> keys;
  std::vector<std::uint32_t> item_runs;
  std::vector<DashboardItemKey> dashboard_items;
  key_places.reserve(items.size());
  item_runs.reserve(items.size());
  dashboard_items.reserve(items.size());
  for (const StudyItem& item : items) {
    // The size is read before the push below, so it is the index a new key will get; a key already
    // present keeps its first place. Items with keys a, b, a give keys a, b and item_runs 0, 1, 0.
    const auto [place, added] =
        key_places.try_emplace(item.datum_key, static_cast<std::uint32_t>(keys.size()));
    if (added) {
      keys.push_back(item.datum_key);
    }
    item_runs.push_back(place->second);
    dashboard_items.push_back({item.datum_key, item.reversed});
  }
  VELMOR_ASSIGN_OR_RETURN(const KeyedReviewRatings ratings,
                          from_store(review_ratings_for_keys(state.review_store, keys)));
  // With every stored event among the keys, a pass answered one of them exactly when it answered
  // a stored event: one look per pass instead of a look at the key of every pass item.
  std::vector<StoredReviewPass> passes;
  if (ratings.outside_keys) {
    DatumKeySet key_set;
    key_set.reserve(keys.size());
    for (const std::string_view key : keys) {
      key_set.emplace(key);
    }
    VELMOR_ASSIGN_OR_RETURN(passes,
                            from_store(review_passes_for_keys(state.review_store, key_set)));
  } else {
    VELMOR_ASSIGN_OR_RETURN(passes, from_store(review_passes_with_events(state.review_store)));
  }
  const bool strict = state.settings.calibration_recall_rule == CalibrationRecallRule::Strict;
  // item_runs holds indices into keys, the list the ratings were read for, so items that share a
  // key share one run of ratings.
  const LearningDashboardModel model =
      build_learning_dashboard_model(dashboard_items, schedules, suspended, ratings.runs, item_runs,
                                     passes, now_or_zero(), strict);
  return render_learning_dashboard_text(state.language, model);
}

std::expected<std::optional<std::string>, std::string> compose_card_details(const AppState& state) {
  if (!state.selected_key) {
    return std::nullopt;
  }
  // The fallback list of load_or_cards would not do here: without reverse items, a selected
  // reverse item could not be found and has_reverse would be false for every card.
  VELMOR_ASSIGN_OR_RETURN(const StudyItemsView view, StudyItemsView::load(state));
  const std::span<const StudyItem> items = view.items();
  std::size_t position = 0;
  while (position < items.size() && items[position].datum_key != *state.selected_key) {
    ++position;
  }
  // A selected key that no item has gives no details, just as no selection does, and is not an
  // error.
  if (position == items.size()) {
    return std::nullopt;
  }
  const StudyItem& item = items[position];
  VELMOR_ASSIGN_OR_RETURN(const std::vector<ReviewEvent> events,
                          from_store(review_events_for_key(state.review_store, item.datum_key)));
  VELMOR_ASSIGN_OR_RETURN(const std::optional<CardSchedule> schedule,
                          from_store(schedule_for_key(state.review_store, item.datum_key)));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet suspended, load_suspended_keys(state));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet flagged, load_flagged_keys(state));
  VELMOR_ASSIGN_OR_RETURN(const DatumKeySet deferred, load_deferred_keys(state, now_or_zero()));
  // Suspended, flagged and deferred are looked up under the item's own key, but non-reversible
  // under its parent key.
  const CardStateFlags flags{
      .suspended = suspended.contains(item.datum_key),
      .flagged = flagged.contains(item.datum_key),
      .deferred = deferred.contains(item.datum_key),
      .non_reversible = non_reversible_key_set(state).contains(parent_datum_key(item)),
      .has_reverse = has_reverse_item(items, position),
      .reverse = item.reversed,
  };
  return card_details_text(state.language, item.datum_key, item, events, schedule, flags,
                           now_or_zero());
}

}  // namespace velmor
