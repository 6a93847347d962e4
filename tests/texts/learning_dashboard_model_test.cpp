/*
 * Checks the numbers that build_learning_dashboard_model computes from item keys, schedules,
 * suspended keys, review history and review passes at a given time. DashboardFixture holds one
 * small deck whose results can be followed by hand, and several tests read different parts of the
 * model built from it. The others use tiny decks for one rule each: recall bands, empty input,
 * extreme stored values and day boundaries. The model has a block for all cards, one for standard
 * cards, an optional one for reversed cards, and the activity totals.
 */
#include "texts/learning_dashboard_model.hpp"
#include "engine/stored_rows.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace velmor {
namespace {

constexpr std::int64_t kDay = 86'400;
// A whole number of days, so kNow is the first second of day 1,000 and small positive offsets
// remain within the same day.
constexpr std::int64_t kNow = 1'000 * kDay;

// The defaults describe a card with no stability, no interval and no last review, which cannot be
// given a recall estimate.
CardSchedule schedule_of(std::string key, MemoryState state, std::int64_t due,
                         double stability = 0.0, std::int64_t interval = 0,
                         std::optional<std::int64_t> last_review = std::nullopt) {
  CardSchedule schedule = blank_card_schedule(std::move(key));
  schedule.memory_state = state;
  schedule.due_at_unix_seconds = due;
  schedule.stability_days = stability;
  schedule.interval_seconds = interval;
  schedule.last_reviewed_at_unix_seconds = last_review;
  return schedule;
}

ReviewEvent event_of(std::int64_t id, std::string key, std::int64_t at, PromptGuess guess,
                     RecallFeedback feedback) {
  ReviewEvent event;
  event.id = id;
  event.datum_key = std::move(key);
  event.reviewed_at_unix_seconds = at;
  event.prompt_guess = guess;
  event.recall_feedback = feedback;
  return event;
}

// Initial and total questions get the same number, so these tests do not tell which of the two is
// counted.
StoredReviewPass pass_of(std::int64_t started, std::int64_t finished, std::int64_t questions,
                         std::int64_t unique_cards) {
  StoredReviewPass pass;
  pass.started_at = started;
  pass.finished_at = finished;
  pass.initial_questions = questions;
  pass.total_questions = questions;
  pass.unique_cards_reviewed = unique_cards;
  return pass;
}

// One small deck whose every number is worked out by hand below.
struct DashboardFixture {
  // Changing a row here changes the expected numbers of several tests. The second field marks an
  // item as reversed, which decides its block.
  std::vector<DashboardItemKey> items = {
      {"card:1", false},                    // review, overdue, estimated at risk
      {"card:1:reverse", true},             // learning, due exactly now, estimated likely known
      {"card:2", false},                    // no schedule: new and due
      {"card:3", false},                    // suspended, review state
      {"fnv1a64:00000000000000aa", false},  // relearning, not due, no last review
  };
  // card:2 has no entry, which is what makes it new. card:3 is past its due time but suspended, so
  // it must stay out of the due and recall numbers.
  CardScheduleMap schedules = {
      {"card:1",
       schedule_of("card:1", MemoryState::Review, kNow - 10, 30.0, 10 * kDay, kNow - 90 * kDay)},
      {"card:1:reverse", schedule_of("card:1:reverse", MemoryState::Learning, kNow, 5.0, 0, kNow)},
      {"card:3",
       schedule_of("card:3", MemoryState::Review, kNow - kDay, 20.0, 20 * kDay, kNow - kDay)},
      {"fnv1a64:00000000000000aa",
       schedule_of("fnv1a64:00000000000000aa", MemoryState::Relearning, kNow + kDay, 1.0, 600)},
  };
  DatumKeySet suspended = {"card:3"};
  // Each event repeats the key it is filed under. The reverse's answer comes 5 seconds after
  // card:1's first one, so the two fall on the same day.
  DashboardHistory history = {
      {"card:1",
       {event_of(1, "card:1", kNow - 100 * kDay, PromptGuess::DontKnow, RecallFeedback::Again),
        event_of(2, "card:1", kNow - 95 * kDay, PromptGuess::NoGuess, RecallFeedback::Again),
        event_of(3, "card:1", kNow - 90 * kDay, PromptGuess::CertainlyKnow, RecallFeedback::Good)}},
      {"card:3",
       {event_of(4, "card:3", kNow - kDay, PromptGuess::ProbablyKnow, RecallFeedback::Hard)}},
      {"card:1:reverse",
       {event_of(5, "card:1:reverse", kNow - 100 * kDay + 5, PromptGuess::ProbablyDontKnow,
                 RecallFeedback::Easy)}},
  };
  std::vector<StoredReviewPass> passes = {pass_of(0, 100, 6, 3), pass_of(200, 251, 4, 2)};

  // The strict flag changes which answers count as recalled; the rest of the input is the same for
  // both.
  LearningDashboardModel build(bool strict) const {
    return build_learning_dashboard_model(items, schedules, suspended, history, passes, kNow,
                                          strict);
  }
};

TEST(LearningDashboardModel, CountsStatesDueAndRecallOfEveryBlock) {
  const auto model = DashboardFixture{}.build(false);
  const auto& all = model.all_cards;
  EXPECT_EQ(all.total_cards, 5u);
  EXPECT_EQ(all.active_cards, 4u);
  EXPECT_EQ(all.suspended_cards, 1u);
  EXPECT_EQ(all.new_cards, 1u);
  EXPECT_EQ(all.learning_cards, 1u);
  // Suspended cards still count by memory state: these are card:1 and card:3.
  EXPECT_EQ(all.review_cards, 2u);
  EXPECT_EQ(all.relearning_cards, 1u);
  EXPECT_EQ(all.cards_in_review, 2u);
  // card:1 (overdue), the reverse (due exactly now) and card:2 (no schedule).
  EXPECT_EQ(all.due_now_cards, 3u);
  EXPECT_EQ(all.overdue_cards, 1u);
  // card:1: S = min(10, 30), t = 90 days, R = 0.5; the reverse reviewed now: R = 1.
  EXPECT_EQ(all.estimated_cards, 2u);
  ASSERT_TRUE(all.average_recall.has_value());
  // The mean of 0.5 and 1. The hand-worked values agree with R = 1 / (1 + t / (9 * S)), in days:
  // for card:1, 1 / (1 + 90 / 90) = 0.5. The reverse has an interval of 0, which does not cap its
  // stability of 5.
  EXPECT_DOUBLE_EQ(*all.average_recall, 0.75);
  EXPECT_EQ(all.likely_known_cards, 1u);
  EXPECT_EQ(all.at_risk_cards, 1u);

  ASSERT_TRUE(model.reversed_cards.has_value());
  EXPECT_EQ(model.reversed_cards->total_cards, 1u);
  EXPECT_EQ(model.reversed_cards->learning_cards, 1u);
  EXPECT_EQ(model.standard_cards.total_cards, 4u);
  // Of the four standard cards, card:1 alone has an estimate: card:2 has no schedule, card:3 is
  // suspended, and the relearning card has no last review.
  EXPECT_EQ(model.standard_cards.estimated_cards, 1u);
  EXPECT_DOUBLE_EQ(*model.standard_cards.average_recall, 0.5);
}

TEST(LearningDashboardModel, CalibratesConfidenceUnderBothRecallRules) {
  const DashboardFixture fixture;
  const auto lenient = fixture.build(false).all_cards;
  const auto strict = fixture.build(true).all_cards;
  // Rated answers: 1/Again, 4/Good, 3/Hard (suspended card counts), 2/Easy; one unrated.
  EXPECT_EQ(lenient.answered_with_confidence, 4u);
  EXPECT_EQ(lenient.not_answered, 1u);
  EXPECT_EQ(lenient.recalled_with_confidence, 3u);
  // The Hard answer makes the difference: it is a recall under the lenient rule and not under the
  // strict one.
  EXPECT_EQ(strict.recalled_with_confidence, 2u);
  // Buckets count from 0, so index 2 holds the "probably know" answers, here the Hard one of
  // card:3.
  EXPECT_EQ(lenient.confidence_buckets[2].answers, 1u);
  EXPECT_EQ(lenient.confidence_buckets[2].recalled, 1u);
  EXPECT_EQ(strict.confidence_buckets[2].recalled, 0u);
  EXPECT_EQ(lenient.confidence_buckets[0].recalled, 0u);
  // One summand per rated answer, in the order of the events: don't know, certainly know, probably
  // know, probably don't know. The sums are 1.68 and 2.32; the unrated answer adds nothing.
  EXPECT_DOUBLE_EQ(lenient.target_lower_sum, 0.00 + 0.95 + 0.68 + 0.05);
  EXPECT_DOUBLE_EQ(lenient.target_upper_sum, 0.05 + 1.00 + 0.95 + 0.32);
  EXPECT_TRUE(fixture.build(true).strict_recall_rule);
}

TEST(LearningDashboardModel, MeasuresLearningPaceAndActivity) {
  const auto model = DashboardFixture{}.build(false);
  const auto& all = model.all_cards;
  EXPECT_EQ(all.reviewed_cards, 3u);
  // Five answers over the three items that have history; the two without any do not lower the
  // average.
  EXPECT_DOUBLE_EQ(*all.average_reviews_per_reviewed_card, 5.0 / 3.0);
  // card:1 reached review at its third answer, 10 days after the first; card:3 at its first.
  EXPECT_DOUBLE_EQ(*all.average_reviews_to_review_state, 2.0);
  // (10 days + 0 days) / 2, since a card that arrives with its first answer needs no time.
  EXPECT_EQ(*all.average_time_to_review_state, 5 * kDay);

  const auto& activity = model.activity;
  EXPECT_EQ(activity.review_events, 5u);
  EXPECT_EQ(activity.review_days, 4u);  // the reverse's answer shares a day with card:1's first
  EXPECT_DOUBLE_EQ(*activity.average_reviews_per_review_day, 1.25);
  EXPECT_EQ(activity.review_passes, 2u);
  EXPECT_EQ(activity.questions_answered, 10u);
  EXPECT_EQ(activity.unique_cards_reviewed_in_passes, 5u);
  EXPECT_DOUBLE_EQ(*activity.average_questions_per_pass, 5.0);
  EXPECT_EQ(activity.total_review_time, 151u);
  // Average times round up: 151 / 2 = 75.5 gives 76, and below 151 / 10 = 15.1 gives 16, where
  // rounding to the nearest would give 15.
  EXPECT_EQ(*activity.average_time_per_pass, 76u);
  EXPECT_EQ(*activity.average_time_per_question, 16u);
}

TEST(LearningDashboardModel, EmptyDeckHasZerosAndNoAverages) {
  const auto model = build_learning_dashboard_model({}, {}, {}, {}, {}, 0, false);
  // Equal to a default block: the counts are zero and the averages are absent, so nothing is
  // divided by zero.
  EXPECT_EQ(model.all_cards, CardStatsBlock{});
  EXPECT_EQ(model.standard_cards, CardStatsBlock{});
  EXPECT_FALSE(model.reversed_cards.has_value());
  EXPECT_EQ(model.activity, ReviewActivity{});
}

TEST(LearningDashboardModel, DeckWithoutReverseItemsHasEqualStandardAndAllBlocks) {
  DashboardFixture fixture;
  // Removes the reverse at index 1, while its schedule and history stay in the maps. The reversed
  // block must then be absent, not filled with zeros.
  fixture.items.erase(fixture.items.begin() + 1);
  const auto model = fixture.build(false);
  EXPECT_FALSE(model.reversed_cards.has_value());
  EXPECT_EQ(model.standard_cards, model.all_cards);
}

// One schedule and the band it must fall in. A missing seconds_since_review means no last review;
// a negative one puts the review after now.
struct RecallCase {
  const char* name;
  double stability;
  std::int64_t interval;
  std::optional<std::int64_t> seconds_since_review;
  bool estimated;
  bool likely_known;
  bool at_risk;
};

// Band edges: at least 0.9 is likely known, 0.7 up to 0.9 is neither, below 0.7 is at risk.
const RecallCase kRecallCases[] = {
    {"reviewed now", 10.0, 10 * kDay, 0, true, true, false},
    {"S=10 after 10 days gives 0.8999999999999999", 10.0, 10 * kDay, 10 * kDay, true, false, false},
    {"one second earlier is above 0.9", 10.0, 10 * kDay, 10 * kDay - 1, true, true, false},
    {"S=7 after 27 days is exactly 0.7", 7.0, 7 * kDay, 27 * kDay, true, false, false},
    {"one second later is below 0.7", 7.0, 7 * kDay, 27 * kDay + 1, true, false, true},
    {"stability capped by a shorter interval", 30.0, 10 * kDay, 90 * kDay, true, false, true},
    {"a review after now counts back", 10.0, 0, -kDay, true, true, false},
    {"no last review", 10.0, 10 * kDay, std::nullopt, false, false, false},
    {"stability and interval zero", 0.0, 0, 5 * kDay, false, false, false},
    {"zero stability is not raised by the interval", 0.0, kDay, kDay, false, false, false},
    {"a NaN stability takes the interval", std::numeric_limits<double>::quiet_NaN(), kDay, kDay,
     true, false, false},
};

TEST(LearningDashboardModel, SortsEstimatesIntoRecallBands) {
  for (const auto& c : kRecallCases) {
    SCOPED_TRACE(c.name);
    std::optional<std::int64_t> last;
    // Left empty otherwise, so the row without a last review really reaches the model without one.
    if (c.seconds_since_review)
      last = kNow - *c.seconds_since_review;
    const std::vector<DashboardItemKey> items = {{"card:9", false}};
    // Due tomorrow and not suspended, so the outcome depends on stability, interval and review
    // time.
    const CardScheduleMap schedules = {
        {"card:9",
         schedule_of("card:9", MemoryState::Review, kNow + kDay, c.stability, c.interval, last)}};
    const auto block =
        build_learning_dashboard_model(items, schedules, {}, {}, {}, kNow, false).all_cards;
    EXPECT_EQ(block.estimated_cards, c.estimated ? 1u : 0u);
    EXPECT_EQ(block.average_recall.has_value(), c.estimated);
    // A row with both band flags false is still estimated: it lies from 0.7 up to 0.9.
    EXPECT_EQ(block.likely_known_cards, c.likely_known ? 1u : 0u);
    EXPECT_EQ(block.at_risk_cards, c.at_risk ? 1u : 0u);
  }
}

TEST(LearningDashboardModel, ItemWhoseAnswersAreAllAgainHasNotReachedReview) {
  const std::vector<DashboardItemKey> items = {{"card:4", false}};
  // The stored state says Review, but no answer is better than Again. The card counts as reviewed,
  // yet there is no answer at which it arrived, so both averages stay absent.
  const CardScheduleMap schedules = {
      {"card:4", schedule_of("card:4", MemoryState::Review, kNow, 1.0, kDay, kNow)}};
  const DashboardHistory history = {
      {"card:4",
       {event_of(1, "card:4", kNow - 5, PromptGuess::NoGuess, RecallFeedback::Again),
        event_of(2, "card:4", kNow, PromptGuess::NoGuess, RecallFeedback::Again)}}};
  const auto block =
      build_learning_dashboard_model(items, schedules, {}, history, {}, kNow, false).all_cards;
  EXPECT_EQ(block.reviewed_cards, 1u);
  EXPECT_FALSE(block.average_reviews_to_review_state.has_value());
  EXPECT_FALSE(block.average_time_to_review_state.has_value());
}

TEST(LearningDashboardModel, ExtremeAndNegativeStoredValuesNeitherCrashNorGoNegative) {
  const std::vector<DashboardItemKey> items = {{"card:5", false}};
  const auto min = std::numeric_limits<std::int64_t>::min();
  const auto max = std::numeric_limits<std::int64_t>::max();
  // The smallest due time and the largest last review lie at the ends of the range, where a plain
  // signed difference such as 0 - min would overflow.
  const CardScheduleMap schedules = {
      {"card:5", schedule_of("card:5", MemoryState::Review, min, 10.0, kDay, max)}};
  const DashboardHistory history = {
      {"card:5", {event_of(1, "card:5", min, PromptGuess::NoGuess, RecallFeedback::Good)}}};
  // A pass finished before it started, with negative stored counts.
  const std::vector<StoredReviewPass> passes = {pass_of(max, min, -3, -1)};
  const auto model =
      build_learning_dashboard_model(items, schedules, {}, history, passes, 0, false);
  EXPECT_EQ(model.all_cards.due_now_cards, 1u);
  EXPECT_EQ(model.activity.review_days, 1u);
  // The pass ends before it starts, which counts as zero time, not as a negative or wrapped one.
  EXPECT_EQ(model.activity.total_review_time, 0u);
  EXPECT_EQ(model.activity.questions_answered, 0u);
  EXPECT_EQ(model.activity.unique_cards_reviewed_in_passes, 0u);
  // One pass with zero time has an average of 0, while the missing questions below leave no
  // average at all.
  EXPECT_EQ(*model.activity.average_time_per_pass, 0u);
  EXPECT_FALSE(model.activity.average_time_per_question.has_value());
}

TEST(LearningDashboardModel, PassTotalsStopAtTheLargestCountInsteadOfWrapping) {
  const auto min = std::numeric_limits<std::int64_t>::min();
  const auto max = std::numeric_limits<std::int64_t>::max();
  // From min to max is 2^64 - 1 seconds, so a single pass already fills the unsigned total. Two
  // question counts of 2^63 - 1 still fit, and the third reaches the limit.
  const std::vector<StoredReviewPass> passes(3, pass_of(min, max, max, max));
  const auto model = build_learning_dashboard_model({}, {}, {}, {}, passes, 0, false);
  const auto largest = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(model.activity.total_review_time, largest);
  EXPECT_EQ(model.activity.questions_answered, largest);
  EXPECT_EQ(model.activity.unique_cards_reviewed_in_passes, largest);
  // 2^64 - 1 is divisible by 3, so the rounding has no effect here.
  EXPECT_EQ(*model.activity.average_time_per_pass, largest / 3);
  EXPECT_EQ(*model.activity.average_time_per_question, 1u);
}

TEST(LearningDashboardModel, NegativeReviewTimesBelongToTheEarlierDay) {
  const std::vector<DashboardItemKey> items = {{"card:6", false}};
  const DashboardHistory history = {
      {"card:6",
       {event_of(1, "card:6", -1, PromptGuess::NoGuess, RecallFeedback::Good),
        event_of(2, "card:6", 0, PromptGuess::NoGuess, RecallFeedback::Good),
        event_of(3, "card:6", -kDay + 1, PromptGuess::NoGuess, RecallFeedback::Good)}}};
  const auto model = build_learning_dashboard_model(items, {}, {}, history, {}, 0, false);
  // Seconds -1 and -86,399 belong to day -1, and second 0 to day 0. Division that rounds toward
  // zero would put all three in day 0 and give 1.
  EXPECT_EQ(model.activity.review_days, 2u);
}

}  // namespace
}  // namespace velmor
