// What the ready list reads of one datum key: its stored schedule and its marks. A list rebuild
// gathers them once into one flat table, so that a deck of many items costs one probe per item
// instead of one hash-set lookup per set and test.
#pragma once

#include <string>
#include <string_view>

#include "cardlist/ready_list_text_table.hpp"
#include "engine/scheduler.hpp"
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

 private:
  void mark(const DatumKeySet* keys, bool KeyFacts::*member);

  bool empty_ = true;
  TextTable<KeyFacts> table_;
};

}  // namespace velmor
