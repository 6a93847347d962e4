/*
 * Checks the plain-text learning dashboard by comparing rendered strings with the exact wording
 * expected. The tests fill statistics, activity or whole-dashboard values by hand, pass them to a
 * rendering function together with a language, and then compare the complete result or search it
 * for single lines. Figures with no data behind them must read as unavailable instead of as zero.
 * The last test splits whole dashboards into lines and pairs them by position across languages, so
 * it needs translations with the same number of lines as the English text.
 */
#include "texts/learning_dashboard_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "texts/time_format.hpp"

namespace velmor {
namespace {

constexpr Language kEnglish = Language::English;

// Ratings start at 1 and the array at 0, so rating 3 fills confidence_buckets[2], and a rating of
// 0 would wrap to a huge index. The overall totals keep their defaults, so an observed rate in the
// rendered text comes from this one bucket.
CardStatsBlock block_with_bucket(int rating, std::uint64_t answers, std::uint64_t recalled) {
  CardStatsBlock block;
  block.confidence_buckets[static_cast<std::size_t>(rating - 1)] = {answers, recalled};
  return block;
}

// Counts read 0 while averages and rates read Not available, since there is nothing to divide by.
// The target bands still appear because they depend on the rating, not on answers. The last line
// has no line feed, and the comparison is exact.
constexpr std::string_view kEmptyBlock =
    "Cards:\n"
    "Total cards: 0\n"
    "Active cards: 0\n"
    "Suspended cards: 0\n"
    "New cards: 0\n"
    "Learning cards: 0\n"
    "Review cards: 0\n"
    "Relearning cards: 0\n"
    "Available now: 0\n"
    "Scheduled and overdue: 0\n"
    "\n"
    "Estimated recall now:\n"
    "Cards with estimates: 0\n"
    "Average estimated recall: Not available\n"
    "Likely known cards: 0\n"
    "At-risk cards: 0\n"
    "\n"
    "Confidence calibration:\n"
    "Recall rule: Lenient: Hard, Good, and Easy count as recalled\n"
    "Answers with confidence ratings: 0\n"
    "Target recall range: Not available\n"
    "Observed recall rate: Not available\n"
    "Calibration: Not available\n"
    "By confidence:\n"
    "1. Don't know: target 0.0% to 5.0%; observed Not available; answers: 0; Not available\n"
    "2. Probably don't know: target 5.0% to 32.0%; observed Not available; answers: 0; Not "
    "available\n"
    "3. Probably know: target 68.0% to 95.0%; observed Not available; answers: 0; Not available\n"
    "4. Certainly know: target 95.0% to 100.0%; observed Not available; answers: 0; Not "
    "available\n"
    "Revealed without confidence: 0\n"
    "\n"
    "Learning pace:\n"
    "Cards with review history: 0\n"
    "Cards currently in review: 0\n"
    "Average reviews per reviewed card: Not available\n"
    "Average reviews to first review state: Not available\n"
    "Average time to first review state: Not available";

TEST(LearningDashboardText, EmptyBlockShowsNotAvailableForEveryMissingFigure) {
  EXPECT_EQ(dashboard_block_text(kEnglish, CardStatsBlock{}, false), kEmptyBlock);
}

TEST(LearningDashboardText, StrictRuleNamesItself) {
  const auto text = dashboard_block_text(kEnglish, CardStatsBlock{}, true);
  EXPECT_NE(text.find("Recall rule: Strict: Good and Easy count as recalled\n"), std::string::npos);
}

struct BucketCase {
  int rating;
  std::uint64_t answers;
  std::uint64_t recalled;
  std::string_view line;
};

const BucketCase kBucketLines[] = {
    {1, 8, 1,
     "1. Don't know: target 0.0% to 5.0%; observed 12.5%; answers: 8; under-confident by 7.5 "
     "percentage points"},
    {3, 25, 17,
     "3. Probably know: target 68.0% to 95.0%; observed 68.0%; answers: 25; within target"},
    {1, 20, 1, "1. Don't know: target 0.0% to 5.0%; observed 5.0%; answers: 20; within target"},
    {4, 4, 3,
     "4. Certainly know: target 95.0% to 100.0%; observed 75.0%; answers: 4; over-confident by "
     "20.0 percentage points"},
    {2, 0, 0,
     "2. Probably don't know: target 5.0% to 32.0%; observed Not available; answers: 0; Not "
     "available"},
};

TEST(LearningDashboardText, CalibrationLinesCompareObservedRateWithBand) {
  for (const auto& c : kBucketLines) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(calibration_bucket_line(kEnglish, block_with_bucket(c.rating, c.answers, c.recalled),
                                      c.rating),
              c.line);
  }
}

// The sums hold the bounds of one answer rated 1 and one rated 4. Divided by 2 answers they give
// 0.95 / 2 = 47.5% and 1.05 / 2 = 52.5%, and 1 recalled of 2 is 50.0%, inside that range.
TEST(LearningDashboardText, OverallTargetIsTheMeanBandOfRatedAnswers) {
  CardStatsBlock block;
  block.answered_with_confidence = 2;
  block.recalled_with_confidence = 1;
  block.target_lower_sum = 0.00 + 0.95;
  block.target_upper_sum = 0.05 + 1.00;
  const auto text = dashboard_block_text(kEnglish, block, false);
  EXPECT_NE(text.find("Target recall range: 47.5% to 52.5%\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Observed recall rate: 50.0%\n"), std::string::npos);
  EXPECT_NE(text.find("Calibration: within target\n"), std::string::npos);
}

// Older answers are those outside recorded passes: 3 stored minus 0 answered in passes leaves 3.
// The total review time is still printed as a zero duration, while the averages left unset read
// Not available.
TEST(LearningDashboardText, ActivityWithoutPassesCountsEveryAnswerAsOlder) {
  ReviewActivity activity;
  activity.review_events = 3;
  activity.review_days = 2;
  activity.average_reviews_per_review_day = 1.5;
  const auto text = review_activity_block_text(kEnglish, activity);
  EXPECT_EQ(text,
            "Review activity:\n"
            "Stored answers: 3\n"
            "Days with answers: 2\n"
            "Average answers per active day: 1.5\n"
            "Recorded passes: 0\n"
            "Answers in recorded passes: 0\n"
            "Unique cards reviewed in recorded passes: 0\n"
            "Average answers per recorded pass: Not available\n"
            "Total review time: " +
                format_minutes_seconds(kEnglish, 0) +
                "\n"
                "Average time per recorded pass: Not available\n"
                "Average time per answer in recorded passes: Not available\n"
                "Older answers without pass timing: 3");
}

// With 10 stored answers and 10 in passes the difference is 0, and the line about older answers is
// left out instead of showing 0.
TEST(LearningDashboardText, ActivityWhoseAnswersAllLieInPassesEndsWithTheTimePerAnswer) {
  ReviewActivity activity;
  activity.review_events = 10;
  activity.questions_answered = 10;
  activity.review_passes = 2;
  activity.total_review_time = 151;
  activity.average_time_per_pass = 76;
  activity.average_time_per_question = 16;
  const auto text = review_activity_block_text(kEnglish, activity);
  const std::string ending =
      "Average time per answer in recorded passes: " + format_minutes_seconds(kEnglish, 16);
  // Without this guard a shorter text would make the unsigned subtraction below wrap, and substr
  // would throw instead of reporting a failed check.
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

TEST(LearningDashboardText, SectionsAppearOnlyWithReversedItems) {
  LearningDashboardModel model;
  const auto plain = render_learning_dashboard_text(kEnglish, model);
  EXPECT_EQ(plain.find("Standard cards"), std::string::npos);
  EXPECT_EQ(plain.rfind("Cards:\n", 0), 0u);

  // Presence alone switches the sections on: a block full of zeros is enough, so a deck's reversed
  // cards need no statistics yet.
  model.reversed_cards = CardStatsBlock{};
  const auto sections = render_learning_dashboard_text(kEnglish, model);
  // The blank lines inside the searched text tell the heading "Total cards" apart from the label
  // "Total cards: 0" in each block.
  const auto standard = sections.find("Standard cards\n\nCards:\n");
  const auto reversed = sections.find("\n\nReversed cards\n\nCards:\n");
  const auto total = sections.find("\n\nTotal cards\n\nCards:\n");
  const auto activity = sections.find("\n\nReview activity:\n");
  EXPECT_EQ(standard, 0u);
  EXPECT_LT(standard, reversed);
  EXPECT_LT(reversed, total);
  EXPECT_LT(total, activity);
}

TEST(LearningDashboardText, ReportWrapsTheDashboard) {
  EXPECT_EQ(dashboard_report_text(kEnglish, "/d/deck.velmor-deck", "/d/deck.reviews.sqlite3",
                                  "2026-01-02 03:04:05 UTC", "BODY"),
            "Learning dashboard report\n\nDeck: /d/deck.velmor-deck\nReview database: "
            "/d/deck.reviews.sqlite3\nGenerated: 2026-01-02 03:04:05 UTC\n\nBODY");
}

TEST(LearningDashboardText, SpanishAndGalicianTranslateLabelsButNotNumbers) {
  for (const auto language : {Language::Spanish, Language::Galician}) {
    const auto text = dashboard_block_text(language, block_with_bucket(1, 8, 1), false);
    EXPECT_EQ(text.find("Total cards:"), std::string::npos);
    EXPECT_EQ(text.find("Not available"), std::string::npos);
    // Spanish and Galician keep the decimal point, so 1 / 8 reads 12.5% and not 12,5%.
    EXPECT_NE(text.find("12.5%"), std::string::npos);
    EXPECT_NE(text.find("7.5 "), std::string::npos);
  }
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    // On the last line find returns npos, which min turns into the text size; start then becomes
    // size + 1 and the loop ends. Empty lines are kept: "a\n" gives "a" and "", and an empty text
    // gives one empty line.
    const auto end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every label, heading and word of the dashboard is a catalogue text: no non-empty line of a
// whole dashboard reads the same in English and in the other languages.
TEST(LearningDashboardText, EveryLineIsTranslated) {
  // Both settings bring in conditional lines, the section headings and the older-answers line (4
  // stored, 0 in passes), so that their translations are compared too.
  LearningDashboardModel model;
  model.reversed_cards = CardStatsBlock{};
  model.activity.review_events = 4;
  const auto english = lines_of(render_learning_dashboard_text(Language::English, model));
  for (const auto language : {Language::Spanish, Language::Galician}) {
    const auto translated = lines_of(render_learning_dashboard_text(language, model));
    // Equal sizes keep the index valid in both vectors and the lines paired with their
    // counterparts.
    ASSERT_EQ(translated.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      if (!english[i].empty()) {
        EXPECT_NE(translated[i], english[i]) << "line " << i;
      }
    }
  }
}

}  // namespace
}  // namespace velmor
