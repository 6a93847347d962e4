// The stored schedules of a deck's study items in one flat array, with an open-addressed index
// from each distinct datum key to its place. Loaded in one pass over the schedule table; one key
// can be read again after a write to it, and a run of items can be replaced after a change of a
// few cards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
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
  // Places for the distinct keys of the items, none with a schedule yet. The store keeps its own
  // copy of the keys, so the items may change afterwards.
  explicit ScheduleStore(std::span<const StudyItem> items);

  // Reads every stored schedule of the items' keys, in one pass.
  [[nodiscard]] std::expected<void, StoreError> load(ReviewStore& store);
  // Reads the one key again (after a write to it); a key of no item is not kept.
  [[nodiscard]] std::expected<void, StoreError> reload_key(ReviewStore& store,
                                                           std::string_view datum_key);

  // Items [first, first + count) give way to `items`: the places of keys no item has any more
  // are given up, and a key new to the store gets a place without a schedule, for the caller
  // to read. Pointers from schedule_at may then be stale.
  void replace_items(std::size_t first, std::size_t count, std::span<const StudyItem> items);
  // Sets the schedule of a key that some item has; a key of no item is not kept.
  void set_schedule(std::string_view datum_key, std::optional<CardSchedule> schedule);

  // The place of a key that some item has, or none.
  std::optional<std::size_t> key_place(std::string_view datum_key) const;
  // The place of item i's key.
  std::size_t place_of_item(std::size_t item) const { return item_places_[item]; }
  std::size_t key_count() const { return schedules_.size(); }
  // How many items have the key of that place.
  std::size_t items_at(std::size_t place) const { return place_items_[place]; }
  // Whether some key is had by more than one item.
  bool has_shared_keys() const { return shared_places_ > 0; }

  const CardSchedule* schedule_at(std::size_t place) const {
    return present_[place] ? &schedules_[place] : nullptr;
  }
  const CardSchedule* find(std::string_view datum_key) const;
  const CardSchedule* schedule_of_item(std::size_t item) const {
    return schedule_at(item_places_[item]);
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The key texts the index views, in blocks that never move.
  class KeyTexts {
   public:
    std::string_view keep(std::string_view key);

   private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_size_ = 0;
    std::size_t used_ = 0;
  };

  // The place of the key, added without a schedule when the key is new.
  std::uint32_t place_for(std::string_view datum_key);
  void count_item(std::uint32_t place);

  KeyTexts key_texts_;
  TextTable<std::uint32_t> index_;  // key -> place + 1
  std::vector<std::uint32_t> item_places_;
  std::vector<CardSchedule> schedules_;  // one per place
  std::vector<bool> present_;
  std::vector<std::uint32_t> place_items_;  // per place: the items that have its key
  std::size_t shared_places_ = 0;           // places with more than one item
};

}  // namespace velmor
