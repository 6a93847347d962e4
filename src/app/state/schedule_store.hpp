// The stored schedules of a deck's study items in one flat array, with an open-addressed index
// from each distinct datum key to its place. Loaded in one pass over the schedule table; one key
// can be read again after a write to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_text_table.hpp"
#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"
#include "store/error.hpp"
#include "store/store.hpp"

namespace velmor {

class ScheduleStore {
 public:
  // Places for the distinct keys of the items, none with a schedule yet. The items must outlive
  // the store and stay unchanged: the index views their keys.
  explicit ScheduleStore(std::span<const StudyItem> items);

  // Reads every stored schedule of the items' keys, in one pass.
  [[nodiscard]] std::expected<void, StoreError> load(ReviewStore& store);
  // Reads the one key again (after a write to it); a key of no item is not kept.
  [[nodiscard]] std::expected<void, StoreError> reload_key(ReviewStore& store,
                                                           std::string_view datum_key);

  // The place of a key among the distinct keys, or none.
  std::optional<std::size_t> key_place(std::string_view datum_key) const;
  // The place of item i's key.
  std::size_t place_of_item(std::size_t item) const { return item_places_[item]; }
  std::size_t key_count() const { return schedules_.size(); }

  const CardSchedule* schedule_at(std::size_t place) const {
    return present_[place] ? &schedules_[place] : nullptr;
  }
  const CardSchedule* find(std::string_view datum_key) const;
  const CardSchedule* schedule_of_item(std::size_t item) const {
    return schedule_at(item_places_[item]);
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  TextTable<std::uint32_t> index_;  // key -> place + 1
  std::vector<std::uint32_t> item_places_;
  std::vector<CardSchedule> schedules_;  // one per place; never resized after construction
  std::vector<bool> present_;
};

}  // namespace velmor
