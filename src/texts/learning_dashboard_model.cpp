/*
 * Turns study items, schedules, suspensions and review events into the dashboard's card blocks,
 * and the events and stored passes into its activity figures. The two public builders differ in
 * how an item's events are found; each hands build_blocks a lookup for that. build_blocks gathers
 * one ItemFacts per item and adds it to the block of all cards and to either the standard or the
 * reversed one. A BlockBuilder only counts and sums while items arrive, so finish, which works out
 * the averages, must follow the last add. Activity is counted over the events themselves, not per
 * item, so items sharing a key do not double it.
 */
#include "texts/learning_dashboard_model.hpp"
#include "engine/stored_rows.hpp"

#include <algorithm>
#include <limits>

#include "engine/recall_estimate.hpp"
#include "platform/saturating.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Stored pass counts are signed; a negative one adds nothing.
std::uint64_t clamped_count(std::int64_t stored) {
  return stored > 0 ? static_cast<std::uint64_t>(stored) : 0;
}

// Many passes of corrupted length or size would wrap the totals round to a small, plausible
// figure; the largest count is at least plainly out of range.
std::uint64_t add_count(std::uint64_t total, std::uint64_t count) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(total, count, &sum) ? std::numeric_limits<std::uint64_t>::max()
                                                    : sum;
}

// Uses quotient and remainder because adding parts - 1 first could overflow when add_count has
// capped the total at the maximum. 10 over 3 gives 3 + 1 = 4. parts must not be 0; build_activity
// checks that before each call.
std::uint64_t divide_rounding_up(std::uint64_t total, std::uint64_t parts) {
  return total / parts + (total % parts != 0 ? 1 : 0);
}

std::int64_t floor_day(std::int64_t unix_seconds) {
  std::int64_t day = unix_seconds / kSecondsPerDay;
  // C++ division truncates toward zero, so a time before 1970 that is not a whole day needs one
  // step down: -1 gives day 0 with remainder -1, hence day -1. Without this, the days on both
  // sides of the epoch would merge into day 0.
  if (unix_seconds % kSecondsPerDay < 0)
    --day;
  return day;
}

// Running sums that become averages once every item of a block is counted.
struct BlockSums {
  double recall_sum = 0.0;
  std::uint64_t reviewed_events = 0;
  std::uint64_t reached_review = 0;
  // Sum of the 1-based positions of the first passing answer, one for each card counted in
  // reached_review.
  std::uint64_t reviews_to_review = 0;
  std::int64_t time_to_review = 0;
};

// A card without a schedule counts as new, just like one whose stored state is New. Suspended
// cards are counted here too, so the state counts cover the whole block and not only its active
// cards.
void count_state(CardStatsBlock& block, const CardSchedule* schedule) {
  if (schedule == nullptr) {
    ++block.new_cards;
    return;
  }
  switch (schedule->memory_state) {
    case MemoryState::New:
      ++block.new_cards;
      break;
    case MemoryState::Learning:
      ++block.learning_cards;
      break;
    case MemoryState::Review:
      ++block.review_cards;
      ++block.cards_in_review;
      break;
    case MemoryState::Relearning:
      ++block.relearning_cards;
      break;
  }
}

// Runs only for cards that are not suspended. A card without a schedule is due now but never
// overdue, and it has no recall to estimate.
void count_due_and_recall(CardStatsBlock& block, BlockSums& sums, const CardSchedule* schedule,
                          std::int64_t now) {
  if (schedule == nullptr) {
    ++block.due_now_cards;
    return;
  }
  if (schedule->due_at_unix_seconds <= now)
    ++block.due_now_cards;
  // Strictly earlier, so a card due at exactly `now` is due but not overdue; the overdue cards are
  // a subset of the due ones.
  if (schedule->due_at_unix_seconds < now)
    ++block.overdue_cards;
  // A card without an estimate stays out of both the sum and its divisor, so it does not pull the
  // average down.
  const auto recall = estimated_recall(*schedule, now);
  if (!recall)
    return;
  ++block.estimated_cards;
  sums.recall_sum += *recall;
  // Recall from 0.7 up to, but not including, 0.9 falls in neither group, so the two counts need
  // not add up to estimated_cards.
  if (*recall >= 0.9) {
    ++block.likely_known_cards;
  } else if (*recall < 0.7) {
    ++block.at_risk_cards;
  }
}

// Over ReviewEvent and ReviewRating alike: the time, the guess and the grade are all it reads.
template <typename Event>
void count_learning_pace(BlockSums& sums, const CardSchedule* schedule,
                         std::span<const Event> events) {
  // Only cards that are in Review now are measured; one that has since moved to Relearning drops
  // out, even though it passed before.
  if (schedule == nullptr || schedule->memory_state != MemoryState::Review || events.empty()) {
    return;
  }
  // The first answer other than Again ends the learning stretch; Hard is enough, whatever the
  // strict rule says. Answers Again, Again, Good at times 100, 700 and 4300 add 3 reviews and 4200
  // seconds. The span is right only if the events are in ascending time.
  const auto first_pass = std::find_if(events.begin(), events.end(), [](const Event& e) {
    return e.recall_feedback != RecallFeedback::Again;
  });
  if (first_pass == events.end())
    return;
  ++sums.reached_review;
  sums.reviews_to_review += static_cast<std::uint64_t>(first_pass - events.begin()) + 1;
  const std::int64_t span =
      saturating_sub(first_pass->reviewed_at_unix_seconds, events.front().reviewed_at_unix_seconds);
  sums.time_to_review = saturating_add(sums.time_to_review, span);
}

// Looks at every event of the item, not just the latest, so a card reviewed ten times can add ten
// answers.
template <typename Event>
void count_calibration(CardStatsBlock& block, std::span<const Event> events, bool strict) {
  for (const auto& event : events) {
    const auto rating = static_cast<std::uint8_t>(event.prompt_guess);
    if (rating == 0) {
      ++block.not_answered;
      continue;
    }
    // A rating above 4 has no band and would index past both arrays; it counts neither as answered
    // nor as unanswered.
    if (rating > 4)
      continue;
    const auto& band = CONFIDENCE_TARGET_BANDS[rating - 1];
    auto& bucket = block.confidence_buckets[rating - 1];
    ++block.answered_with_confidence;
    ++bucket.answers;
    // Each answer adds the bounds of its own band, so the sums weigh the bands by use: two answers
    // rated 3 and one rated 4 give 2.31 and 2.90.
    block.target_lower_sum += band.lower;
    block.target_upper_sum += band.upper;
    if (counts_as_recalled(event.recall_feedback, strict)) {
      ++block.recalled_with_confidence;
      ++bucket.recalled;
    }
  }
}

// An average whose divisor is zero stays empty, which keeps "nothing to average" apart from a real
// average of 0.
void finish_block(CardStatsBlock& block, const BlockSums& sums) {
  if (block.estimated_cards > 0) {
    block.average_recall = sums.recall_sum / static_cast<double>(block.estimated_cards);
  }
  if (block.reviewed_cards > 0) {
    block.average_reviews_per_reviewed_card =
        static_cast<double>(sums.reviewed_events) / static_cast<double>(block.reviewed_cards);
  }
  if (sums.reached_review > 0) {
    block.average_reviews_to_review_state =
        static_cast<double>(sums.reviews_to_review) / static_cast<double>(sums.reached_review);
    // The divisor is made signed first; otherwise a negative time sum would be converted to a huge
    // unsigned number. The result drops any fraction of a second.
    block.average_time_to_review_state =
        sums.time_to_review / static_cast<std::int64_t>(sums.reached_review);
  }
}

// The pointer leads into the map itself, so it holds only while that entry exists; null means the
// key is absent.
template <typename Lookup>
const typename Lookup::mapped_type* find_value(const Lookup& lookup, const std::string& key) {
  const auto found = lookup.find(key);
  return found == lookup.end() ? nullptr : &found->second;
}

// What the block counts of one item, looked up once and shared by the blocks it belongs to.
template <typename Event>
struct ItemFacts {
  bool suspended = false;
  const CardSchedule* schedule = nullptr;
  std::span<const Event> events;
};

template <typename Event>
class BlockBuilder {
 public:
  BlockBuilder(std::int64_t now, bool strict) : now_(now), strict_(strict) {}

  void add(const ItemFacts<Event>& item) {
    ++block_.total_cards;
    ++(item.suspended ? block_.suspended_cards : block_.active_cards);
    count_state(block_, item.schedule);
    // Suspended cards still count for state, pace and calibration below; only the due and recall
    // figures leave them out.
    if (!item.suspended)
      count_due_and_recall(block_, sums_, item.schedule, now_);
    if (item.events.empty())
      return;
    ++block_.reviewed_cards;
    sums_.reviewed_events += item.events.size();
    count_learning_pace(sums_, item.schedule, item.events);
    count_calibration(block_, item.events, strict_);
  }

  CardStatsBlock finish() {
    finish_block(block_, sums_);
    return block_;
  }

 private:
  std::int64_t now_;
  bool strict_;
  CardStatsBlock block_;
  BlockSums sums_;
};

// The days with at least one review, counted over events in any order; a key's events mostly
// fall on the day of the one before.
class ReviewDays {
 public:
  // last_ merely saves set insertions for runs of equal days; the set is what removes duplicates.
  // Days 5, 5, 6, 5 cause three insertions and a count of 2.
  void add(std::int64_t reviewed_at) {
    const std::int64_t day = floor_day(reviewed_at);
    if (!last_ || *last_ != day) {
      days_.insert(day);
      last_ = day;
    }
  }
  std::uint64_t count() const { return days_.size(); }

 private:
  std::unordered_set<std::int64_t> days_;
  std::optional<std::int64_t> last_;
};

ReviewActivity build_activity(std::uint64_t review_events, std::uint64_t review_days,
                              std::span<const StoredReviewPass> passes) {
  ReviewActivity activity;
  activity.review_events = review_events;
  activity.review_days = review_days;
  if (activity.review_days > 0) {
    activity.average_reviews_per_review_day =
        static_cast<double>(activity.review_events) / static_cast<double>(activity.review_days);
  }
  for (const auto& pass : passes) {
    // A pass that finishes before it starts has a negative duration: it adds no time but still
    // counts as a pass in the averages below.
    const std::int64_t duration = saturating_sub(pass.finished_at, pass.started_at);
    activity.total_review_time = add_count(activity.total_review_time, clamped_count(duration));
    activity.questions_answered =
        add_count(activity.questions_answered, clamped_count(pass.total_questions));
    activity.unique_cards_reviewed_in_passes = add_count(activity.unique_cards_reviewed_in_passes,
                                                         clamped_count(pass.unique_cards_reviewed));
  }
  activity.review_passes = passes.size();
  if (activity.review_passes > 0) {
    activity.average_questions_per_pass = static_cast<double>(activity.questions_answered) /
                                          static_cast<double>(activity.review_passes);
    // Passes of 100 and 25 seconds with 30 questions in total give 63 seconds per pass and 5 per
    // question, both rounded up.
    activity.average_time_per_pass =
        divide_rounding_up(activity.total_review_time, activity.review_passes);
    if (activity.questions_answered > 0) {
      activity.average_time_per_question =
          divide_rounding_up(activity.total_review_time, activity.questions_answered);
    }
  }
  return activity;
}

// The three blocks over the items, each item's events given by events_of(position, item).
template <typename Event, typename EventsOf>
LearningDashboardModel build_blocks(std::span<const DashboardItemKey> items,
                                    const CardScheduleMap& schedules, const DatumKeySet& suspended,
                                    EventsOf events_of, std::int64_t now, bool strict_recall_rule) {
  BlockBuilder<Event> all(now, strict_recall_rule);
  BlockBuilder<Event> standard(now, strict_recall_rule);
  BlockBuilder<Event> reversed(now, strict_recall_rule);
  bool has_reversed = false;
  for (std::size_t position = 0; position < items.size(); ++position) {
    const DashboardItemKey& item = items[position];
    ItemFacts<Event> facts;
    facts.suspended = suspended.contains(item.datum_key);
    facts.schedule = find_value(schedules, item.datum_key);
    // Both the position and the item are passed because one builder finds events by key and the
    // other by index.
    facts.events = events_of(position, item);
    all.add(facts);
    (item.reversed ? reversed : standard).add(facts);
    has_reversed = has_reversed || item.reversed;
  }
  LearningDashboardModel model;
  model.all_cards = all.finish();
  model.standard_cards = standard.finish();
  if (has_reversed)
    model.reversed_cards = reversed.finish();
  model.strict_recall_rule = strict_recall_rule;
  return model;
}

}  // namespace

bool counts_as_recalled(RecallFeedback feedback, bool strict_recall_rule) {
  switch (feedback) {
    case RecallFeedback::Again:
      return false;
    case RecallFeedback::Hard:
      return !strict_recall_rule;
    case RecallFeedback::Good:
    case RecallFeedback::Easy:
      return true;
  }
  // Reached only by a value outside the named ratings, which then counts as not recalled.
  return false;
}

LearningDashboardModel build_learning_dashboard_model(std::span<const DashboardItemKey> items,
                                                      const CardScheduleMap& schedules,
                                                      const DatumKeySet& suspended,
                                                      const DashboardHistory& history,
                                                      std::span<const StoredReviewPass> passes,
                                                      std::int64_t now, bool strict_recall_rule) {
  LearningDashboardModel model = build_blocks<ReviewEvent>(
      items, schedules, suspended,
      [&history](std::size_t, const DashboardItemKey& item) {
        const auto* events = find_value(history, item.datum_key);
        return events ? std::span<const ReviewEvent>(*events) : std::span<const ReviewEvent>();
      },
      now, strict_recall_rule);
  std::uint64_t review_events = 0;
  ReviewDays days;
  // Covers every key in the history, including keys that no item uses, so review_events can exceed
  // what the blocks count.
  for (const auto& [key, events] : history) {
    review_events += events.size();
    for (const auto& event : events)
      days.add(event.reviewed_at_unix_seconds);
  }
  model.activity = build_activity(review_events, days.count(), passes);
  return model;
}

LearningDashboardModel build_learning_dashboard_model(std::span<const DashboardItemKey> items,
                                                      const CardScheduleMap& schedules,
                                                      const DatumKeySet& suspended,
                                                      const ReviewRatingRuns& ratings,
                                                      std::span<const std::uint32_t> item_runs,
                                                      std::span<const StoredReviewPass> passes,
                                                      std::int64_t now, bool strict_recall_rule) {
  LearningDashboardModel model = build_blocks<ReviewRating>(
      items, schedules, suspended,
      [&](std::size_t position, const DashboardItemKey&) {
        // The index is not checked, so item_runs needs an entry for each item, in the same order
        // as `items`.
        return ratings.of(item_runs[position]);
      },
      now, strict_recall_rule);
  ReviewDays days;
  // Walks the ratings once rather than run by run through the items, so a run shared by a card and
  // its reverse counts once.
  for (const ReviewRating& rating : ratings.ratings)
    days.add(rating.reviewed_at_unix_seconds);
  model.activity = build_activity(ratings.ratings.size(), days.count(), passes);
  return model;
}

}  // namespace velmor
