// The seeded random numbers and the review-queue builder.
#include <algorithm>
#include <limits>

#include "engine/scheduler.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kDueWindowSeconds = 3600;

// Seed numbers of the four buckets' shuffles.
constexpr std::uint64_t kDueLearningSeed = 1;
constexpr std::uint64_t kDueReviewSeed = 2;
constexpr std::uint64_t kNewSeed = 3;
constexpr std::uint64_t kNotYetDueSeed = 4;

// The distance from an earlier due time, saturated so that extreme stored times stay ordered.
std::int64_t due_distance(std::int64_t later, std::int64_t earlier) {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(later, earlier, &result)) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return result;
}

ReviewQueueItem new_item(std::string_view key, std::size_t index) {
  ReviewQueueItem item;
  item.datum_key = std::string(key);
  item.key_index = index;
  return item;
}

ReviewQueueItem scheduled_item(std::string_view key, std::size_t index,
                               const CardSchedule& schedule, std::int64_t now) {
  ReviewQueueItem item;
  item.last_reviewed_at_unix_seconds = schedule.last_reviewed_at_unix_seconds;
  item.datum_key = std::string(key);
  item.due_at_unix_seconds = schedule.due_at_unix_seconds;
  item.interval_seconds = schedule.interval_seconds;
  item.is_due = now >= schedule.due_at_unix_seconds;
  item.last_recall_feedback = schedule.last_recall_feedback;
  item.key_index = index;
  item.not_yet_due = !item.is_due;
  return item;
}

void sort_and_shuffle_due(std::vector<ReviewQueueItem>& bucket, std::uint64_t seed) {
  std::stable_sort(bucket.begin(), bucket.end(),
                   [](const ReviewQueueItem& a, const ReviewQueueItem& b) {
                     return a.due_at_unix_seconds < b.due_at_unix_seconds;
                   });
  shuffle_within_due_windows(bucket, seed);
}

void append_moved(std::vector<ReviewQueueItem>& queue, std::vector<ReviewQueueItem>& items,
                  std::size_t count) {
  queue.insert(queue.end(), std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(count)));
}

}  // namespace

std::uint64_t SplitMix64::finalize(std::uint64_t x) {
  std::uint64_t z = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next() {
  state_ += kGoldenGamma;
  return finalize(state_);
}

std::uint64_t SplitMix64::first(std::uint64_t x) {
  return finalize(x + kGoldenGamma);
}

std::uint64_t SplitMix64::derive(std::uint64_t seed, std::uint64_t k) {
  return first(seed ^ (k * kGoldenGamma));
}

void shuffle_within_due_windows(std::span<ReviewQueueItem> items, std::uint64_t seed) {
  std::size_t window_start = 0;
  for (std::uint64_t window = 0; window_start < items.size(); ++window) {
    const std::int64_t first_due = items[window_start].due_at_unix_seconds;
    std::size_t window_end = window_start + 1;
    while (window_end < items.size() &&
           due_distance(items[window_end].due_at_unix_seconds, first_due) <= kDueWindowSeconds) {
      ++window_end;
    }
    seeded_shuffle(items.subspan(window_start, window_end - window_start),
                   SplitMix64::derive(seed, window));
    window_start = window_end;
  }
}

std::vector<ReviewQueueItem> build_review_queue(std::span<const ReviewCandidate> candidates,
                                                const CardScheduleMap& schedules,
                                                const QueueConfig& config) {
  std::vector<ReviewQueueItem> due_learning, due_review, fresh, not_yet_due;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    const std::string_view key = candidates[index].datum_key;
    const auto found = schedules.find(std::string(key));
    if (found == schedules.end()) {
      fresh.push_back(new_item(key, index));
      continue;
    }
    const CardSchedule& schedule = found->second;
    ReviewQueueItem item = scheduled_item(key, index, schedule, config.now);
    if (item.not_yet_due) {
      not_yet_due.push_back(std::move(item));
    } else if (schedule.memory_state == MemoryState::Learning ||
               schedule.memory_state == MemoryState::Relearning) {
      due_learning.push_back(std::move(item));
    } else {
      due_review.push_back(std::move(item));
    }
  }
  sort_and_shuffle_due(due_learning, SplitMix64::derive(config.seed, kDueLearningSeed));
  sort_and_shuffle_due(due_review, SplitMix64::derive(config.seed, kDueReviewSeed));
  seeded_shuffle(std::span(fresh), SplitMix64::derive(config.seed, kNewSeed));

  std::vector<ReviewQueueItem> queue;
  queue.reserve(due_learning.size() + due_review.size() + fresh.size());
  append_moved(queue, due_learning, due_learning.size());
  append_moved(queue, due_review, due_review.size());
  append_moved(queue, fresh, fresh.size());
  if (queue.size() < config.minimum_size) {
    seeded_shuffle(std::span(not_yet_due), SplitMix64::derive(config.seed, kNotYetDueSeed));
    const std::uint64_t wanted = config.minimum_size - queue.size();
    append_moved(queue, not_yet_due,
                 static_cast<std::size_t>(std::min<std::uint64_t>(wanted, not_yet_due.size())));
  }
  return queue;
}

}  // namespace velmor
