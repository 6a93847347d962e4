/*
 * Drives a review pass through its life: start, answers, removal of the current card, and close.
 * The pass lives in a slot that the calls change in place; a finished pass stays there until it is
 * closed, while closing, or removing its last open entry, empties the slot. A card failed for the
 * first time is put back once, at a random place behind the initial entries, so the queue can grow
 * while it is worked through. The tests follow the queue, cursor and requeue floor step by step
 * and then check the counts and times of the summary.
 */
#include "engine/review_session.hpp"
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

namespace velmor {
namespace {

using RF = RecallFeedback;
using PG = PromptGuess;
using Queue = std::vector<std::size_t>;

// Starts a pass over a list of 10 items, so queue indices below 10 have their own seen and
// requeued flags. A failed start is reported here and yields an empty slot.
ReviewPassSlot start(Queue queue, std::uint64_t seed = 0, std::int64_t started_at = 1000) {
  auto pass = start_review_pass(std::move(queue), 10, true, seed, started_at);
  EXPECT_TRUE(pass.has_value());
  return pass ? std::move(*pass) : nullptr;
}

PassAnswerResult answer(ReviewPassSlot& slot, RF feedback, PG guess = PG::ProbablyKnow,
                        std::int64_t now = 2000) {
  // Taken before the call, because recording adds to the items. The first answer of a pass gets
  // event 100, the second 101, which lets the tests write out the expected items.
  const std::int64_t event_id = 100 + static_cast<std::int64_t>(slot->items.size());
  auto result = record_pass_answer(slot, feedback, guess, event_id, now);
  EXPECT_TRUE(result.has_value());
  return result.value_or(PassAnswerResult{});
}

TEST(ReviewPass, StartsAtThePromptOfTheFirstEntry) {
  const auto pass = start_review_pass({7, 3, 9}, 10, true, 0, 1234);
  ASSERT_TRUE(pass.has_value());
  const ReviewPass& p = **pass;
  EXPECT_EQ(p.queue, (Queue{7, 3, 9}));
  EXPECT_EQ(p.cursor, 0U);
  // The floor starts at the length of the initial queue, the first index where a failed card may
  // land.
  EXPECT_EQ(p.requeue_floor, 3U);
  // Seed 0 does not start the generator at state 0; the later check on the number of draws counts
  // from this value.
  EXPECT_EQ(p.rng_state, 0x8b8b8b8b8b8b8b8bULL);
  EXPECT_EQ(p.phase, kPromptShownPhase);
  EXPECT_EQ(p.seen, std::vector<bool>(10, false));
  EXPECT_EQ(p.requeued, std::vector<bool>(10, false));
  EXPECT_TRUE(p.was_scheduled);
  EXPECT_EQ(p.started_at, 1234);

  const auto empty = start_review_pass({}, 10, true, 0, 1234);
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(debug_name(empty.error()), "EmptyReviewQueue");
}

TEST(ReviewPass, WorkedPassRequeuesEachFailedCardOnce) {
  struct Step {
    RF grade;
    std::size_t item;
    Queue queue_after;
    std::uint64_t position;
    bool was_repeat;
    bool complete;
  };
  // With the floor at 3, the failed 7 has one open place, index 3 at the end. The failed 3 may
  // then land at index 3 or 4, and seed 0 picks 4. The second failure of 7 is marked as a repeat
  // and leaves the queue alone. The pass is complete at position 5, not 3, since the requeued
  // entries count too.
  const Step steps[] = {
      {RF::Again, 7, {7, 3, 9, 7}, 1, false, false},
      {RF::Again, 3, {7, 3, 9, 7, 3}, 2, false, false},
      {RF::Good, 9, {7, 3, 9, 7, 3}, 3, false, false},
      {RF::Again, 7, {7, 3, 9, 7, 3}, 4, true, false},
      {RF::Good, 3, {7, 3, 9, 7, 3}, 5, true, true},
  };
  ReviewPassSlot slot = start({7, 3, 9});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    EXPECT_EQ(slot->queue[slot->cursor], step.item);
    // Set by hand before each answer, so that the check further down sees the phase the answer
    // itself leaves behind.
    slot->phase = 3;
    const auto result = answer(slot, step.grade);
    EXPECT_EQ(slot->queue, step.queue_after);
    EXPECT_EQ(result.position, step.position);
    EXPECT_EQ(result.queue_length, step.queue_after.size());
    EXPECT_EQ(result.complete, step.complete);
    EXPECT_EQ(slot->items.back().was_repeat, step.was_repeat);
    EXPECT_EQ(slot->items.back().position, step.position);
    EXPECT_EQ(slot->phase, kPromptShownPhase);
    // The summary stays blank until the answer that completes the pass.
    EXPECT_EQ(result.summary.items.empty(), !step.complete);
  }
  // Each requeue costs one draw, even the first one, which had a single place to choose from. The
  // failed repeat draws nothing, so three failures make two draws.
  const std::uint64_t two_draws = 0x8b8b8b8b8b8b8b8bULL + 2 * SplitMix64::kGoldenGamma;
  EXPECT_EQ(slot->rng_state, two_draws);
  ASSERT_NE(slot, nullptr);  // a complete pass stays in its slot
  const auto summary = close_running_pass(slot, 2000);
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->reviewed_cards, 5U);
  EXPECT_EQ(summary->unique_reviewed_cards, 3U);
  EXPECT_EQ(summary->again_count, 3U);
  EXPECT_EQ(summary->good_count, 2U);
  EXPECT_EQ(summary->total_cards, 5U);
  EXPECT_EQ(summary->initial_cards, 3U);
  EXPECT_EQ(
      summary->items,
      (std::vector<PassItem>{
          {100, 1, false}, {101, 2, false}, {102, 3, false}, {103, 4, true}, {104, 5, true}}));
}

TEST(ReviewPass, CompleteAnswerCarriesTheSummary) {
  ReviewPassSlot slot = start({1, 2}, 0, 1000);
  answer(slot, RF::Hard, PG::NoGuess);
  // The finish time comes from this last answer, so the pass lasts 1600 - 1000 = 600 seconds,
  // although the first answer was recorded with the later time 2000.
  const auto last = answer(slot, RF::Easy, PG::CertainlyKnow, 1600);
  ASSERT_TRUE(last.complete);
  const ReviewPassSummary& s = last.summary;
  EXPECT_EQ(s.items, (std::vector<PassItem>{{100, 1, false}, {101, 2, false}}));
  EXPECT_EQ(s.hard_count, 1U);
  EXPECT_EQ(s.easy_count, 1U);
  EXPECT_EQ(s.not_answered_count, 1U);
  EXPECT_EQ(s.certainly_know_count, 1U);
  EXPECT_EQ(s.dont_know_count + s.probably_dont_know_count + s.probably_know_count, 0U);
  EXPECT_EQ(s.started_at_unix_seconds, 1000);
  EXPECT_EQ(s.finished_at_unix_seconds, 1600);
  EXPECT_EQ(s.total_seconds, 600U);
  EXPECT_FALSE(s.ended_early);
  EXPECT_TRUE(s.scheduled);
  // Completing the pass sets the cursor back to the first entry instead of leaving it past the
  // end.
  EXPECT_EQ(slot->cursor, 0U);
}

TEST(ReviewPass, EachGradeAndGuessHasItsOwnCount) {
  // Every grade and every guess given a different number of times, so that no two counts can
  // be confused with each other.
  const std::vector<RF> grades = {RF::Again, RF::Hard, RF::Hard, RF::Good, RF::Good,
                                  RF::Good,  RF::Good, RF::Easy, RF::Easy, RF::Easy,
                                  RF::Easy,  RF::Easy, RF::Easy, RF::Easy, RF::Easy};
  const std::vector<PG> guesses = {PG::NoGuess,          PG::DontKnow,         PG::DontKnow,
                                   PG::ProbablyDontKnow, PG::ProbablyDontKnow, PG::ProbablyDontKnow,
                                   PG::ProbablyKnow,     PG::ProbablyKnow,     PG::ProbablyKnow,
                                   PG::ProbablyKnow,     PG::CertainlyKnow,    PG::CertainlyKnow,
                                   PG::CertainlyKnow,    PG::CertainlyKnow,    PG::CertainlyKnow};
  Queue queue(grades.size());
  for (std::size_t i = 0; i < queue.size(); ++i) {
    queue[i] = i;
  }
  auto pass = start_review_pass(queue, queue.size(), false, 0, 0);
  ASSERT_TRUE(pass.has_value());
  ReviewPassSlot slot = std::move(*pass);
  // The only failed card, item 0, goes back behind all 15 initial entries. The loop thus meets
  // each item once, and grade i always belongs to item i.
  for (std::size_t i = 0; i < grades.size(); ++i) {
    answer(slot, grades[i], guesses[i]);
  }
  // One requeued entry is still open here, which is why the total is 16 while 15 cards were
  // reviewed and 15 were there at the start.
  const auto s = close_running_pass(slot, 2000);
  ASSERT_TRUE(s.has_value());
  struct Count {
    std::string_view name;
    std::uint64_t actual;
    std::uint64_t expected;
  };
  const Count counts[] = {
      {"again", s->again_count, 1},
      {"hard", s->hard_count, 2},
      {"good", s->good_count, 4},
      {"easy", s->easy_count, 8},
      {"not answered", s->not_answered_count, 1},
      {"don't know", s->dont_know_count, 2},
      {"probably don't know", s->probably_dont_know_count, 3},
      {"probably know", s->probably_know_count, 4},
      {"certainly know", s->certainly_know_count, 5},
      {"reviewed", s->reviewed_cards, 15},
      {"unique", s->unique_reviewed_cards, 15},
      {"total", s->total_cards, 16},
      {"initial", s->initial_cards, 15},
  };
  for (const Count& c : counts) {
    EXPECT_EQ(c.actual, c.expected) << c.name;
  }
  EXPECT_FALSE(s->scheduled);
}

TEST(ReviewPass, FailingTheLastEntryBringsItRightBack) {
  // With a single entry, requeueing has to happen before the check for the end of the queue.
  // Otherwise the pass would be complete before the failed card had its second turn.
  ReviewPassSlot slot = start({4});
  const auto first = answer(slot, RF::Again);
  EXPECT_FALSE(first.complete);
  EXPECT_EQ(slot->queue, (Queue{4, 4}));
  EXPECT_EQ(slot->cursor, 1U);
  // Failing it again on its second turn does not put it back a third time.
  const auto second = answer(slot, RF::Again);
  EXPECT_TRUE(second.complete);
  EXPECT_EQ(second.summary.reviewed_cards, 2U);
  EXPECT_EQ(second.summary.unique_reviewed_cards, 1U);
}

TEST(ReviewPass, RequeuedEntriesLandAtOrAfterTheInitialOnes) {
  for (std::uint64_t seed = 0; seed < 32; ++seed) {
    ReviewPassSlot slot = start({0, 1, 2, 3, 4, 5}, seed);
    // Requeued cards land at index 6 or later, so these six answers fall on the six initial
    // entries whatever the seed. The order of the second half depends on the seed, hence the sort
    // before comparing.
    for (int i = 0; i < 6; ++i) {
      answer(slot, RF::Again);
    }
    ASSERT_EQ(slot->queue.size(), 12U) << seed;
    EXPECT_EQ(Queue(slot->queue.begin(), slot->queue.begin() + 6), (Queue{0, 1, 2, 3, 4, 5}));
    Queue requeued(slot->queue.begin() + 6, slot->queue.end());
    std::sort(requeued.begin(), requeued.end());
    EXPECT_EQ(requeued, (Queue{0, 1, 2, 3, 4, 5})) << seed;
  }
}

TEST(ReviewPass, IndicesOutsideTheItemListAreAnsweredButNeverRequeued) {
  // The list has one item, so index 42 has no seen or requeued flag. Its answer still counts as
  // reviewed, but it is taken as a repeat even the first time, and the number of unique cards
  // stays at 1.
  auto pass = start_review_pass({0, 42}, 1, false, 0, 0);
  ASSERT_TRUE(pass.has_value());
  ReviewPassSlot slot = std::move(*pass);
  answer(slot, RF::Good);
  const auto result = answer(slot, RF::Again);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(slot->queue, (Queue{0, 42}));
  EXPECT_TRUE(slot->items.back().was_repeat);
  EXPECT_EQ(result.summary.unique_reviewed_cards, 1U);
}

TEST(ReviewPass, RemovingTheCurrentEntry) {
  ReviewPassSlot slot = start({1, 2, 3});
  answer(slot, RF::Again);  // queue 1 2 3 1, the cursor on item 2
  EXPECT_TRUE(
      std::holds_alternative<pass_removal::StillRunning>(remove_current_from_pass(slot, 2000)));
  EXPECT_EQ(slot->queue, (Queue{1, 3, 1}));
  // The removed card was one of the initial entries, so the floor drops from 3 to 2 with it and
  // still marks the first place behind them.
  EXPECT_EQ(slot->requeue_floor, 2U);

  slot->phase = 0;  // response shown: nothing changes
  EXPECT_TRUE(
      std::holds_alternative<pass_removal::NotApplicable>(remove_current_from_pass(slot, 2000)));
  EXPECT_EQ(slot->queue, (Queue{1, 3, 1}));
  slot->phase = kPromptShownPhase;

  answer(slot, RF::Good);  // cursor now at the requeued 1
  EXPECT_EQ(slot->cursor, 2U);
  // Removing the last open entry leaves the queue 1 3 with the cursor at its end, which finishes
  // the pass normally rather than early. The time 900 lies before the start at 1000, so the finish
  // is held at 1000 and the duration at 0 instead of going negative.
  const auto ended = remove_current_from_pass(slot, 900);
  ASSERT_TRUE(std::holds_alternative<pass_removal::Ended>(ended));
  const auto& summary = std::get<pass_removal::Ended>(ended).summary;
  ASSERT_TRUE(summary.has_value());
  EXPECT_FALSE(summary->ended_early);
  EXPECT_EQ(summary->initial_cards, 2U);  // removing a requeued entry keeps the floor
  EXPECT_EQ(summary->total_cards, 2U);
  EXPECT_EQ(summary->items.size(), 2U);
  EXPECT_EQ(summary->total_seconds, 0U);  // clock set back before the start
  EXPECT_EQ(summary->finished_at_unix_seconds, 1000);
  EXPECT_EQ(slot, nullptr);
}

// A pass that ends with no answers has nothing to sum up, so the result says it ended but carries
// no summary, and the slot is emptied all the same.
TEST(ReviewPass, RemovingTheOnlyEntryWithoutAnswersEndsWithoutSummary) {
  ReviewPassSlot slot = start({5});
  const auto ended = remove_current_from_pass(slot, 2000);
  ASSERT_TRUE(std::holds_alternative<pass_removal::Ended>(ended));
  EXPECT_FALSE(std::get<pass_removal::Ended>(ended).summary.has_value());
  EXPECT_EQ(slot, nullptr);
}

// Each call accepts a slot without a pass and reports that in its own way: an error,
// NotApplicable, or no summary.
TEST(ReviewPass, EmptySlot) {
  ReviewPassSlot slot;
  EXPECT_FALSE(record_pass_answer(slot, RF::Good, PG::NoGuess, 1, 0).has_value());
  EXPECT_TRUE(
      std::holds_alternative<pass_removal::NotApplicable>(remove_current_from_pass(slot, 0)));
  EXPECT_FALSE(close_running_pass(slot, 0).has_value());
}

TEST(ReviewPass, ClosingEarlyEmptiesTheSlot) {
  ReviewPassSlot slot = start({1, 2, 3}, 0, 500);
  answer(slot, RF::Good, PG::DontKnow);
  // The closing time decides the duration, 800 - 500 = 300 seconds, not the time of the answer.
  // The total of 3 includes the two cards that were not reached.
  const auto summary = close_running_pass(slot, 800);
  EXPECT_EQ(slot, nullptr);
  ASSERT_TRUE(summary.has_value());
  EXPECT_TRUE(summary->ended_early);
  EXPECT_EQ(summary->total_cards, 3U);
  EXPECT_EQ(summary->reviewed_cards, 1U);
  EXPECT_EQ(summary->dont_know_count, 1U);
  EXPECT_EQ(summary->total_seconds, 300U);
  EXPECT_EQ(summary->items, (std::vector<PassItem>{{100, 1, false}}));
}

TEST(ReviewPass, SameSeedSameRequeuePositions) {
  const auto run = [](std::uint64_t seed) {
    ReviewPassSlot slot = start({0, 1, 2, 3, 4, 5, 6, 7}, seed);
    // Eight answers cover just the initial entries, as requeued cards land behind them. Items 0,
    // 2, 4 and 6 fail, so the compared queues contain four random placements.
    for (int i = 0; i < 8; ++i) {
      answer(slot, i % 2 == 0 ? RF::Again : RF::Good);
    }
    return slot->queue;
  };
  EXPECT_EQ(run(77), run(77));
}

}  // namespace
}  // namespace velmor
