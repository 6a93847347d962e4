/*
 * Keeps one schedule slot per distinct datum key and maps each item position to its key's slot, so
 * items with equal keys share a schedule. Slots are appended and not removed here: a key that
 * loses its last item keeps its slot with a count of zero, and lookups treat it as absent. The
 * constructor makes the slots without schedules and load fills them from the database. After
 * replace_items, set_schedule has to supply the schedules of the new items.
 */
#include "app/state/schedule_store.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/expected.hpp"
#include "store/store.hpp"

namespace velmor {

std::string_view ScheduleStore::KeyTexts::keep(std::string_view key) {
  // A full block is left as it is and a new one begun, since growing it would move the texts that
  // earlier views point to. A key longer than kBlockBytes gets a block of its own size.
  if (blocks_.empty() || block_size_ - used_ < key.size()) {
    block_size_ = std::max(kBlockBytes, key.size());
    blocks_.push_back(std::make_unique<char[]>(block_size_));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, key.data(), key.size());
  used_ += key.size();
  return {at, key.size()};
}

ScheduleStore::ScheduleStore(std::span<const StudyItem> items) : index_(items.size()) {
  if (items.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many study items for the schedule store");
  }
  item_places_.reserve(items.size());
  index_.add_each(
      items, [this](const StudyItem& item) { return key_texts_.keep(item.datum_key); },
      [this](const StudyItem&, std::uint32_t& place) {
        // The index holds the place plus one, so zero marks a key just added: the first key gets
        // place 0 and is stored as 1.
        if (place == 0) {
          place = static_cast<std::uint32_t>(schedules_.size() + 1);
          schedules_.emplace_back();
          place_items_.push_back(0);
        }
        item_places_.push_back(place - 1);
        count_item(place - 1);
      });
  present_.assign(schedules_.size(), false);
}

void ScheduleStore::count_item(std::uint32_t place) {
  // Only the step from one item to two makes a place shared; a third item must not count it again.
  if (++place_items_[place] == 2) {
    ++shared_places_;
  }
}

std::uint32_t ScheduleStore::place_for(std::string_view datum_key) {
  if (const std::uint32_t* place = index_.find(datum_key)) {
    return *place - 1;
  }
  if (schedules_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
    throw std::length_error("too many keys for the schedule store");
  }
  const auto place = static_cast<std::uint32_t>(schedules_.size());
  index_[key_texts_.keep(datum_key)] = place + 1;
  schedules_.emplace_back();
  present_.push_back(false);
  place_items_.push_back(0);
  return place;
}

void ScheduleStore::replace_items(std::size_t first, std::size_t count,
                                  std::span<const StudyItem> items) {
  const auto begin = item_places_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  for (auto it = begin; it != end; ++it) {
    // Old items are released before new ones are counted. A key in both runs goes from 1 to 0 and
    // back to 1: it keeps its place but loses its schedule until set_schedule gives it again.
    if (--place_items_[*it] == 1) {
      --shared_places_;
    } else if (place_items_[*it] == 0) {
      present_[*it] = false;
    }
  }
  std::vector<std::uint32_t> places;
  places.reserve(items.size());
  for (const StudyItem& item : items) {
    places.push_back(place_for(item.datum_key));
    count_item(places.back());
  }
  const auto at = item_places_.erase(begin, end);
  item_places_.insert(at, places.begin(), places.end());
}

std::optional<std::size_t> ScheduleStore::key_place(std::string_view datum_key) const {
  const std::uint32_t* place = index_.find(datum_key);
  if (place == nullptr || place_items_[*place - 1] == 0) {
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
  // The key test leaves the place in `found` for the schedule callback that follows it.
  return for_each_stored_schedule(
      store, [&](std::string_view key) { return (found = key_place(key).value_or(npos)) != npos; },
      [&](CardSchedule schedule) {
        schedules_[found] = std::move(schedule);
        present_[found] = true;
      });
}

void ScheduleStore::set_schedule(std::string_view datum_key, std::optional<CardSchedule> schedule) {
  const std::optional<std::size_t> place = key_place(datum_key);
  if (!place) {
    return;
  }
  present_[*place] = schedule.has_value();
  if (schedule) {
    schedules_[*place] = std::move(*schedule);
  }
}

std::expected<void, StoreError> ScheduleStore::reload_key(ReviewStore& store,
                                                          std::string_view datum_key) {
  if (!key_place(datum_key)) {
    return {};
  }
  VELMOR_ASSIGN_OR_RETURN(std::optional<CardSchedule> schedule, schedule_for_key(store, datum_key));
  set_schedule(datum_key, std::move(schedule));
  return {};
}

}  // namespace velmor
