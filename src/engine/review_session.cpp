/*
 * Runs one review pass over a list of study-item indices. The ReviewPass in the caller's slot
 * holds all the state: starting fills it, an answer updates the log, counts and cursor and may put
 * a failed item back, and a removal takes out the entry under the cursor. The slot is emptied when
 * a removal uses the queue up or the pass is closed, while answering the last entry leaves it
 * filled. No clock is read here: times come in as arguments, and requeue positions derive from the
 * seed.
 */
#include "engine/review_session.hpp"
#include "engine/random.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace velmor {
namespace {

constexpr std::uint64_t kRequeueSeedMask = 0x8b8b8b8b8b8b8b8bULL;

// Reads the running counters without changing the pass, so it serves in the middle of a pass as
// well as at its end.
ReviewPassSummary summarize(const ReviewPass& pass, std::int64_t now, bool with_items,
                            bool ended_early) {
  ReviewPassSummary summary;
  if (with_items) {
    summary.items = pass.items;
  }
  summary.again_count = pass.feedback_counts[0];
  summary.hard_count = pass.feedback_counts[1];
  summary.good_count = pass.feedback_counts[2];
  summary.easy_count = pass.feedback_counts[3];
  summary.reviewed_cards = pass.answers;
  summary.unique_reviewed_cards = pass.unique_cards;
  summary.not_answered_count = pass.guess_counts[0];
  summary.dont_know_count = pass.guess_counts[1];
  summary.probably_dont_know_count = pass.guess_counts[2];
  summary.probably_know_count = pass.guess_counts[3];
  summary.certainly_know_count = pass.guess_counts[4];
  summary.total_cards = pass.queue.size();
  summary.initial_cards = pass.requeue_floor;
  summary.started_at_unix_seconds = pass.started_at;
  // A clock set back during the pass would put the end before the start. With a start of 100 and
  // now at 90, the pass finishes at 100 and lasts 0 seconds.
  summary.finished_at_unix_seconds = std::max(now, pass.started_at);
  // Unsigned, so that a start far in the past cannot overflow the difference.
  summary.total_seconds = static_cast<std::uint64_t>(summary.finished_at_unix_seconds) -
                          static_cast<std::uint64_t>(pass.started_at);
  summary.ended_early = ended_early;
  summary.scheduled = pass.was_scheduled;
  return summary;
}

// Marks the item answered; true when it had been answered before in this pass.
bool mark_seen(ReviewPass& pass, std::size_t item) {
  // An index outside the study-item list is not counted and is reported as a repeat, so
  // unique_cards never exceeds the length of seen.
  if (item < pass.seen.size() && !pass.seen[item]) {
    pass.seen[item] = true;
    ++pass.unique_cards;
    return false;
  }
  return true;
}

// Puts a failed item back once, at a random position at or after the initial entries.
void requeue_once(ReviewPass& pass, std::size_t item) {
  if (item >= pass.requeued.size() || pass.requeued[item]) {
    return;
  }
  pass.requeued[item] = true;
  const std::size_t length = pass.queue.size();
  // Each requeue continues from the stored state, so the same seed with the same answers and
  // removals gives the same positions again.
  SplitMix64 random(pass.rng_state);
  const std::uint64_t z = random.next();
  pass.rng_state = random.state();
  // The floor never exceeds the length, so the divisor is at least 1. With a floor of 10 and a
  // length of 12 the offset is 0 to 2, and the item lands at index 10, 11 or 12, the last being an
  // append.
  const std::size_t offset = static_cast<std::size_t>(z % (length - pass.requeue_floor + 1));
  pass.queue.insert(pass.queue.begin() + static_cast<std::ptrdiff_t>(pass.requeue_floor + offset),
                    item);
}

}  // namespace

std::string_view debug_name(EmptyReviewQueue) {
  return "EmptyReviewQueue";
}

std::expected<ReviewPassSlot, EmptyReviewQueue> start_review_pass(std::vector<std::size_t> queue,
                                                                  std::size_t study_item_count,
                                                                  bool was_scheduled,
                                                                  std::uint64_t seed,
                                                                  std::int64_t started_at) {
  if (queue.empty()) {
    return std::unexpected(EmptyReviewQueue{});
  }
  auto pass = std::make_unique<ReviewPass>();
  // Read before the move below, after which the parameter's content is unspecified.
  pass->requeue_floor = queue.size();
  pass->queue = std::move(queue);
  // Both flag lists are indexed by study item, not by queue position, so a requeued entry shares
  // its flags with the first one.
  pass->requeued.assign(study_item_count, false);
  pass->seen.assign(study_item_count, false);
  pass->rng_state = seed ^ kRequeueSeedMask;
  pass->started_at = started_at;
  pass->was_scheduled = was_scheduled;
  pass->phase = kPromptShownPhase;
  return pass;
}

std::optional<PassAnswerResult> record_pass_answer(ReviewPassSlot& slot, RecallFeedback feedback,
                                                   PromptGuess guess, std::int64_t review_event_id,
                                                   std::int64_t now) {
  if (!slot) {
    return std::nullopt;
  }
  ReviewPass& pass = *slot;
  // at(): a cursor off the queue or a grade outside its range is a broken invariant.
  const std::size_t item = pass.queue.at(pass.cursor);
  const std::uint64_t position = pass.cursor + 1;
  const bool was_repeat = mark_seen(pass, item);
  ++pass.answers;
  ++pass.guess_counts.at(static_cast<std::size_t>(guess));
  // Grade 1 goes to index 0. A grade of 0 would wrap to a huge index and make at() throw.
  ++pass.feedback_counts.at(static_cast<std::size_t>(feedback) - 1);
  pass.items.push_back(PassItem{review_event_id, position, was_repeat});
  if (feedback == RecallFeedback::Again) {
    requeue_once(pass, item);
  }
  pass.cursor = (pass.cursor + 1) % pass.queue.size();
  pass.phase = kPromptShownPhase;
  // Compared with the length after a possible requeue: when the last of 3 initial entries is
  // failed for the first time, the queue grows to 4 and position 3 does not complete the pass.
  const bool complete = position == pass.queue.size();
  return PassAnswerResult{complete, summarize(pass, now, complete, false), position,
                          pass.queue.size()};
}

PassRemovalOutcome remove_current_from_pass(ReviewPassSlot& slot, std::int64_t now) {
  if (!slot || slot->phase != kPromptShownPhase) {
    return pass_removal::NotApplicable{};
  }
  ReviewPass& pass = *slot;
  if (pass.cursor >= pass.queue.size()) {
    throw std::logic_error("review pass cursor outside its queue");
  }
  pass.queue.erase(pass.queue.begin() + static_cast<std::ptrdiff_t>(pass.cursor));
  // Removing an initial entry shrinks the initial part too: a floor of 5 becomes 4 when the entry
  // at index 2 goes. A requeued entry lies at or past the floor and leaves it alone.
  if (pass.cursor < pass.requeue_floor) {
    --pass.requeue_floor;
  }
  // The cursor stays where it is, because the erase moved the next entry under it.
  if (pass.cursor < pass.queue.size()) {
    return pass_removal::StillRunning{};
  }
  pass_removal::Ended ended;
  if (pass.answers > 0) {
    ended.summary = summarize(pass, now, true, false);
  }
  // The summary has to be taken before this, since the reset destroys the object that pass refers
  // to.
  slot.reset();
  return ended;
}

std::optional<ReviewPassSummary> close_running_pass(ReviewPassSlot& slot, std::int64_t now) {
  if (!slot) {
    return std::nullopt;
  }
  // Unlike a removal that ends the pass, this gives a summary even without answers. It also sets
  // ended_early for a pass whose last entry was answered but which still sits in the slot.
  const ReviewPassSummary summary = summarize(*slot, now, true, true);
  slot.reset();
  return summary;
}

}  // namespace velmor
