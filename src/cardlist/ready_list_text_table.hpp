// A flat hash table from borrowed texts to small values, for the ready list's per-call lookups:
// one probe into one array instead of a node chase per set, so that filtering and counting a
// large deck stays within a keystroke's budget. The texts must outlive the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace velmor {

template <typename Value>
class TextTable {
 public:
  explicit TextTable(std::size_t expected_size) { resize(capacity_for(expected_size)); }

  // The value under the key; a missing key is added with a value-initialised value.
  Value& operator[](std::string_view key) {
    const std::size_t hash = hash_of(key);
    std::size_t index = slot_index(key, hash);
    if (!slots_[index].used) {
      if ((size_ + 1) * 2 > slots_.size()) {
        grow();
        index = slot_index(key, hash);
      }
      slots_[index] = Slot{hash, key, Value{}, true};
      ++size_;
    }
    return slots_[index].value;
  }

  // The value under the key, or nullptr.
  const Value* find(std::string_view key) const {
    const Slot& slot = slots_[slot_index(key, hash_of(key))];
    return slot.used ? &slot.value : nullptr;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::string_view key;
    Value value{};
    bool used = false;
  };

  static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // A power of two at least twice the size, so probes stay short and the index is a mask.
  static std::size_t capacity_for(std::size_t size) {
    std::size_t capacity = 16;
    while (capacity < size * 2) {
      capacity *= 2;
    }
    return capacity;
  }

  void resize(std::size_t capacity) {
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
  }

  // Linear probing: the slot holding the key, or the free slot where it belongs.
  std::size_t slot_index(std::string_view key, std::size_t hash) const {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && slot.key == key)) {
        return i;
      }
    }
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    resize(old.size() * 2);
    for (const Slot& slot : old) {
      if (slot.used) {
        slots_[slot_index(slot.key, slot.hash)] = slot;
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace velmor
