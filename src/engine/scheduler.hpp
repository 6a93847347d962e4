// The FSRS-4 scheduling step with its rating and schedule types, and the review-queue builder
// that orders due, new and not-yet-due items with a seeded SplitMix64. All pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/store_error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// The learner's guess before the response is shown (stored as prompt_guess, 0..4). Recorded and
// counted, never used by the scheduler.
enum class PromptGuess : std::uint8_t {
  NoGuess = 0,  // revealed without a guess
  DontKnow = 1,
  ProbablyDontKnow = 2,
  ProbablyKnow = 3,
  CertainlyKnow = 4,
};

// The grade after the response was seen: the FSRS grade G (stored as recall_feedback, 1..4).
// Again counts as a failed answer everywhere.
enum class RecallFeedback : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

std::optional<PromptGuess> prompt_guess_from_byte(std::uint8_t value);
std::optional<RecallFeedback> recall_feedback_from_byte(std::uint8_t value);

enum class MemoryState : std::uint8_t { New = 0, Learning = 1, Review = 2, Relearning = 3 };

// "new", "learning", "review" or "relearning": the stored form of the state.
std::string_view memory_state_text(MemoryState state);

// The FSRS state of one datum key (one card_schedules row).
struct CardSchedule {
  DatumKey datum_key;
  MemoryState memory_state = MemoryState::New;
  std::int64_t due_at_unix_seconds = 0;
  double stability_days = 0.0;  // 0 when blank, else 0.1..365
  double difficulty = 0.0;      // 0 when blank, else 1..10
  std::uint32_t elapsed_days = 0;
  std::uint32_t scheduled_days = 0;
  std::int64_t interval_seconds = 0;  // 600 after Again, else scheduled_days days
  std::uint32_t repetitions = 0;
  std::uint32_t lapses = 0;
  std::optional<std::int64_t> last_reviewed_at_unix_seconds;
  std::optional<RecallFeedback> last_recall_feedback;

  bool operator==(const CardSchedule&) const = default;
};

// The schedule of a key that has none stored: New, every number 0, no last review.
CardSchedule blank_card_schedule(DatumKey datum_key);

// A card_schedules row as read, before its state text and last grade are checked.
struct CardScheduleRow {
  DatumKey datum_key;
  std::string memory_state;
  std::int64_t due_at_unix_seconds = 0;
  double stability_days = 0.0;
  double difficulty = 0.0;
  std::uint32_t elapsed_days = 0;
  std::uint32_t scheduled_days = 0;
  std::int64_t interval_seconds = 0;
  std::uint32_t repetitions = 0;
  std::uint32_t lapses = 0;
  std::optional<std::int64_t> last_reviewed_at_unix_seconds;
  std::optional<std::uint8_t> last_recall_feedback;
};

// InvalidMemoryState for a state text other than the four (exact bytes); InvalidRecallFeedback
// for a present last grade outside 1..4.
std::expected<CardSchedule, StoreError> parse_memory_state(const CardScheduleRow& row);

// One FSRS-4 step (default weights, retention 0.9) from the previous schedule, the grade and the
// review time in Unix seconds. Never fails; values that would overflow saturate.
CardSchedule fsrs_next_schedule(const CardSchedule& previous, RecallFeedback grade,
                                std::int64_t now);

// SplitMix64 with the golden-ratio increment: every random order of the engine comes from it.
class SplitMix64 {
 public:
  static constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t next();
  std::uint64_t state() const { return state_; }

  static std::uint64_t finalize(std::uint64_t x);
  // The first output of a generator whose state is x.
  static std::uint64_t first(std::uint64_t x);
  // The seed of sub-sequence k of a seed: first(seed xor k * G).
  static std::uint64_t derive(std::uint64_t seed, std::uint64_t k);

 private:
  std::uint64_t state_;
};

// Fisher-Yates from the end with the generator state seed xor (n << 32).
template <typename T>
void seeded_shuffle(std::span<T> items, std::uint64_t seed) {
  const std::size_t n = items.size();
  if (n < 2) {
    return;
  }
  SplitMix64 random(seed ^ (static_cast<std::uint64_t>(n) << 32));
  for (std::size_t i = n - 1; i >= 1; --i) {
    const std::size_t j = static_cast<std::size_t>(random.next() % (i + 1));
    std::swap(items[i], items[j]);
  }
}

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

using CardScheduleMap = std::unordered_map<std::string, CardSchedule>;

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
