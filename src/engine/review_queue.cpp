#include "engine/review_queue.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.hpp"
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

// A flat, open-addressed index of the caller's schedule map, built once per queue. A lookup in
// the node-based map waits on two or three dependent cache misses per candidate; this index can
// be asked to fetch a candidate's slot and entry a few candidates ahead, so that the misses of
// consecutive candidates overlap instead of queueing up.
class ScheduleIndex {
 public:
  explicit ScheduleIndex(const CardScheduleMap& schedules) {
    std::size_t capacity = 16;
    while (capacity < 2 * schedules.size()) {
      capacity *= 2;
    }
    slots_.resize(capacity);
    mask_ = capacity - 1;
    for (const auto& entry : schedules) {
      const std::uint64_t hash = hash_of(entry.first);
      std::size_t position = hash & mask_;
      while (slots_[position].entry != nullptr) {
        position = (position + 1) & mask_;
      }
      slots_[position] = Slot{hash, &entry};
    }
  }

  static std::uint64_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

  void prefetch_slot(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }

  // Expects the slot to be fetched already; starts fetching the entry it most likely names.
  void prefetch_entry(std::uint64_t hash) const {
    const Slot& slot = slots_[hash & mask_];
    if (slot.hash == hash && slot.entry != nullptr) {
      __builtin_prefetch(slot.entry);
    }
  }

  const CardSchedule* find(std::string_view key, std::uint64_t hash) const {
    for (std::size_t position = hash & mask_; slots_[position].entry != nullptr;
         position = (position + 1) & mask_) {
      const Slot& slot = slots_[position];
      if (slot.hash == hash && slot.entry->first == key) {
        return &slot.entry->second;
      }
    }
    return nullptr;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const CardScheduleMap::value_type* entry = nullptr;
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Calls visit(index, schedule or nullptr) for every candidate in input order.
template <typename Visit>
void for_each_candidate_schedule(std::span<const ReviewCandidate> candidates,
                                 const CardScheduleMap& schedules, Visit visit) {
  // Indexing a map far larger than the candidate list would cost more than the lookups it saves.
  if (schedules.size() / 4 > candidates.size()) {
    std::string key;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
      key.assign(candidates[index].datum_key);
      const auto found = schedules.find(key);
      visit(index, found == schedules.end() ? nullptr : &found->second);
    }
    return;
  }
  const ScheduleIndex schedule_index(schedules);
  std::vector<std::uint64_t> hashes;
  hashes.reserve(candidates.size());
  for (const ReviewCandidate& candidate : candidates) {
    hashes.push_back(ScheduleIndex::hash_of(candidate.datum_key));
  }
  // Slots are fetched twice as far ahead as entries, so that a slot is at hand when its entry is
  // asked for.
  constexpr std::size_t kEntryDistance = 8;
  constexpr std::size_t kSlotDistance = 2 * kEntryDistance;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    if (index + kSlotDistance < candidates.size()) {
      schedule_index.prefetch_slot(hashes[index + kSlotDistance]);
    }
    if (index + kEntryDistance < candidates.size()) {
      schedule_index.prefetch_entry(hashes[index + kEntryDistance]);
    }
    visit(index, schedule_index.find(candidates[index].datum_key, hashes[index]));
  }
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
  for_each_candidate_schedule(candidates, schedules,
                              [&](std::size_t index, const CardSchedule* schedule) {
                                const std::string_view key = candidates[index].datum_key;
                                if (schedule == nullptr) {
                                  fresh.push_back(BucketEntry{0, all.size()});
                                  all.push_back(new_item(key, index));
                                  return;
                                }
                                const BucketEntry entry{schedule->due_at_unix_seconds, all.size()};
                                all.push_back(scheduled_item(key, index, *schedule, config.now));
                                if (all.back().not_yet_due) {
                                  not_yet_due.push_back(entry);
                                } else if (schedule->memory_state == MemoryState::Learning ||
                                           schedule->memory_state == MemoryState::Relearning) {
                                  due_learning.push_back(entry);
                                } else {
                                  due_review.push_back(entry);
                                }
                              });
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
  // The buckets are in shuffled order, so each move reads a random item of the list: asking for
  // an item a few entries ahead lets those reads overlap instead of waiting one after another.
  constexpr std::size_t kPrefetchDistance = 8;
  const auto append = [&](std::span<const BucketEntry> entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (k + kPrefetchDistance < entries.size()) {
        __builtin_prefetch(&all[entries[k + kPrefetchDistance].item]);
      }
      queue.push_back(std::move(all[entries[k].item]));
    }
  };
  append(due_learning);
  append(due_review);
  append(fresh);
  append(std::span(not_yet_due).first(filled));
  return queue;
}

}  // namespace velmor
