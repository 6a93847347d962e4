#include "app/state/schedule_store.hpp"

#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/expected.hpp"
#include "store/store.hpp"

namespace velmor {

ScheduleStore::ScheduleStore(std::span<const StudyItem> items) : index_(items.size()) {
  if (items.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many study items for the schedule store");
  }
  item_places_.reserve(items.size());
  index_.add_each(
      items, [](const StudyItem& item) -> std::string_view { return item.datum_key; },
      [this](const StudyItem&, std::uint32_t& place) {
        if (place == 0) {
          place = static_cast<std::uint32_t>(schedules_.size() + 1);
          schedules_.emplace_back();
        }
        item_places_.push_back(place - 1);
      });
  present_.assign(schedules_.size(), false);
}

std::optional<std::size_t> ScheduleStore::key_place(std::string_view datum_key) const {
  const std::uint32_t* place = index_.find(datum_key);
  if (place == nullptr) {
    return std::nullopt;
  }
  return *place - 1;
}

const CardSchedule* ScheduleStore::find(std::string_view datum_key) const {
  const std::optional<std::size_t> place = key_place(datum_key);
  return place ? schedule_at(*place) : nullptr;
}

std::expected<void, StoreError> ScheduleStore::load(ReviewStore& store) {
  present_.assign(schedules_.size(), false);
  std::size_t found = 0;
  return for_each_stored_schedule(
      store, [&](std::string_view key) { return (found = key_place(key).value_or(npos)) != npos; },
      [&](CardSchedule schedule) {
        schedules_[found] = std::move(schedule);
        present_[found] = true;
      });
}

std::expected<void, StoreError> ScheduleStore::reload_key(ReviewStore& store,
                                                          std::string_view datum_key) {
  const std::optional<std::size_t> place = key_place(datum_key);
  if (!place) {
    return {};
  }
  VELMOR_ASSIGN_OR_RETURN(std::optional<CardSchedule> schedule, schedule_for_key(store, datum_key));
  present_[*place] = schedule.has_value();
  if (schedule) {
    schedules_[*place] = std::move(*schedule);
  }
  return {};
}

}  // namespace velmor
