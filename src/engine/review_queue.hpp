// The review queue: which items a pass asks, in which order, from their stored schedules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor {

struct QueueConfig {
  std::uint64_t minimum_size = 0;  // not-yet-due items fill the queue up to this
  std::int64_t now = 0;            // Unix seconds
  std::uint64_t seed = 0;
};

// One candidate of a queue: its key and the caller's study item (only the key is read).
struct ReviewCandidate {
  std::string_view datum_key;
  std::reference_wrapper<const StudyItem> item;
};

struct ReviewQueueItem {
  std::optional<std::int64_t> last_reviewed_at_unix_seconds;
  DatumKey datum_key;
  std::int64_t due_at_unix_seconds = 0;  // 0 without a schedule
  std::int64_t interval_seconds = 0;     // 0 without a schedule
  bool is_due = true;
  std::optional<RecallFeedback> last_recall_feedback;
  std::size_t key_index = 0;  // position of the candidate in the input
  bool not_yet_due = false;   // added only to reach the minimum size

  bool operator==(const ReviewQueueItem&) const = default;
};

// Due learning/relearning, then due review, then new items, each group shuffled from the seed;
// then, below the minimum size, not-yet-due items in random order. Never fails.
std::vector<ReviewQueueItem> build_review_queue(std::span<const ReviewCandidate> candidates,
                                                const CardScheduleMap& schedules,
                                                const QueueConfig& config);

// Shuffles, inside each window of due times at most 3600 s after the window's first, items sorted
// by due time; window w with the seed derive(seed, w).
void shuffle_within_due_windows(std::span<ReviewQueueItem> items, std::uint64_t seed);

}  // namespace velmor
