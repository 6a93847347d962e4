// A flat hash table from borrowed texts to small values, for the ready list's per-call lookups
// over a whole deck. The probe array holds only a hash tag and an entry number per slot, so it
// stays small enough for the processor cache; an entry's text is compared only when its tag
// matches. The texts must outlive the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velmor {

template <typename Value>
class TextTable {
 public:
  explicit TextTable(std::size_t expected_size) : slots_(capacity_for(expected_size)) {
    entries_.reserve(expected_size);
  }

  // The value under the key; a missing key is added with a value-initialised value.
  Value& operator[](std::string_view key) {
    const std::size_t hash = hash_of(key);
    std::size_t slot = slot_index(key, hash);
    if (slots_[slot].entry == 0) {
      if ((entries_.size() + 1) * 2 > slots_.size()) {
        grow();
        slot = slot_index(key, hash);
      }
      if (entries_.size() == std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("text table full");
      }
      entries_.push_back({key, hash, Value{}});
      slots_[slot] = {tag_of(hash), static_cast<std::uint32_t>(entries_.size())};
    }
    return entries_[slots_[slot].entry - 1].value;
  }

  struct Entry {
    std::string_view key;
    std::size_t hash = 0;
    Value value{};
  };

  static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // The value under the key, or nullptr.
  const Value* find(std::string_view key) const { return find(key, hash_of(key)); }

  // The same with the key's hash_of already known.
  const Value* find(std::string_view key, std::size_t hash) const {
    const Slot& slot = slots_[slot_index(key, hash)];
    return slot.entry == 0 ? nullptr : &entries_[slot.entry - 1].value;
  }

  // Stages of a batch of lookups, each some keys ahead of the next so that the memory they read
  // is on its way while earlier keys are answered: first the hash's home slot, then the entry
  // that slot names, then whatever the caller reads of the home entry (its key text, its value).
  void prefetch_slot(std::size_t hash) const { __builtin_prefetch(&slots_[hash & mask()]); }

  void prefetch_entry(std::size_t hash) const {
    const Slot& slot = slots_[hash & mask()];
    if (slot.entry != 0) {
      __builtin_prefetch(&entries_[slot.entry - 1]);
    }
  }

  // The entry in the hash's home slot, which need not hold the key; nullptr for a free slot.
  const Entry* home_entry(std::size_t hash) const {
    const Slot& slot = slots_[hash & mask()];
    return slot.entry == 0 ? nullptr : &entries_[slot.entry - 1];
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;  // position in entries_ plus one; 0 is a free slot
  };

  std::size_t mask() const { return slots_.size() - 1; }

  // The slot position comes from the low bits, the tag from the high ones.
  static std::uint32_t tag_of(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
  }

  // A power of two at least twice the size, so probes stay short and the index is a mask.
  static std::size_t capacity_for(std::size_t size) {
    std::size_t capacity = 16;
    while (capacity < size * 2) {
      capacity *= 2;
    }
    return capacity;
  }

  // Linear probing: the slot holding the key, or the free slot where it belongs.
  std::size_t slot_index(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == 0 || (slot.tag == tag && entries_[slot.entry - 1].key == key)) {
        return i;
      }
    }
  }

  void grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t position = 0; position < entries_.size(); ++position) {
      std::size_t i = entries_[position].hash & mask;
      while (slots_[i].entry != 0) {
        i = (i + 1) & mask;
      }
      slots_[i] = {tag_of(entries_[position].hash), static_cast<std::uint32_t>(position + 1)};
    }
  }

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
};

}  // namespace velmor
