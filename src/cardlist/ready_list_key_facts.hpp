// What the ready list reads of one datum key: its stored schedule and its marks. A list rebuild
// gathers them once into one flat table, so that a deck of many items costs one probe per item
// instead of one hash-set lookup per set and test.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cardlist/ready_list_text_table.hpp"
#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor {

struct KeyFacts {
  const CardSchedule* schedule = nullptr;
  bool suspended = false;
  bool flagged = false;
  bool deferred = false;
  bool non_reversible = false;
  bool duplicate_prompt = false;
  bool duplicate_response = false;
};

// The sets and map the facts come from; a source left null is not read and its facts stay
// false (or without a schedule).
struct KeyFactSources {
  const CardScheduleMap* schedules = nullptr;
  const DatumKeySet* suspended_keys = nullptr;
  const DatumKeySet* flagged_keys = nullptr;
  const DatumKeySet* deferred_keys = nullptr;
  const DatumKeySet* non_reversible_keys = nullptr;
  const DatumKeySet* duplicate_prompt_keys = nullptr;
  const DatumKeySet* duplicate_response_keys = nullptr;
};

// The facts of one key looked up in the sources themselves: for a single item.
KeyFacts key_facts(const std::string& key, const KeyFactSources& sources);

// The facts of every key of the sources; the sources must outlive the index.
class KeyFactsIndex {
 public:
  explicit KeyFactsIndex(const KeyFactSources& sources);

  KeyFacts facts_of(std::string_view key) const;

  // visit(i, facts) for each i below count in order, key_of(i) giving the i-th key. A whole
  // list at once runs far faster than facts_of one key after another: each lookup waits on
  // several reads from memory, and here those of later keys are started while earlier keys are
  // answered.
  template <typename KeyOf, typename Visit>
  void for_each_facts(std::size_t count, KeyOf key_of, Visit visit) const;

 private:
  void mark(const DatumKeySet* keys, bool KeyFacts::*member);

  bool empty_ = true;
  TextTable<KeyFacts> table_;
};

template <typename KeyOf, typename Visit>
void KeyFactsIndex::for_each_facts(std::size_t count, KeyOf key_of, Visit visit) const {
  if (empty_) {
    for (std::size_t i = 0; i < count; ++i) {
      visit(i, KeyFacts{});
    }
    return;
  }
  // How many keys ahead each stage runs; the hashes of the keys in flight wait in a ring.
  constexpr std::size_t kStage = 8;
  constexpr std::size_t kRing = 4 * kStage;
  std::array<std::size_t, kRing> hashes{};
  const auto start = [&](std::size_t i) {
    const std::size_t hash = TextTable<KeyFacts>::hash_of(key_of(i));
    hashes[i % kRing] = hash;
    table_.prefetch_slot(hash);
  };
  const auto fetch_entry = [&](std::size_t i) { table_.prefetch_entry(hashes[i % kRing]); };
  const auto fetch_targets = [&](std::size_t i) {
    if (const auto* entry = table_.home_entry(hashes[i % kRing])) {
      __builtin_prefetch(entry->key.data());
      if (entry->value.schedule != nullptr) {
        __builtin_prefetch(&entry->value.schedule->due_at_unix_seconds);
      }
    }
  };
  for (std::size_t i = 0; i < count + 3 * kStage; ++i) {
    if (i < count) {
      start(i);
    }
    if (i >= kStage && i - kStage < count) {
      fetch_entry(i - kStage);
    }
    if (i >= 2 * kStage && i - 2 * kStage < count) {
      fetch_targets(i - 2 * kStage);
    }
    if (i >= 3 * kStage) {
      const std::size_t done = i - 3 * kStage;
      const KeyFacts* facts = table_.find(key_of(done), hashes[done % kRing]);
      visit(done, facts == nullptr ? KeyFacts{} : *facts);
    }
  }
}

}  // namespace velmor
