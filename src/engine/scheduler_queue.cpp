// The seeded random numbers and the review-queue builder.
#include <algorithm>

#include "engine/scheduler.hpp"
#include "platform/saturating.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kDueWindowSeconds = 3600;

// Seed numbers of the four buckets' shuffles.
constexpr std::uint64_t kDueLearningSeed = 1;
constexpr std::uint64_t kDueReviewSeed = 2;
constexpr std::uint64_t kNewSeed = 3;
constexpr std::uint64_t kNotYetDueSeed = 4;

// A queue item sorted into a bucket: small, so that sorting and shuffling move little memory.
struct BucketEntry {
  std::int64_t due = 0;
  std::size_t item = 0;  // position in the list of all items, which is in candidate order
};

// Shuffles each window of due times no more than an hour after the window's first one.
template <typename T, typename DueOf>
void shuffle_windows(std::span<T> items, std::uint64_t seed, DueOf due_of) {
  std::size_t window_start = 0;
  for (std::uint64_t window = 0; window_start < items.size(); ++window) {
    const std::int64_t first_due = due_of(items[window_start]);
    std::size_t window_end = window_start + 1;
    while (window_end < items.size() &&
           saturating_sub(due_of(items[window_end]), first_due) <= kDueWindowSeconds) {
      ++window_end;
    }
    seeded_shuffle(items.subspan(window_start, window_end - window_start),
                   SplitMix64::derive(seed, window));
    window_start = window_end;
  }
}

// Sorted by due time, equal due times in input order: entries enter a bucket in input order,
// so their item positions break the ties the way a stable sort would.
void sort_and_shuffle_due(std::vector<BucketEntry>& bucket, std::uint64_t seed) {
  std::sort(bucket.begin(), bucket.end(), [](const BucketEntry& a, const BucketEntry& b) {
    return a.due != b.due ? a.due < b.due : a.item < b.item;
  });
  shuffle_windows(std::span(bucket), seed, [](const BucketEntry& entry) { return entry.due; });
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
  shuffle_windows(items, seed,
                  [](const ReviewQueueItem& item) { return item.due_at_unix_seconds; });
}

std::vector<ReviewQueueItem> build_review_queue(std::span<const ReviewCandidate> candidates,
                                                const CardScheduleMap& schedules,
                                                const QueueConfig& config) {
  // Every item is made in the one pass over the candidates, while its schedule is at hand; the
  // buckets only order positions in that list.
  std::vector<ReviewQueueItem> all;
  all.reserve(candidates.size());
  std::vector<BucketEntry> due_learning, due_review, fresh, not_yet_due;
  std::string key;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    key.assign(candidates[index].datum_key);
    const auto found = schedules.find(key);
    if (found == schedules.end()) {
      fresh.push_back(BucketEntry{0, all.size()});
      all.push_back(new_item(key, index));
      continue;
    }
    const CardSchedule& schedule = found->second;
    const BucketEntry entry{schedule.due_at_unix_seconds, all.size()};
    all.push_back(scheduled_item(key, index, schedule, config.now));
    if (all.back().not_yet_due) {
      not_yet_due.push_back(entry);
    } else if (schedule.memory_state == MemoryState::Learning ||
               schedule.memory_state == MemoryState::Relearning) {
      due_learning.push_back(entry);
    } else {
      due_review.push_back(entry);
    }
  }
  sort_and_shuffle_due(due_learning, SplitMix64::derive(config.seed, kDueLearningSeed));
  sort_and_shuffle_due(due_review, SplitMix64::derive(config.seed, kDueReviewSeed));
  seeded_shuffle(std::span(fresh), SplitMix64::derive(config.seed, kNewSeed));

  const std::size_t length = due_learning.size() + due_review.size() + fresh.size();
  std::size_t filled = 0;
  if (length < config.minimum_size) {
    seeded_shuffle(std::span(not_yet_due), SplitMix64::derive(config.seed, kNotYetDueSeed));
    filled = static_cast<std::size_t>(
        std::min<std::uint64_t>(config.minimum_size - length, not_yet_due.size()));
  }
  std::vector<ReviewQueueItem> queue;
  queue.reserve(length + filled);
  const auto append = [&](std::span<const BucketEntry> entries) {
    for (const BucketEntry& entry : entries) {
      queue.push_back(std::move(all[entry.item]));
    }
  };
  append(due_learning);
  append(due_review);
  append(fresh);
  append(std::span(not_yet_due).first(filled));
  return queue;
}

}  // namespace velmor
