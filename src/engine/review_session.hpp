// The running review pass: its queue of study-item indices, the answer log, the requeue of a
// card answered Again, the counts, and the summary shown and stored when the pass ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/card_schedule.hpp"

namespace velmor {

// The phase byte while the prompt is shown and no guess was given; 0..4 is the guess after
// which the response is shown.
inline constexpr std::uint8_t kPromptShownPhase = 5;

// One answer of a pass (one review_pass_items row).
struct PassItem {
  std::int64_t review_event_id = 0;
  std::uint64_t position = 0;  // 1-based queue position of the answered entry at that moment
  bool was_repeat = false;     // the item had been answered before in this pass

  bool operator==(const PassItem&) const = default;
};

struct ReviewPass {
  std::vector<std::size_t> queue;  // study-item indices; a requeued item occurs twice
  std::size_t cursor = 0;
  std::vector<bool> requeued;  // one per study item: already put back once
  std::vector<bool> seen;      // one per study item: answered at least once
  std::vector<PassItem> items;
  // Initial entries still in the queue; requeued entries always go at or after it.
  std::size_t requeue_floor = 0;
  std::uint64_t rng_state = 0;
  std::int64_t started_at = 0;
  std::array<std::uint64_t, 4> feedback_counts{};  // Again, Hard, Good, Easy
  std::uint64_t answers = 0;
  std::uint64_t unique_cards = 0;
  std::array<std::uint64_t, 5> guess_counts{};  // by prompt guess 0..4
  bool was_scheduled = false;
  std::uint8_t phase = kPromptShownPhase;
};

// Empty, or the one running pass.
using ReviewPassSlot = std::unique_ptr<ReviewPass>;

// start_review_pass was given no entries.
struct EmptyReviewQueue {
  bool operator==(const EmptyReviewQueue&) const = default;
};
std::string_view debug_name(EmptyReviewQueue error);

struct ReviewPassSummary {
  std::vector<PassItem> items;  // only in the snapshot of a finished or ended pass
  std::uint64_t again_count = 0;
  std::uint64_t hard_count = 0;
  std::uint64_t good_count = 0;
  std::uint64_t easy_count = 0;
  std::uint64_t reviewed_cards = 0;
  std::uint64_t unique_reviewed_cards = 0;
  std::uint64_t not_answered_count = 0;
  std::uint64_t dont_know_count = 0;
  std::uint64_t probably_dont_know_count = 0;
  std::uint64_t probably_know_count = 0;
  std::uint64_t certainly_know_count = 0;
  std::uint64_t total_cards = 0;    // queue length at that moment
  std::uint64_t initial_cards = 0;  // the requeue floor at that moment
  std::int64_t started_at_unix_seconds = 0;
  std::int64_t finished_at_unix_seconds = 0;  // never before the start
  std::uint64_t total_seconds = 0;
  bool ended_early = false;
  bool scheduled = false;

  bool operator==(const ReviewPassSummary&) const = default;
};

// Starts a pass over the queue, for a study-item list of the given length.
[[nodiscard]] std::expected<ReviewPassSlot, EmptyReviewQueue> start_review_pass(
    std::vector<std::size_t> queue, std::size_t study_item_count, bool was_scheduled,
    std::uint64_t seed, std::int64_t started_at);

struct PassAnswerResult {
  bool complete = false;
  ReviewPassSummary summary;       // with items only when complete
  std::uint64_t position = 0;      // 1-based position just answered
  std::uint64_t queue_length = 0;  // after the answer (and a requeue)
};

// Logs the answer to the current entry, puts a card answered Again back once after the initial
// entries, moves on and shows the next prompt. None when the slot holds no pass. A complete pass
// stays in the slot.
std::optional<PassAnswerResult> record_pass_answer(ReviewPassSlot& slot, RecallFeedback feedback,
                                                   PromptGuess guess, std::int64_t review_event_id,
                                                   std::int64_t now);

namespace pass_removal {
struct NotApplicable {};  // no pass, or the response is shown
struct StillRunning {};
struct Ended {
  std::optional<ReviewPassSummary> summary;  // none when nothing was answered
};
}  // namespace pass_removal
using PassRemovalOutcome =
    std::variant<pass_removal::NotApplicable, pass_removal::StillRunning, pass_removal::Ended>;

// Takes the current entry out of the queue while its prompt is shown (a deferred card). When
// that used the queue up the pass leaves the slot.
PassRemovalOutcome remove_current_from_pass(ReviewPassSlot& slot, std::int64_t now);

// Ends the pass early and empties the slot; none when no pass runs.
std::optional<ReviewPassSummary> close_running_pass(ReviewPassSlot& slot, std::int64_t now);

}  // namespace velmor
