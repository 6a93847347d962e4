/*
 * Checks a review step from grade and time to the next stability, difficulty, interval and
 * counters, then the reading of stored schedule rows. The step tests build a previous
 * CardSchedule, pass it to fsrs_next_schedule and compare the returned value. Many doubles are
 * compared exactly, so a regrouped formula can fail here although it is algebraically equal. The
 * last tests expect stored text and bytes to be refused unless they match the accepted forms.
 */
#include "engine/card_schedule.hpp"
#include "engine/fsrs.hpp"
#include "engine/stored_rows.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velmor {
namespace {

using RF = RecallFeedback;
constexpr std::int64_t kDay = 86400;

// What one step must give. The day count and the interval in seconds are separate because a failed
// review is due after 600 seconds while its day count stays at least 1.
struct ExpectedStep {
  MemoryState state;
  double stability;
  double difficulty;
  std::uint32_t elapsed_days;
  std::uint32_t scheduled_days;
  std::int64_t interval_seconds;
  std::int64_t due;
  std::uint32_t repetitions;
  std::uint32_t lapses;
};

// The key is fixed to card:1, so callers must start from a schedule with that key. The stored time
// and grade must be those of the review just made.
void expect_step(const CardSchedule& s, const ExpectedStep& e, RF grade, std::int64_t now) {
  EXPECT_EQ(s.memory_state, e.state);
  // Exact comparisons: the step must give these doubles to the last bit.
  EXPECT_EQ(s.stability_days, e.stability);
  EXPECT_EQ(s.difficulty, e.difficulty);
  EXPECT_EQ(s.elapsed_days, e.elapsed_days);
  EXPECT_EQ(s.scheduled_days, e.scheduled_days);
  EXPECT_EQ(s.interval_seconds, e.interval_seconds);
  EXPECT_EQ(s.due_at_unix_seconds, e.due);
  EXPECT_EQ(s.repetitions, e.repetitions);
  EXPECT_EQ(s.lapses, e.lapses);
  EXPECT_EQ(s.last_reviewed_at_unix_seconds, now);
  EXPECT_EQ(s.last_recall_feedback, grade);
  EXPECT_EQ(s.datum_key, "card:1");
}

TEST(FsrsStep, WorkedSequenceOfFourReviews) {
  struct Step {
    RF grade;
    std::int64_t now;
    ExpectedStep expected;
  };
  // The gaps between the times give the elapsed days: 1700259300 - 1700000000 is three days and
  // 100 seconds, so 3. Stability rounds to the day count, 2.4 to 2 and 9.35 to 9. The last review
  // comes 700 seconds after the lapse, so 0 days have elapsed and stability stays at 2.8159 even
  // for Easy.
  const Step steps[] = {
      {RF::Good, 1700000000, {MemoryState::Review, 2.4, 4.93, 0, 2, 172800, 1700172800, 1, 0}},
      {RF::Good,
       1700259300,
       {MemoryState::Review, 9.345657996095147, 4.93, 3, 9, 777600, 1701036900, 2, 0}},
      {RF::Again,
       1701296100,
       {MemoryState::Relearning, 2.815925725888259, 6.632799999999999, 12, 3, 600, 1701296700, 3,
        1}},
      {RF::Easy,
       1701296800,
       {MemoryState::Review, 2.815925725888259, 5.764371999999998, 0, 3, 259200, 1701556000, 4, 1}},
  };
  CardSchedule schedule = blank_card_schedule("card:1");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    schedule = fsrs_next_schedule(schedule, step.grade, step.now);
    expect_step(schedule, step.expected, step.grade, step.now);
  }
}

TEST(FsrsStep, HardAndEasyScaleTheGrowthOfALaterSuccess) {
  // From the second worked review, ten days later; values worked out from the step's formulas.
  struct Case {
    RF grade;
    double stability;
    double difficulty;
    std::uint32_t days;
  };
  // Stability 9.3457 grows about 1.52 times for Hard, 3.07 for Good and 7.16 for Easy. Difficulty
  // shifts by 0.86 per grade away from Good: Hard gives (4.93 + 0.86) * 0.99 + 0.0493 = 5.7814,
  // while Good leaves 4.93 where it is.
  const Case cases[] = {
      {RF::Hard, 14.1666094345837, 5.7814, 14},
      {RF::Good, 28.68178278027264, 4.93, 29},
      {RF::Easy, 66.89166642310471, 4.078599999999999, 67},
  };
  CardSchedule previous = blank_card_schedule("card:1");
  previous = fsrs_next_schedule(previous, RF::Good, 1700000000);
  previous = fsrs_next_schedule(previous, RF::Good, 1700259300);
  const std::int64_t now = 1700259300 + 10 * kDay + 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.grade));
    const auto s = fsrs_next_schedule(previous, c.grade, now);
    expect_step(s,
                {MemoryState::Review, c.stability, c.difficulty, 10, c.days, c.days * kDay,
                 now + c.days * kDay, 3, 0},
                c.grade, now);
  }
}

TEST(FsrsStep, FirstReviewFailed) {
  const auto s = fsrs_next_schedule(blank_card_schedule("card:1"), RF::Again, 1700000000);
  // Failing a new card counts as a lapse and leads to Learning, not Relearning. Stability 0.4
  // would round to 0 days, so the day count is held at 1.
  expect_step(s, {MemoryState::Learning, 0.4, 6.81, 0, 1, 600, 1700000600, 1, 1}, RF::Again,
              1700000000);
}

// Builds a card with a review history. Repetitions 6 and lapses 2 are nonzero, so a step that
// restarts a counter differs visibly from one that adds to it.
CardSchedule reviewed(double stability, double difficulty, std::int64_t last_review,
                      MemoryState state = MemoryState::Review) {
  CardSchedule s = blank_card_schedule("card:1");
  s.memory_state = state;
  s.stability_days = stability;
  s.difficulty = difficulty;
  s.last_reviewed_at_unix_seconds = last_review;
  s.repetitions = 6;
  s.lapses = 2;
  return s;
}

TEST(FsrsStep, FirstReviewIsDecidedByStateOrStability) {
  struct Case {
    std::string_view name;
    CardSchedule previous;
    RF grade;
    double stability;
    std::uint32_t lapses;
    MemoryState state;
  };
  // A step treated as a first review restarts lapses at 0, or at 1 for Again, while repetitions go
  // on from 6 to 7. NaN needs its own row because ordered comparisons with it are false, so a
  // plain check for stability <= 0 would let it into the formulas.
  const Case cases[] = {
      {"New with a stability", reviewed(50.0, 3.0, 0, MemoryState::New), RF::Easy, 5.8, 0,
       MemoryState::Review},
      {"Review with stability 0", reviewed(0.0, 3.0, 0), RF::Hard, 0.6, 0, MemoryState::Review},
      {"Relearning with a negative stability", reviewed(-1.0, 3.0, 0, MemoryState::Relearning),
       RF::Again, 0.4, 1, MemoryState::Learning},
      {"NaN stability", reviewed(std::nan(""), 3.0, 0), RF::Good, 2.4, 0, MemoryState::Review},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = fsrs_next_schedule(c.previous, c.grade, 10 * kDay);
    EXPECT_EQ(s.stability_days, c.stability);
    EXPECT_EQ(s.lapses, c.lapses);
    EXPECT_EQ(s.memory_state, c.state);
    EXPECT_EQ(s.repetitions, 7U);
  }
}

TEST(FsrsStep, ElapsedDaysTruncateAndNeverGoNegative) {
  struct Case {
    std::int64_t seconds_since_review;
    std::uint32_t days;
  };
  // One second short of a day counts as 0 days. A review dated before the last one also gives 0,
  // not a huge unsigned count.
  const Case cases[] = {{86399, 0}, {86400, 1}, {3 * kDay + 100, 3}, {-5 * kDay, 0}};
  const std::int64_t last = 1700000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds_since_review);
    const auto s =
        fsrs_next_schedule(reviewed(10.0, 5.0, last), RF::Good, last + c.seconds_since_review);
    EXPECT_EQ(s.elapsed_days, c.days);
    if (c.days == 0) {
      // R = 1: a success leaves the stability where it was.
      EXPECT_EQ(s.stability_days, 10.0);
    }
  }
}

TEST(FsrsStep, SameDayLapseUsesThePostLapseFormulaWithoutDecay) {
  const auto s = fsrs_next_schedule(reviewed(10.0, 5.0, 1000), RF::Again, 2000);
  // Again is two grades below Good, hence the -2.0: (1.72 + 5.0) * 0.99 + 0.0493 is about 6.7021.
  // The stability below uses this new difficulty, not the old 5.0.
  const double d = (-2.0 * -0.86 + 5.0) * 0.99 + 0.0493;
  EXPECT_EQ(s.difficulty, d);
  // With no day elapsed the exponent is 0, and the result is about 2.5 days, down from 10. The
  // grouping matters, as regrouped floating-point products can differ in the last bit.
  EXPECT_EQ(s.stability_days,
            std::exp(0.0) * ((std::pow(11.0, 0.34) - 1.0) * (std::pow(d, -0.05) * 2.18)));
  EXPECT_EQ(s.interval_seconds, 600);
  EXPECT_EQ(s.due_at_unix_seconds, 2600);
  EXPECT_GE(s.scheduled_days, 1U);
  EXPECT_EQ(s.lapses, 3U);
  EXPECT_EQ(s.memory_state, MemoryState::Relearning);
}

TEST(FsrsStep, ClampsStabilityDifficultyAndInterval) {
  // Growth from 364 passes the 365-day cap, and difficulty (1.0 - 0.86) * 0.99 + 0.0493, about
  // 0.19, is raised to 1.
  const auto easy = fsrs_next_schedule(reviewed(364.0, 1.0, 0), RF::Easy, 400 * kDay);
  EXPECT_EQ(easy.stability_days, 365.0);
  EXPECT_EQ(easy.scheduled_days, 365U);
  EXPECT_EQ(easy.interval_seconds, 365 * kDay);
  EXPECT_EQ(easy.difficulty, 1.0);

  // The opposite limits hold here: difficulty would be about 11.65 and is cut to 10, and stability
  // would be about 0.06 and is raised to 0.1.
  const auto hard_again = fsrs_next_schedule(reviewed(0.1, 10.0, 0), RF::Again, 0);
  EXPECT_EQ(hard_again.difficulty, 10.0);
  EXPECT_EQ(hard_again.stability_days, 0.1);
  EXPECT_EQ(hard_again.scheduled_days, 1U);
}

TEST(FsrsStep, HardNeverLowersStability) {
  for (const double difficulty : {1.0, 5.0, 10.0}) {
    for (const std::int64_t days : {0, 1, 30, 1000}) {
      const auto s = fsrs_next_schedule(reviewed(20.0, difficulty, 0), RF::Hard, days * kDay);
      EXPECT_GE(s.stability_days, 20.0) << difficulty << " " << days;
    }
  }
}

TEST(FsrsStep, ExtremeTimesSaturate) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  // The gap from min to max does not fit in a signed 64-bit integer, so a plain subtraction would
  // overflow. Adding an interval of days to max - 10 would overflow too, so the due time stops at
  // max.
  const auto late = fsrs_next_schedule(reviewed(10.0, 5.0, min), RF::Good, max - 10);
  EXPECT_EQ(late.elapsed_days, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(late.due_at_unix_seconds, max);

  CardSchedule worn = reviewed(10.0, 5.0, 0);
  worn.repetitions = std::numeric_limits<std::uint32_t>::max();
  worn.lapses = std::numeric_limits<std::uint32_t>::max();
  // Counters at their maximum stay there instead of wrapping to 0.
  const auto again = fsrs_next_schedule(worn, RF::Again, min);
  EXPECT_EQ(again.repetitions, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(again.lapses, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(again.elapsed_days, 0U);
  EXPECT_EQ(again.due_at_unix_seconds, min + 600);
}

// The numbers in the row all differ, so two fields swapped in parsing would show up in the
// comparison.
CardScheduleRow stored_row(std::string state, std::optional<std::uint8_t> last_feedback) {
  return CardScheduleRow{"card:5", std::move(state), 1234, 2.5, 4.5,  3,
                         4,        345600,           7,    1,   1200, last_feedback};
}

TEST(StoredSchedule, ParsesTheFourStatesAndChecksTheLastGrade) {
  struct Case {
    std::string state;
    std::optional<std::uint8_t> last_feedback;
    std::optional<MemoryState> parsed;
    std::string_view error;
  };
  // State names match exactly: a capital letter, a longer word or a leading space is refused, and
  // the error quotes the text untouched, hence the two spaces before review. A missing grade is
  // accepted.
  const Case cases[] = {
      {"new", std::nullopt, MemoryState::New, ""},
      {"learning", 1, MemoryState::Learning, ""},
      {"review", 4, MemoryState::Review, ""},
      {"relearning", 2, MemoryState::Relearning, ""},
      {"Review", 3, std::nullopt, "invalid stored memory state: Review"},
      {"reviewing", 3, std::nullopt, "invalid stored memory state: reviewing"},
      {" review", 3, std::nullopt, "invalid stored memory state:  review"},
      {"review", 0, std::nullopt,
       "invalid stored recall feedback: rating value must be between 1 and 4, got 0"},
      {"review", 5, std::nullopt,
       "invalid stored recall feedback: rating value must be between 1 and 4, got 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const auto parsed = parse_memory_state(stored_row(c.state, c.last_feedback));
    if (!c.parsed) {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(display_text(parsed.error()), c.error);
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << display_text(parsed.error());
    EXPECT_EQ(parsed->memory_state, *c.parsed);
    EXPECT_EQ(memory_state_text(parsed->memory_state), c.state);
    const std::optional<RF> feedback =
        c.last_feedback ? std::optional<RF>(static_cast<RF>(*c.last_feedback)) : std::nullopt;
    EXPECT_EQ(*parsed, (CardSchedule{"card:5", *c.parsed, 1234, 2.5, 4.5, 3, 4, 345600, 7, 1, 1200,
                                     feedback}));
  }
}

TEST(StoredRatings, BytesOutsideTheirRangeAreRefused) {
  // The two scales differ at 0, which is a valid prompt guess but not a valid recall feedback. The
  // casts to int make a failure print a number, because a std::uint8_t streams as a character.
  for (std::uint8_t value = 0; value < 8; ++value) {
    EXPECT_EQ(prompt_guess_from_byte(value).has_value(), value <= 4) << int(value);
    EXPECT_EQ(recall_feedback_from_byte(value).has_value(), value >= 1 && value <= 4) << int(value);
  }
  EXPECT_EQ(recall_feedback_from_byte(3), RF::Good);
  EXPECT_EQ(prompt_guess_from_byte(0), PromptGuess::NoGuess);
}

}  // namespace
}  // namespace velmor
