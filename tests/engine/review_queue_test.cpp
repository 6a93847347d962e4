/*
 * Pins down how a review queue is chosen and ordered, down to exact orders for given seeds. The
 * first tests fix the random generator and the shuffle, because the later expected orders rest on
 * them. QueueInput then builds candidates and schedules, and build runs them through
 * build_review_queue at the fixed time kNow. The queue takes due learning cards, due reviews and
 * new cards in that order, then not yet due cards if the minimum size asks for them. Due cards are
 * sorted by due time and shuffled only within windows of an hour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/card_schedule.hpp"
#include "engine/random.hpp"
#include "engine/review_queue.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kNow = 1'000'000;

// A draw moves the state on by kGoldenGamma, so two draws from 0 leave twice that. The value of
// derive(0, 1) equals the second draw of a generator started at 0, which ties the derived seeds to
// the same sequence.
TEST(SplitMix64, MatchesThePublishedSequenceAndTheDerivedSeeds) {
  EXPECT_EQ(SplitMix64::first(0), 0xe220a8397b1dcdafULL);
  SplitMix64 random(0);
  EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(random.state(), 2 * SplitMix64::kGoldenGamma);
  EXPECT_EQ(SplitMix64::derive(0, 1), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(SplitMix64::derive(0, 2), 0x06c45d188009454fULL);
  EXPECT_EQ(SplitMix64::derive(0, 3), 0xf88bb8a8724c81ecULL);
  EXPECT_EQ(SplitMix64::derive(0, 4), 0x1b39896a51a8749bULL);
}

TEST(SeededShuffle, FisherYatesFromTheEnd) {
  // The order is written out in full, so a change in the direction of the walk or in how a draw
  // becomes an index shows up here.
  std::vector<int> items = {0, 1, 2, 3, 4};
  seeded_shuffle(std::span(items), 0);
  EXPECT_EQ(items, (std::vector<int>{2, 3, 0, 4, 1}));
  std::vector<int> one = {7};
  seeded_shuffle(std::span(one), 0);
  EXPECT_EQ(one, std::vector<int>{7});
}

// The candidates of a queue: study items with the given keys.
class QueueInput {
 public:
  explicit QueueInput(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      items_.push_back(StudyItem{i + 1, "q", "a", false, format_card_key(i + 1), i, false});
    }
    // Runs after items_ has its final size, since a later push_back could move the items in
    // memory.
    for (const StudyItem& item : items_) {
      candidates_.push_back(ReviewCandidate{item.datum_key, item});
    }
  }

  // Gives the candidate at this index a schedule; a candidate without one counts as new. The
  // interval carries the index, 602 for index 2, so a test can tell whose schedule reached the
  // queue item. A second call for the same index replaces the first.
  void schedule(std::size_t index, MemoryState state, std::int64_t due) {
    CardSchedule s = blank_card_schedule(items_[index].datum_key);
    s.memory_state = state;
    s.due_at_unix_seconds = due;
    s.interval_seconds = 600 + static_cast<std::int64_t>(index);
    s.last_reviewed_at_unix_seconds = due - 600;
    s.last_recall_feedback = RecallFeedback::Hard;
    schedules_[s.datum_key] = s;
  }

  // Due schedules of keys that no candidate has.
  void schedule_others(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // The candidates' keys start at 1 and stay far below 1'000'000, so the two sets cannot meet.
      // Being due, these cards would show up at once if the queue were built from the schedules.
      CardSchedule s = blank_card_schedule(format_card_key(1'000'000 + i));
      s.memory_state = MemoryState::Review;
      s.due_at_unix_seconds = kNow - 1;
      schedules_[s.datum_key] = s;
    }
  }

  std::vector<ReviewQueueItem> build(std::uint64_t minimum, std::uint64_t seed = 0) const {
    return build_review_queue(candidates_, schedules_, QueueConfig{minimum, kNow, seed});
  }

 private:
  std::vector<StudyItem> items_;
  std::vector<ReviewCandidate> candidates_;
  CardScheduleMap schedules_;
};

// Reduces a queue to its candidates' positions, so that a whole order can be compared at once.
std::vector<std::size_t> indices(const std::vector<ReviewQueueItem>& queue) {
  std::vector<std::size_t> result;
  for (const ReviewQueueItem& item : queue) {
    result.push_back(item.key_index);
  }
  return result;
}

TEST(ReviewQueue, NewCardsAreShuffledWithTheirOwnSeed) {
  const QueueInput input(5);
  const auto queue = input.build(0);
  // The same five values shuffled with the plain seed 0 come out as 2 3 0 4 1 in the shuffle test
  // above. The different order here shows that new cards do not use the queue's seed directly.
  EXPECT_EQ(indices(queue), (std::vector<std::size_t>{4, 1, 3, 2, 0}));
  for (const ReviewQueueItem& item : queue) {
    EXPECT_TRUE(item.is_due);
    EXPECT_FALSE(item.not_yet_due);
    EXPECT_EQ(item.due_at_unix_seconds, 0);
    EXPECT_EQ(item.interval_seconds, 0);
    EXPECT_EQ(item.last_reviewed_at_unix_seconds, std::nullopt);
    EXPECT_EQ(item.last_recall_feedback, std::nullopt);
    EXPECT_EQ(item.datum_key, format_card_key(item.key_index + 1));
  }
}

TEST(ReviewQueue, DueTimesWithinAnHourShareAWindow) {
  QueueInput input(5);
  // Given out of order, so that the sort is seen too.
  const std::int64_t due[] = {4600, 2000, 1000, 9000, 4700};
  // Both learning states are mixed on purpose, as they share one bucket. The expected order fits
  // windows measured from their first due time: 1000 to 4600 spans exactly 3600 seconds, 4700
  // opens the next window although it is only 100 after 4600, and 9000 is 4300 further on.
  for (std::size_t i = 0; i < 5; ++i) {
    input.schedule(i, i % 2 == 0 ? MemoryState::Learning : MemoryState::Relearning, due[i]);
  }
  // Sorted: a=2 (1000), b=1 (2000), c=0 (4600), d=4 (4700), e=3 (9000); seed 0 gives c b a d e.
  EXPECT_EQ(indices(input.build(0)), (std::vector<std::size_t>{0, 1, 2, 4, 3}));
}

TEST(ReviewQueue, EqualDueTimesKeepTheirInputOrderBeforeTheShuffle) {
  // Each due bucket draws on its own seed number: 1 for learning and relearning, 2 for review.
  struct Case {
    MemoryState state;
    std::uint64_t seed_number;
  };
  for (const Case c : {Case{MemoryState::Review, 2}, Case{MemoryState::Relearning, 1}}) {
    SCOPED_TRACE(memory_state_text(c.state));
    QueueInput input(40);
    for (std::size_t i = 0; i < 40; ++i) {
      // The gap of 8900 seconds keeps the two groups in separate windows, and equal times within a
      // group leave the sort free to reorder them unless it is stable.
      input.schedule(i, c.state, i < 20 ? 9000 : 100);
    }
    // Two windows of equal due times: the later-given ones (due 100) first, each in input order,
    // then shuffled as windows 0 and 1 of the bucket's seed.
    std::vector<std::size_t> early, late;
    for (std::size_t i = 0; i < 20; ++i) {
      early.push_back(i + 20);
      late.push_back(i);
    }
    // Seeds are derived twice, from the queue's seed to the bucket and from the bucket to the
    // window, so the numbering of both is part of the expected order.
    const std::uint64_t seed = SplitMix64::derive(7, c.seed_number);
    seeded_shuffle(std::span(early), SplitMix64::derive(seed, 0));
    seeded_shuffle(std::span(late), SplitMix64::derive(seed, 1));
    early.insert(early.end(), late.begin(), late.end());
    EXPECT_EQ(indices(input.build(0, 7)), early);
  }
}

TEST(ReviewQueue, WindowBoundaryIsInclusive) {
  // Two cards in one window change places for some seeds, while cards in separate windows keep
  // their order for all of them. Trying 64 seeds therefore tells the two cases apart without
  // relying on one particular shuffle.
  for (const std::int64_t gap : {3600, 3601}) {
    bool ever_swapped = false;
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
      QueueInput input(2);
      input.schedule(0, MemoryState::Review, 10'000);
      input.schedule(1, MemoryState::Review, 10'000 + gap);
      ever_swapped |= indices(input.build(0, seed)).front() == 1;
    }
    EXPECT_EQ(ever_swapped, gap == 3600) << gap;
  }
}

TEST(ReviewQueue, ExtremeDueTimesDoNotWrapIntoOneWindow) {
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  // The difference max - min wraps to -1 in 64 bits, which would pass as less than an hour. The
  // window function is called directly because a card due at max would not be due at kNow and so
  // would not share a bucket with the other.
  for (std::uint64_t seed = 0; seed < 16; ++seed) {
    std::vector<ReviewQueueItem> items(2);
    items[0].due_at_unix_seconds = min;
    items[0].key_index = 0;
    items[1].due_at_unix_seconds = max;
    items[1].key_index = 1;
    shuffle_within_due_windows(items, seed);
    EXPECT_EQ(indices(items), (std::vector<std::size_t>{0, 1})) << seed;
  }
}

TEST(ReviewQueue, BucketsComeInOrderAndStatesDecideTheBucket) {
  // Index 4 gets no schedule and so is the new card. A card in state New that does have a schedule
  // goes with the reviews. The two reviews are 50 seconds apart and share a window, so either
  // order is right.
  QueueInput input(6);
  input.schedule(0, MemoryState::Review, kNow - 50);       // due review
  input.schedule(1, MemoryState::Learning, kNow + 1);      // not yet due
  input.schedule(2, MemoryState::New, kNow);               // due exactly now: due review
  input.schedule(3, MemoryState::Relearning, kNow - 10);   // due learning
  input.schedule(5, MemoryState::Relearning, kNow + 999);  // not yet due
  const auto queue = input.build(0);
  ASSERT_EQ(queue.size(), 4U);
  EXPECT_EQ(queue[0].key_index, 3U);
  EXPECT_TRUE((queue[1].key_index == 0 && queue[2].key_index == 2) ||
              (queue[1].key_index == 2 && queue[2].key_index == 0));
  EXPECT_EQ(queue[3].key_index, 4U);
  const ReviewQueueItem& now_due = queue[1].key_index == 2 ? queue[1] : queue[2];
  EXPECT_TRUE(now_due.is_due);
  EXPECT_EQ(now_due.due_at_unix_seconds, kNow);
  EXPECT_EQ(now_due.interval_seconds, 602);
  EXPECT_EQ(now_due.last_reviewed_at_unix_seconds, kNow - 600);
  EXPECT_EQ(now_due.last_recall_feedback, RecallFeedback::Hard);
}

TEST(ReviewQueue, MinimumSizeFillsWithNotYetDueCardsButNeverCuts) {
  QueueInput input(6);
  input.schedule(0, MemoryState::Review, kNow - 5);
  for (std::size_t i = 2; i < 6; ++i) {
    input.schedule(i, MemoryState::Review, kNow + 100 * static_cast<std::int64_t>(i));
  }
  struct Case {
    std::uint64_t minimum;
    std::size_t length;
  };
  // Index 0 is due and index 1 is new, so the queue holds two cards even for a minimum of 0 or 1.
  // A minimum of 4 adds two of the four waiting cards, and 100 adds all four without being
  // reached.
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{4, 4}, Case{100, 6}}) {
    SCOPED_TRACE(c.minimum);
    const auto queue = input.build(c.minimum);
    ASSERT_EQ(queue.size(), c.length);
    EXPECT_EQ(queue[0].key_index, 0U);
    EXPECT_EQ(queue[1].key_index, 1U);
    for (std::size_t i = 2; i < queue.size(); ++i) {
      EXPECT_TRUE(queue[i].not_yet_due);
      EXPECT_FALSE(queue[i].is_due);
      EXPECT_GE(queue[i].key_index, 2U);
    }
  }
  // The filled cards come in random order, not soonest first (worked out by hand for seed 0).
  const auto full = indices(input.build(100));
  EXPECT_EQ(std::vector<std::size_t>(full.begin() + 2, full.end()),
            (std::vector<std::size_t>{4, 5, 2, 3}));
}

TEST(ReviewQueue, SameInputsGiveTheSameQueueAndSeedsOnlyReorder) {
  QueueInput input(40);
  for (std::size_t i = 0; i < 30; ++i) {
    const auto state = i % 3 == 0 ? MemoryState::Learning : MemoryState::Review;
    // Indices 0 to 4 are due later and index 5 exactly now, which leaves 25 due cards and 10 new
    // ones. That meets the minimum of 35 with no filling, so both seeds must hold the same cards
    // and differ only in order.
    input.schedule(i, state, kNow + 500 - 100 * static_cast<std::int64_t>(i));
  }
  const auto first = input.build(35, 99);
  EXPECT_EQ(first, input.build(35, 99));
  const auto other = input.build(35, 100);
  EXPECT_NE(indices(first), indices(other));
  auto a = indices(first), b = indices(other);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST(ReviewQueue, SchedulesOfOtherKeysChangeNothing) {
  // A few stray schedules and a map many times larger than the candidate list.
  for (const std::size_t others : {std::size_t{3}, std::size_t{200}}) {
    QueueInput input(12);
    for (std::size_t i = 0; i < 9; ++i) {
      const auto state = i % 2 == 0 ? MemoryState::Relearning : MemoryState::Review;
      // Indices 0 to 4 are due, 5 to 8 are not, and 9 to 11 are new. The minimum of 12 pulls in
      // the four waiting cards, so the comparison covers all the kinds of card a queue can hold.
      input.schedule(i, state, kNow - 4000 + 1000 * static_cast<std::int64_t>(i));
    }
    const auto alone = input.build(12, 5);
    ASSERT_EQ(alone.size(), 12U);
    input.schedule_others(others);
    EXPECT_EQ(input.build(12, 5), alone) << others;
  }
}

// A minimum cannot conjure up cards when there are no candidates, and with a minimum of 0 cards
// that are due even one second later stay out.
TEST(ReviewQueue, EmptyWhenNothingIsDue) {
  EXPECT_TRUE(QueueInput(0).build(10).empty());
  QueueInput input(2);
  input.schedule(0, MemoryState::Review, kNow + 1);
  input.schedule(1, MemoryState::Learning, kNow + 2);
  EXPECT_TRUE(input.build(0).empty());
}

}  // namespace
}  // namespace velmor
