/*
 * Merges a key's schedule and marks from separate containers into one KeyFacts, in two ways.
 * key_facts probes the sources for a single key, while KeyFactsIndex walks every source once and
 * fills one table that facts_of then reads. Either way a key found in no source gets default
 * facts.
 */
#include "cardlist/ready_list_key_facts.hpp"

#include <cstddef>

namespace velmor {
namespace {

bool contains(const DatumKeySet* keys, const std::string& key) {
  // Most decks have no suspended, deferred or flagged card: an empty set answers unhashed.
  return keys != nullptr && !keys->empty() && keys->contains(key);
}

template <typename Container>
std::size_t size_of(const Container* container) {
  return container == nullptr ? 0 : container->size();
}

std::size_t total_size(const KeyFactSources& sources) {
  return size_of(sources.schedules) + size_of(sources.suspended_keys) +
         size_of(sources.flagged_keys) + size_of(sources.deferred_keys) +
         size_of(sources.non_reversible_keys) + size_of(sources.duplicate_prompt_keys) +
         size_of(sources.duplicate_response_keys);
}

}  // namespace

KeyFacts key_facts(const std::string& key, const KeyFactSources& sources) {
  KeyFacts facts;
  if (sources.schedules != nullptr) {
    const auto found = sources.schedules->find(key);
    // The pointer leads into the caller's map, so the facts are good only while that map entry
    // lives.
    facts.schedule = found == sources.schedules->end() ? nullptr : &found->second;
  }
  facts.suspended = contains(sources.suspended_keys, key);
  facts.flagged = contains(sources.flagged_keys, key);
  facts.deferred = contains(sources.deferred_keys, key);
  facts.non_reversible = contains(sources.non_reversible_keys, key);
  facts.duplicate_prompt = contains(sources.duplicate_prompt_keys, key);
  facts.duplicate_response = contains(sources.duplicate_response_keys, key);
  return facts;
}

// The summed sizes are an upper bound on the distinct keys: a key both suspended and flagged
// counts twice but shares one entry. A sum of 0 sets empty_, and lookups then skip the table.
KeyFactsIndex::KeyFactsIndex(const KeyFactSources& sources)
    : empty_(total_size(sources) == 0), table_(total_size(sources)) {
  if (sources.schedules != nullptr) {
    for (const auto& [key, schedule] : *sources.schedules) {
      table_[key].schedule = &schedule;
    }
  }
  mark(sources.suspended_keys, &KeyFacts::suspended);
  mark(sources.flagged_keys, &KeyFacts::flagged);
  mark(sources.deferred_keys, &KeyFacts::deferred);
  mark(sources.non_reversible_keys, &KeyFacts::non_reversible);
  mark(sources.duplicate_prompt_keys, &KeyFacts::duplicate_prompt);
  mark(sources.duplicate_response_keys, &KeyFacts::duplicate_response);
}

KeyFacts KeyFactsIndex::facts_of(std::string_view key) const {
  if (empty_) {
    return {};
  }
  const KeyFacts* facts = table_.find(key);
  return facts == nullptr ? KeyFacts{} : *facts;
}

// The member pointer names the mark to set, so one loop serves all six sets; marks set by earlier
// calls stay as they are.
void KeyFactsIndex::mark(const DatumKeySet* keys, bool KeyFacts::*member) {
  if (keys == nullptr) {
    return;
  }
  for (const std::string& key : *keys) {
    table_[key].*member = true;
  }
}

}  // namespace velmor
