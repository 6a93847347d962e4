/*
 * Checks how large an exam gets, how typed answers are compared, and the path from drawn questions
 * to totals. start_exam_pass fills state.session and returns the questions; finish_exam_pass takes
 * them back with the answers, empties the session and returns the totals. The fixture tests run
 * this over a deck of ten cards and read the status text and the database as well, since an exam
 * must leave no review rows behind.
 */
#include "app/study/exams.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

using testing::kDay;
using testing::kNow;
using Rows = std::vector<std::string>;

struct CountCase {
  std::uint64_t candidates;
  ExamSetup setup;
  std::uint64_t questions;
};

// A percentage is rounded up, and the result stays between 1 and the number of candidates: 0% of
// 10 gives 1, and a count of 50 among 10 gives 10. The kHuge rows rule out a plain 64-bit product
// of candidates and percentage, which would overflow. Half of 2^64 - 1 rounds up to 2^63, which is
// kHuge / 2 + 1.
TEST(ExamQuestionCount, CountsAndPercentagesOfTheCandidates) {
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  const CountCase cases[] = {
      {10, {25, true}, 3},  // 250 / 100 leaves a remainder
      {10, {20, true}, 2},         {10, {0, true}, 1},
      {10, {150, true}, 10},       {10, {100, true}, 10},
      {10, {0, false}, 1},         {10, {50, false}, 10},
      {10, {4, false}, 4},         {1, {1, true}, 1},
      {1, {7, false}, 1},          {kHuge, {50, true}, kHuge / 2 + 1},
      {kHuge, {100, true}, kHuge},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(exam_question_count(c.setup, c.candidates), c.questions)
        << c.candidates << " candidates, value " << c.setup.value
        << (c.setup.is_percentage ? "%" : "");
  }
}

struct MatchCase {
  std::string_view expected;
  std::string_view typed;
  bool matches;
};

// Case, inner spaces, punctuation and the number of line breaks still count. An empty expected
// answer matches a reply of blanks, because both normalize to nothing.
TEST(ExamAnswerMatching, TrimsWhiteSpaceAndUnifiesLineEndsOnly) {
  const MatchCase cases[] = {
      {"Paris", "  Paris \r\n", true},
      {"Paris", "paris", false},
      {"Paris", "\u00a0Paris\u3000", true},  // no-break and ideographic spaces
      {"Paris", "\tParis\u2003\n", true},
      {"line one\r\nline two", "line one\nline two", true},
      {"line one\r\nline two", "line one\rline two", true},
      {"line one\nline two", "line one\n\nline two", false},
      {"Paris France", "Paris  France", false},
      {"Paris", "Pa ris", false},
      {"Paris", "Paris.", false},
      {"", "   ", true},
  };
  for (const MatchCase& c : cases) {
    const ExamAnswer answer{"card:1", "capital", std::string(c.expected), std::string(c.typed),
                            false};
    EXPECT_EQ(exam_answer_matches(answer), c.matches) << c.expected << " / " << c.typed;
  }
  // Each lone CR is a line break of its own, so two of them leave an empty line, while the breaks
  // at both ends are trimmed away.
  EXPECT_EQ(normalize_answer_text(" \r\n a\r\rb\r\n\u3000"), "a\n\nb");
}

class ExamTest : public testing::AppStateTest {
 protected:
  // Ten cards, ids 1 to 10.
  ExamTest() {
    std::string text = "deck_version=2\n:::\n";
    for (int id = 1; id <= 10; ++id) {
      const std::string n = std::to_string(id);
      // Question and answer carry the card's id, so a test can work out both texts from a key such
      // as card:4.
      text += "q" + n + "\n---\na" + n + "\n=" + n + "=\n";
    }
    write_deck(text);
  }

  // Gives one row of three counts joined by bars; 0|0|0 means that no event, schedule or pass was
  // written.
  Rows review_rows() const {
    return rows(
        "SELECT (SELECT COUNT(*) FROM review_events), (SELECT COUNT(*) FROM card_schedules), "
        "(SELECT COUNT(*) FROM review_passes)");
  }
};

TEST_F(ExamTest, AnExamDrawsDistinctActiveCardsAndHoldsItsPass) {
  {
    ReviewStore store = this->store();
    ASSERT_TRUE(set_card_suspended(store, "card:2", true));
    ASSERT_TRUE(set_card_suspended(store, "card:5", true));
    ASSERT_TRUE(defer_card_until(store, "card:7", kNow + kDay));
    // A deferral that has ended counts as active again.
    ASSERT_TRUE(defer_card_until(store, "card:9", kNow - 1));
  }
  AppState state = opened();
  // Ten cards less 2, 5 and 7 leave seven. Half of that is 3.5, which the start below rounds up to
  // 4 questions.
  EXPECT_EQ(count_exam_candidates(state), 7u);
  state.last_due_count = 3;

  const std::optional<StartedExam> exam = start_exam_pass(state, {50, true, false});
  ASSERT_TRUE(exam) << state.status_message;
  EXPECT_EQ(state.status_message, "Started an exam pass through 4 cards.");
  EXPECT_EQ(exam->started_at, kNow);
  ASSERT_EQ(exam->questions.size(), 4u);
  std::set<std::string> keys;
  for (const ExamQuestion& question : exam->questions) {
    keys.insert(question.datum_key);
    const std::string n = question.datum_key.substr(5);
    EXPECT_EQ(question.prompt, "q" + n);
    EXPECT_EQ(question.response, "a" + n);
  }
  EXPECT_EQ(keys.size(), 4u);
  for (const char* excluded : {"card:2", "card:5", "card:7"}) {
    EXPECT_FALSE(keys.contains(excluded)) << excluded;
  }
  ASSERT_TRUE(state.session);
  EXPECT_FALSE(state.session->was_scheduled);
  EXPECT_EQ(state.session->queue.size(), 4u);
  EXPECT_FALSE(state.last_due_count);

  // Three answers for four questions: the first matches once its leading space is trimmed, the
  // second matches exactly, and the third differs but carries the mark true.
  const std::vector<ExamAnswer> answers = {
      {exam->questions[0].datum_key, "", exam->questions[0].response,
       " " + exam->questions[0].response, true},
      {exam->questions[1].datum_key, "", exam->questions[1].response, exam->questions[1].response,
       true},
      {exam->questions[2].datum_key, "", exam->questions[2].response, "close enough", true},
  };
  const ExamTotals totals = finish_exam_pass(state, *exam, answers, kNow + 95);
  // Four questions, three answers, two matches, one accepted despite its text, none wrong, 95
  // seconds, and true because a question stayed unanswered.
  EXPECT_EQ(totals, (ExamTotals{4, 3, 2, 1, 0, 95, true}));
  EXPECT_EQ(state.status_message, "Completed exam pass with 3 answers.");
  EXPECT_FALSE(state.session);
  // An exam changes neither the history nor the schedules.
  EXPECT_EQ(review_rows(), Rows{"0|0|0"});
}

TEST_F(ExamTest, ClosingWithoutAnswersOrWithAClockBehindTheStart) {
  AppState state = opened();
  const std::optional<StartedExam> exam = start_exam_pass(state, {4, false, true});
  ASSERT_TRUE(exam);
  // The end lies 50 seconds before the start, yet the duration comes out as 0 and not as a
  // negative number.
  EXPECT_EQ(finish_exam_pass(state, *exam, {}, kNow - 50), (ExamTotals{4, 0, 0, 0, 0, 0, true}));
  EXPECT_EQ(state.status_message, "No cards were reviewed in this pass.");

  const std::optional<StartedExam> one = start_exam_pass(state, {1, false, false});
  ASSERT_TRUE(one);
  EXPECT_EQ(state.status_message, "Started an exam pass through 1 card.");
  const std::vector<ExamAnswer> wrong = {
      {one->questions[0].datum_key, "", one->questions[0].response, "no idea", false}};
  EXPECT_EQ(finish_exam_pass(state, *one, wrong, kNow), (ExamTotals{1, 1, 0, 0, 1, 0, false}));
  EXPECT_EQ(state.status_message, "Completed exam pass with 1 answer.");
  EXPECT_EQ(review_rows(), Rows{"0|0|0"});
}

TEST_F(ExamTest, NoExamStartsWithoutActiveCards) {
  {
    ReviewStore store = this->store();
    for (int id = 1; id <= 10; ++id) {
      ASSERT_TRUE(set_card_suspended(store, "card:" + std::to_string(id), true));
    }
  }
  AppState state = opened();
  EXPECT_EQ(count_exam_candidates(state), 0u);
  // An older pass in the slot shows that this refused start empties it.
  auto older = start_review_pass({0}, 10, false, 1, kNow);
  ASSERT_TRUE(older);
  state.session = std::move(*older);
  EXPECT_FALSE(start_exam_pass(state, {5, false, false}));
  EXPECT_EQ(state.status_message, "No cards are available to start a pass.");
  EXPECT_FALSE(state.session);
}

TEST_F(ExamTest, StoreAndClockFailuresAreReported) {
  AppState state = opened();
  {
    const platform::ScopedClockOverride early(ClockReading{-1, 0});
    EXPECT_FALSE(start_exam_pass(state, {5, false, false}));
    EXPECT_EQ(state.status_message,
              "Could not build the review queue: second time provided was later than self");
    // Counting goes on at time 0.
    EXPECT_EQ(count_exam_candidates(state), 10u);
  }
  sql("ALTER TABLE card_reversals RENAME TO moved_reversals;");
  // With the table gone there is no count at all, which differs from the count of 0 given when no
  // card is active.
  EXPECT_FALSE(count_exam_candidates(state));
  EXPECT_FALSE(start_exam_pass(state, {5, false, false}));
  EXPECT_TRUE(state.status_message.starts_with("Could not build the review queue: "))
      << state.status_message;
  EXPECT_FALSE(state.session);
}

TEST(ExamQuestions, SkipIndicesPastTheItems) {
  const std::vector<StudyItem> items = {
      {1, "p1", "r1", false, "card:1", 0, false},
      {std::nullopt, "r1", "p1", false, "card:1:reverse", 0, true},
  };
  // Index 5 lies past the two items and is dropped; the others keep the order of this list, so the
  // reverse comes first.
  const std::vector<std::size_t> indices = {1, 5, 0};
  EXPECT_EQ(exam_questions_for(indices, items),
            (std::vector<ExamQuestion>{{"card:1:reverse", "r1", "p1"}, {"card:1", "p1", "r1"}}));
}

}  // namespace
}  // namespace velmor
