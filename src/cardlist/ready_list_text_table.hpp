// A flat hash table from borrowed texts to small values, for the ready list's per-call lookups
// over a whole deck. The probe array holds only a hash tag and an entry number per slot, so it
// stays small enough for the processor cache; an entry's text is compared only when its tag
// matches. The texts must outlive the table.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ranges>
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
  Value& operator[](std::string_view key) { return insert(key, hash_of(key)); }

  // add(element, value) for each element of the range in order, value being that of
  // key_of(element) as operator[] gives it; key_of is called once for each element, in order.
  // A whole list at once runs far faster than one key after another: the home slots of later
  // keys are fetched from memory while earlier ones are added, and each element is read while
  // it is still in cache.
  template <typename Range, typename KeyOf, typename Add>
  void add_each(const Range& range, KeyOf key_of, Add add) {
    using Element = std::ranges::range_value_t<Range>;
    struct Pending {
      const Element* element = nullptr;
      std::string_view key;
      std::size_t hash = 0;
    };
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kRing = 2 * kAhead;
    std::array<Pending, kRing> pending{};
    std::size_t started = 0;
    std::size_t done = 0;
    const auto finish = [&] {
      const Pending& next = pending[done++ % kRing];
      add(*next.element, insert(next.key, next.hash));
    };
    for (const Element& element : range) {
      Pending& next = pending[started++ % kRing];
      next.element = &element;
      next.key = key_of(element);
      next.hash = hash_of(next.key);
      prefetch_slot(next.hash);
      if (started - done > kAhead) {
        finish();
      }
    }
    while (done < started) {
      finish();
    }
  }

  // operator[] with the key's hash_of already known.
  Value& insert(std::string_view key, std::size_t hash) {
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

  // Eight bytes at a time, inline: the library's string hash is an out-of-line call that cost
  // more than the table's own work on the short keys of a deck. The closing mix spreads every
  // byte over both the slot bits (low) and the tag bits (high).
  static std::size_t hash_of(std::string_view key) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = static_cast<std::uint64_t>(key.size()) * kOdd;
    const auto step = [&hash](std::uint64_t word) { hash = (std::rotl(hash, 29) ^ word) * kOdd; };
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, key.data() + i, 8);
      step(word);
    }
    if (i < key.size()) {
      std::uint64_t word = 0;
      for (std::size_t shift = 0; i < key.size(); ++i, shift += 8) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << shift;
      }
      step(word);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return static_cast<std::size_t>(hash);
  }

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
