/*
 * Checks that looking up the facts for a whole batch of keys gives the same result as asking for
 * each key by itself. The index is built over pointers to the source containers; for_each_facts
 * then asks one callback for key i and hands its facts to another. The tests record the visits to
 * prove that each index comes once and in order.
 */
#include "cardlist/ready_list_key_facts.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ready_list_fixture.hpp"

namespace velmor {
namespace {

// Compares field by field, so a field added to KeyFacts must be added here too, or a difference in
// it would go unnoticed.
bool same_facts(const KeyFacts& a, const KeyFacts& b) {
  return a.schedule == b.schedule && a.suspended == b.suspended && a.flagged == b.flagged &&
         a.deferred == b.deferred && a.non_reversible == b.non_reversible &&
         a.duplicate_prompt == b.duplicate_prompt && a.duplicate_response == b.duplicate_response;
}

// A list far longer than the lookups kept in flight, with keys that have facts, keys that have
// none, keys asked for twice and an empty key: each visit must get the facts of its own key.
TEST(KeyFactsIndex, ABatchGivesEachKeyItsOwnFactsInOrder) {
  CardScheduleMap schedules;
  DatumKeySet suspended;
  DatumKeySet flagged;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < 500; ++i) {
    // The remainder makes the last 150 keys repeat the first 150. A repeat can still add a fact:
    // card:1 gets its schedule at i = 351, not at i = 1.
    keys.push_back("card:" + std::to_string(i % 350));
    const std::string& key = keys.back();
    if (i % 3 == 0) {
      schedules.emplace(key, testing::schedule_due_at(key, static_cast<std::int64_t>(i)));
    }
    if (i % 7 == 0) {
      suspended.insert(key);
    }
    if (i % 11 == 0) {
      flagged.insert(key);
    }
  }
  keys.emplace_back();
  keys.push_back("card:missing");
  KeyFactSources sources;
  // The sources hold addresses, so these containers must outlive the index and the lookups.
  // Sources that are not set here keep their defaults.
  sources.schedules = &schedules;
  sources.suspended_keys = &suspended;
  sources.flagged_keys = &flagged;
  const KeyFactsIndex index(sources);

  std::vector<std::size_t> visited;
  index.for_each_facts(
      keys.size(), [&](std::size_t i) -> std::string_view { return keys[i]; },
      [&](std::size_t i, const KeyFacts& facts) {
        visited.push_back(i);
        // The lookup of a single key is the reference for the batch.
        EXPECT_TRUE(same_facts(facts, key_facts(keys[i], sources))) << keys[i];
      });

  ASSERT_EQ(visited.size(), keys.size());
  for (std::size_t i = 0; i < visited.size(); ++i) {
    EXPECT_EQ(visited[i], i);
  }
}

TEST(KeyFactsIndex, ABatchOverEmptySourcesGivesBlankFacts) {
  const KeyFactsIndex index(KeyFactSources{});
  const std::vector<std::string> keys = {"card:1", "card:2"};
  std::size_t visits = 0;
  index.for_each_facts(
      keys.size(), [&](std::size_t i) -> std::string_view { return keys[i]; },
      [&](std::size_t, const KeyFacts& facts) {
        // The count proves that the visitor ran; without it, a batch that visits nothing would
        // pass.
        ++visits;
        EXPECT_TRUE(same_facts(facts, KeyFacts{}));
      });
  EXPECT_EQ(visits, keys.size());
}

}  // namespace
}  // namespace velmor
