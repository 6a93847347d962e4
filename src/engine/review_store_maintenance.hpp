// Maintenance of the review database: the scrub of rows no card of the deck uses any more, the
// reclaim of free pages, and the backup copy of the whole database into a new file.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>

#include "engine/review_store.hpp"
#include "engine/store_error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// Rows the scrub removed, per table.
struct ScrubSummary {
  std::uint64_t passes = 0;      // passes that answered an inactive key, and passes left empty
  std::uint64_t pass_items = 0;  // items of the passes of the first kind
  std::uint64_t review_events = 0;
  std::uint64_t card_schedules = 0;
  std::uint64_t card_states = 0;  // of inactive keys, and ended marks of any key
  std::uint64_t card_reversals = 0;
  std::uint64_t legacy_exclusions = 0;
  std::uint64_t reversal_batches = 0;  // batches no reversal refers to any more

  bool operator==(const ScrubSummary&) const = default;
};

// The sum of the eight counts.
std::uint64_t total_rows(const ScrubSummary& summary);

// In one transaction deletes the review data of every key outside `active_keys`, the reversals
// and legacy exclusions of keys outside `parent_keys`, every ended mark, and the batches and
// passes left empty; then vacuums. Nothing is deleted when a step before the commit fails; a
// failing vacuum is returned although the deletions are committed.
std::expected<ScrubSummary, StoreError> scrub_review_database(ReviewStore& store,
                                                              const DatumKeySet& active_keys,
                                                              const DatumKeySet& parent_keys);

// Rebuilds the database file without its free pages.
std::expected<void, StoreError> vacuum_review_database(ReviewStore& store);

// Writes a complete copy of the database into `target`, which must not exist or be empty. A
// target path that is not UTF-8 text (or holds a NUL) is refused before anything is written, so
// the copy can only land where it was asked to.
std::expected<void, StoreError> backup_review_database_to(ReviewStore& store,
                                                          const std::filesystem::path& target);

}  // namespace velmor
