// Exams on a real deck and review database: how many questions a setup gives, the totals of a
// closed exam, and that nothing of an exam reaches the review database.
#include "app/exams.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "support/temp_dir.hpp"

namespace velmor {
namespace {

// Writes cards without ids, closed by a plain `===`. Zero cards give an empty text, which the
// empty-deck test opens as a deck.
std::string deck_of(int cards) {
  std::string text;
  for (int i = 1; i <= cards; ++i) {
    text += "prompt " + std::to_string(i) + "\n---\nresponse " + std::to_string(i) + "\n===\n";
  }
  return text;
}

// Aborts when the deck can't be opened: the function has to return a state, so the fatal gtest
// assertions, which need a void function, can't be used here.
AppState open_deck(const testing::TempDir& folder, int cards) {
  const Path deck = folder / "words.velmor-deck";
  testing::write_file(deck, deck_of(cards));
  auto state = open_deck_at_path(deck, Language::English, EffectiveSettings{});
  if (!state) {
    ADD_FAILURE() << state.error();
    std::abort();
  }
  return std::move(*state);
}

// Rows of every table that a review, a schedule or a pass would write.
std::vector<long long> review_row_counts(const Path& database) {
  // A second connection, opened read-only, so that counting can't itself change the database.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<long long> counts;
  for (const char* table :
       {"review_events", "card_schedules", "review_passes", "review_pass_items", "card_states"}) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << table;
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    counts.push_back(sqlite3_column_int64(statement, 0));
    // Each statement must be finalized before the close, because `sqlite3_close` refuses a
    // connection that still has one.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return counts;
}

TEST(Exams, TheSetupGivesTheNumberOfQuestions) {
  testing::TempDir folder;
  AppState state = open_deck(folder, 10);
  ASSERT_EQ(count_exam_candidates(state), 10u);
  struct Case {
    ExamSetup setup;
    std::size_t questions;
  };
  // The setup's first flag makes the value a percentage. Of 10 cards, 25 percent is 2.5 and gives
  // 3 questions; 0 still gives 1, and 150 percent or a plain 50 stop at the 10 cards there are.
  // The last case sets the third flag, and the count stays the 4 asked for.
  const Case cases[] = {
      {{25, true, false}, 3}, {{0, true, false}, 1},    {{150, true, false}, 10},
      {{0, false, false}, 1}, {{50, false, false}, 10}, {{4, false, true}, 4},
  };
  // One state serves all the cases, so each pass is closed at the end of its round before the next
  // one starts.
  for (const Case& c : cases) {
    const std::optional<StartedExam> started = start_exam_pass(state, c.setup);
    ASSERT_TRUE(started) << state.status_message;
    EXPECT_EQ(started->questions.size(), c.questions) << c.setup.value;
    EXPECT_NE(state.session, nullptr);
    EXPECT_FALSE(state.session->was_scheduled);
    // The set drops repeated keys, so its size falls short if a card was asked twice.
    std::set<std::string> keys;
    for (const ExamQuestion& question : started->questions) {
      keys.insert(question.datum_key);
    }
    EXPECT_EQ(keys.size(), c.questions) << "a card asked twice";
    // The total counts the questions asked, even when no answer is handed in.
    EXPECT_EQ(finish_exam_pass(state, *started, {}, started->started_at).total_questions,
              c.questions);
  }
}

TEST(Exams, ClosingCountsTheAnswersAndWritesNothing) {
  testing::TempDir folder;
  AppState state = open_deck(folder, 4);
  // Taken after the open, so that whatever the open itself writes isn't charged to the exam.
  const std::vector<long long> before = review_row_counts(state.review_db_path);
  const std::optional<StartedExam> started = start_exam_pass(state, {100, true, false});
  ASSERT_TRUE(started);
  EXPECT_EQ(state.status_message, "Started an exam pass through 4 cards.");
  std::vector<ExamAnswer> answers;
  for (const ExamQuestion& q : started->questions) {
    // The typed answer starts as an exact copy of the response, and the last field marks it as
    // accepted by the user.
    answers.push_back({q.datum_key, q.prompt, q.response, q.response, true});
  }
  answers[1].answer = " " + answers[1].response + "\r\n";  // still exact
  answers[2].answer = "something else";                    // accepted by the user
  // Three answers to four questions make the exam end early. The first two are exact, the second
  // after trimming, and the third counts as accepted but not exact.
  answers.pop_back();
  const ExamTotals totals = finish_exam_pass(state, *started, answers, started->started_at + 30);
  EXPECT_EQ(totals, (ExamTotals{.total_questions = 4,
                                .submitted_answers = 3,
                                .exact_matches = 2,
                                .accepted_non_exact = 1,
                                .incorrect_answers = 0,
                                .elapsed_seconds = 30,
                                .ended_early = true}));
  EXPECT_EQ(state.status_message, "Completed exam pass with 3 answers.");
  EXPECT_EQ(state.session, nullptr);
  EXPECT_EQ(review_row_counts(state.review_db_path), before);
}

TEST(Exams, NoAnswersAndAClockGoingBack) {
  testing::TempDir folder;
  AppState state = open_deck(folder, 2);
  const std::optional<StartedExam> started = start_exam_pass(state, {2, false, false});
  ASSERT_TRUE(started);
  // The end lies 100 seconds before the start; the elapsed time is then 0 and not negative.
  const ExamTotals totals = finish_exam_pass(state, *started, {}, started->started_at - 100);
  EXPECT_EQ(totals, (ExamTotals{.total_questions = 2, .elapsed_seconds = 0, .ended_early = true}));
  EXPECT_EQ(state.status_message, "No cards were reviewed in this pass.");
}

TEST(Exams, AnEmptyDeckStartsNothing) {
  testing::TempDir folder;
  AppState state = open_deck(folder, 0);
  EXPECT_EQ(count_exam_candidates(state), 0u);
  // An empty deck gives no exam, and the reason is found in the status message alone.
  EXPECT_EQ(start_exam_pass(state, {5, false, false}), std::nullopt);
  EXPECT_EQ(state.status_message, "No cards are available to start a pass.");
  EXPECT_EQ(state.session, nullptr);
}

TEST(Exams, MatchingTrimsAndUnifiesLineEndsOnly) {
  struct Case {
    std::string_view response;
    std::string_view typed;
    bool matches;
  };
  // Outer white space goes, Unicode blanks such as U+00A0 and U+3000 included, and `\r\n`, `\r`
  // and `\n` count as the same line end. Case and the blanks inside a line still matter.
  const Case cases[] = {
      {"Paris", "  Paris \r\n", true},
      {"Paris", "paris", false},
      {"Paris", "\u00A0Paris\u3000", true},
      {"a\r\nb", "a\nb", true},
      {"a\r\nb", "a\rb", true},
      {"a b", "a  b", false},
  };
  for (const Case& c : cases) {
    const ExamAnswer answer{"k", "p", std::string(c.response), std::string(c.typed), false};
    EXPECT_EQ(exam_answer_matches(answer), c.matches) << c.typed;
  }
}

}  // namespace
}  // namespace velmor
