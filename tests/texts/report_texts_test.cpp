/*
 * Pins the exact wording and arithmetic of the review and exam summaries, the reports that wrap
 * them, the status line and the summary shown before a pass. Small builders make the input
 * structs, and the tests then compare either the complete text or one line cut out of it. Complete
 * comparisons fix the order of lines and the blank lines between blocks, while the tables cover
 * rounding, zero counts and the choice between wordings. Text passed in by the caller, such as
 * durations, paths and finished summaries, has to come out unchanged in any language tested here.
 */
#include "texts/report_texts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {
namespace {

constexpr Language kEn = Language::English;
constexpr Language kEs = Language::Spanish;
constexpr Language kGl = Language::Galician;

// Guesses and grades in the order of the summary lines.
ReviewPassSummary pass_summary(std::uint64_t reviewed, std::uint64_t unique, std::uint64_t total,
                               std::uint64_t seconds, std::array<std::uint64_t, 5> guesses,
                               std::array<std::uint64_t, 4> grades) {
  // The scheduled and ended_early flags are not set here; tests that depend on them assign them
  // afterwards. The counts are not checked against each other, which lets the share test pass 3 of
  // 16 for one grade and leave the rest at zero.
  ReviewPassSummary summary;
  summary.reviewed_cards = reviewed;
  summary.unique_reviewed_cards = unique;
  summary.total_cards = total;
  summary.total_seconds = seconds;
  summary.not_answered_count = guesses[0];
  summary.dont_know_count = guesses[1];
  summary.probably_dont_know_count = guesses[2];
  summary.probably_know_count = guesses[3];
  summary.certainly_know_count = guesses[4];
  summary.again_count = grades[0];
  summary.hard_count = grades[1];
  summary.good_count = grades[2];
  summary.easy_count = grades[3];
  return summary;
}

// Finds a line by its beginning and returns it without the newline. The search includes the
// preceding newline, so a match in the middle of a line does not count, and neither does the very
// first line of the text. A missing line gives an empty string, which then fails the comparison in
// the caller.
std::string line_starting(const std::string& text, std::string_view start) {
  const std::size_t at = text.find(std::string("\n") + std::string(start));
  if (at == std::string::npos)
    return "";
  const std::size_t end = text.find('\n', at + 1);
  // Position at is the newline before the line, hence the +1 and -1. In "a\nbc\nd" with start "b",
  // at is 1 and end is 4, so two characters are taken from position 2. The last line has no
  // closing newline and runs to the end of the text.
  return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST(ReviewPassSummaryText, WritesTheWholeScheduledPass) {
  // 245 seconds are 4 minutes 5 seconds. Divided by 8 answers that is 30.6, written as 31, and
  // divided by 6 unique cards 40.8, written as 41. Guesses and grades each add up to 8, and the
  // shares are taken of those 8 answers, not of the 10 cards in total: 1 of 8 is 12.5%.
  ReviewPassSummary summary = pass_summary(8, 6, 10, 245, {1, 2, 1, 3, 1}, {2, 1, 4, 1});
  summary.scheduled = true;
  EXPECT_EQ(review_pass_summary_text(kEn, summary),
            "Completed one scheduled pass.\n\nUnique cards reviewed: 6\nQuestions answered: 8 of "
            "10\nTotal time: 4 minutes 5 seconds\nTime per question: 31 seconds\nTime per unique "
            "card: 41 seconds\n\nBefore response:\nNot answered: 1 (12.5%)\n1. Don't know: 2 "
            "(25.0%)\n2. Probably don't know: 1 (12.5%)\n3. Probably know: 3 (37.5%)\n4. "
            "Certainly know: 1 (12.5%)\n\nRecall feedback:\n1. Again: 2 (25.0%)\n2. Hard: 1 "
            "(12.5%)\n3. Good: 4 (50.0%)\n4. Easy: 1 (12.5%)");
}

// Ending early outranks the scheduled flag, so both rows with ended_early open alike. The flag
// matters only for a pass that ran to its end.
TEST(ReviewPassSummaryText, OpensWithHowThePassEnded) {
  const struct {
    bool ended_early;
    bool scheduled;
    std::string_view opening;
  } cases[] = {
      {true, true, "Ended the pass early.\n\n"},
      {true, false, "Ended the pass early.\n\n"},
      {false, true, "Completed one scheduled pass.\n\n"},
      {false, false, "Completed one unscheduled pass.\n\n"},
  };
  for (const auto& c : cases) {
    ReviewPassSummary summary = pass_summary(1, 1, 1, 5, {1, 0, 0, 0, 0}, {0, 0, 1, 0});
    summary.ended_early = c.ended_early;
    summary.scheduled = c.scheduled;
    EXPECT_TRUE(review_pass_summary_text(kEn, summary).starts_with(c.opening)) << c.opening;
  }
}

// With zero answers and zero unique cards there is nothing to divide by. The averages read 0
// seconds and the shares 0.0%, while the 30 seconds spent are still reported as the total.
TEST(ReviewPassSummaryText, WithoutAnswersDividesNothing) {
  const std::string text =
      review_pass_summary_text(kEn, pass_summary(0, 0, 4, 30, {0, 0, 0, 0, 0}, {0, 0, 0, 0}));
  EXPECT_EQ(line_starting(text, "Total time"), "Total time: 30 seconds");
  EXPECT_EQ(line_starting(text, "Time per question"), "Time per question: 0 seconds");
  EXPECT_EQ(line_starting(text, "Time per unique card"), "Time per unique card: 0 seconds");
  EXPECT_EQ(line_starting(text, "Not answered"), "Not answered: 0 (0.0%)");
  EXPECT_EQ(line_starting(text, "4. Easy"), "4. Easy: 0 (0.0%)");
}

// Averages round up: 61 seconds over 2 answers are 30.5 and read 31, and 1 second over 3 answers
// reads 1, not 0. A whole minute drops its seconds part, and a value of one takes the singular
// unit.
TEST(ReviewPassSummaryText, CountsTimePerAnswerUpToTheNextSecond) {
  // The last row holds the largest 64-bit value. Rounding up by first adding the divisor minus one
  // would wrap there: adding 1 gives 0. The expected half is 9223372036854775808 seconds, which is
  // 153722867280912930 minutes and 8 seconds.
  const struct {
    std::uint64_t seconds, reviewed, unique;
    std::string_view per_question, per_unique;
  } cases[] = {
      {61, 2, 1, "Time per question: 31 seconds", "Time per unique card: 1 minute 1 second"},
      {120, 2, 3, "Time per question: 1 minute", "Time per unique card: 40 seconds"},
      {1, 3, 3, "Time per question: 1 second", "Time per unique card: 1 second"},
      {0, 3, 2, "Time per question: 0 seconds", "Time per unique card: 0 seconds"},
      {18446744073709551615u, 2, 1, "Time per question: 153722867280912930 minutes 8 seconds",
       "Time per unique card: 307445734561825860 minutes 15 seconds"},
  };
  for (const auto& c : cases) {
    const std::string text =
        review_pass_summary_text(kEn, pass_summary(c.reviewed, c.unique, 5, c.seconds, {}, {}));
    EXPECT_EQ(line_starting(text, "Time per question"), c.per_question) << c.seconds;
    EXPECT_EQ(line_starting(text, "Time per unique card"), c.per_unique) << c.seconds;
  }
}

TEST(ReviewPassSummaryText, WritesSharesWithOneDecimalTiesToEven) {
  // Sixteenths give exact ties. 1 of 16 is 6.25% and goes down to 6.2, 3 of 16 is 18.75% and goes
  // up to 18.8, and 5 of 16 is 31.25% and goes down to 31.2. Rounding halves up would turn the
  // first and last into 6.3 and 31.3.
  const struct {
    std::uint64_t count, reviewed;
    std::string_view line;
  } cases[] = {
      {1, 3, "1. Again: 1 (33.3%)"},  {2, 3, "1. Again: 2 (66.7%)"}, {3, 3, "1. Again: 3 (100.0%)"},
      {0, 5, "1. Again: 0 (0.0%)"},   {1, 16, "1. Again: 1 (6.2%)"}, {3, 16, "1. Again: 3 (18.8%)"},
      {5, 16, "1. Again: 5 (31.2%)"}, {1, 8, "1. Again: 1 (12.5%)"}, {1, 40, "1. Again: 1 (2.5%)"},
      {1, 7, "1. Again: 1 (14.3%)"},
  };
  for (const auto& c : cases) {
    const std::string text =
        review_pass_summary_text(kEn, pass_summary(c.reviewed, 1, 1, 1, {}, {c.count, 0, 0, 0}));
    EXPECT_EQ(line_starting(text, "1. Again"), c.line);
  }
}

TEST(ReviewPassSummaryText, TranslatesTheTemplateAndUnitWordsButNotTheDigits) {
  ReviewPassSummary summary = pass_summary(8, 6, 10, 245, {1, 2, 1, 3, 1}, {2, 1, 4, 1});
  summary.scheduled = true;
  // The decimal point stays a point in Spanish and Galician, so 3 of 8 reads "37.5%" there too.
  // Looking for "Completed" catches an opening that was left in English.
  for (const Language language : {kEs, kGl}) {
    const std::string text = review_pass_summary_text(language, summary);
    EXPECT_NE(text, review_pass_summary_text(kEn, summary));
    EXPECT_NE(text.find("4 minutos 5 segundos"), std::string::npos) << text;
    EXPECT_NE(text.find("31 segundos"), std::string::npos) << text;
    EXPECT_NE(text.find("3 (37.5%)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Completed"), std::string::npos) << text;
  }
}

// The numbers agree with one another: 7 exact and 1 accepted answer make 8 correct, 1 incorrect
// makes 9 submitted, and one of the 10 questions has no answer. Durations and the percentage
// arrive ready made, so the text function is expected to print them and not to work them out.
// Designated initializers have to follow the order of the struct's fields.
ExamSummary exam_summary(bool ended_early) {
  return ExamSummary{.elapsed = "3 minutes, 5 seconds",
                     .time_per_question = "20 seconds",
                     .total_questions = 10,
                     .submitted_answers = 9,
                     .exact_matches = 7,
                     .accepted_non_exact = 1,
                     .correct_answers = 8,
                     .correct_percentage = 88,
                     .incorrect_answers = 1,
                     .ended_early = ended_early};
}

TEST(ExamSummaryText, WritesEveryTotalInOrder) {
  EXPECT_EQ(exam_summary_text(kEn, exam_summary(false)),
            "Exam summary\n\nQuestions selected: 10\nAnswers submitted: 9\nCorrect answers: 8 "
            "(88%)\nExact matches: 7\nAccepted non-exact answers: 1\nIncorrect answers: 1\nTotal "
            "time: 3 minutes, 5 seconds\nTime per question: 20 seconds\nEnded early: No\n\nThis "
            "exam did not change review history or scheduling.");
  // The newlines on both sides make this match the complete line, so extra words after "Yes" would
  // fail.
  EXPECT_NE(exam_summary_text(kEn, exam_summary(true)).find("\nEnded early: Yes\n"),
            std::string::npos);
}

TEST(ExamSummaryText, WritesYesAndNoInTheLanguage) {
  const struct {
    Language language;
    bool ended_early;
    // The colon and the newline tie the word to the end of a line. Spanish "No" is spelled as in
    // English, so that row alone could not tell the languages apart; the search for the English
    // title below does.
    std::string_view word;
  } cases[] = {
      {kEs, true, ": Sí\n"},
      {kEs, false, ": No\n"},
      {kGl, true, ": Si\n"},
      {kGl, false, ": Non\n"},
  };
  for (const auto& c : cases) {
    const std::string text = exam_summary_text(c.language, exam_summary(c.ended_early));
    EXPECT_NE(text.find(c.word), std::string::npos) << text;
    EXPECT_NE(text.find("8 (88%)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Exam summary"), std::string::npos) << text;
  }
}

// Times are plain strings here and are not parsed, as "s" and "f" in the second report show. The
// summary follows the header lines after one blank line.
TEST(ReportTexts, PutPathsAndTimesAboveTheSummary) {
  EXPECT_EQ(review_report_text(kEn, "/d/verbs.velmor-deck", "/d/verbs.reviews.sqlite3",
                               "2023-11-14 22:13:20 UTC", "2023-11-14 22:20:00 UTC",
                               "Completed one scheduled pass."),
            "Review report\n\nDeck: /d/verbs.velmor-deck\nReview database: "
            "/d/verbs.reviews.sqlite3\nStarted: 2023-11-14 22:13:20 UTC\nFinished: 2023-11-14 "
            "22:20:00 UTC\n\nCompleted one scheduled pass.");
  EXPECT_EQ(exam_report_text(kEn, "/d/a", "/d/b", "s", "f", "Exam summary"),
            "Exam report\n\nDeck: /d/a\nReview database: /d/b\nStarted: s\nFinished: f\n\nExam "
            "summary");
}

// Paths, times and summary here look like the template's own placeholders. A second round of
// filling would put the summary in the deck line, so the values have to be inserted once and then
// left alone.
TEST(ReportTexts, LeaveThePlaceholdersInsideTheSummaryAlone) {
  EXPECT_EQ(exam_report_text(kEn, "{summary}", "{deck_path}", "a", "b", "{started_at} {summary}"),
            "Exam report\n\nDeck: {summary}\nReview database: {deck_path}\nStarted: "
            "a\nFinished: b\n\n{started_at} {summary}");
  for (const Language language : {kEs, kGl}) {
    const std::string text = review_report_text(language, "/d", "/r", "a", "b", "{deck_path}");
    EXPECT_TRUE(text.ends_with("\n\n{deck_path}")) << text;
    EXPECT_EQ(text.find("Review report"), std::string::npos) << text;
  }
}

// The last status already ends with a full stop and mentions card 3. It is copied as it stands,
// and the position that follows comes from the two numbers, 4 and 20.
TEST(ReviewStatusLine, JoinsTheLastStatusThePositionAndTheInstruction) {
  EXPECT_EQ(msg_review_status_line(kEn, "Recorded review 57 for card 3 of 20.", 4, 20,
                                   "1-4 guess. 0 ends pass."),
            "Recorded review 57 for card 3 of 20. Card 4 of 20. 1-4 guess. 0 ends pass.");
}

// 20 cards are scheduled but 7 are due, and because the numbers differ the due count appears in
// brackets. Minimum and scheduled count are both 20 here, so this text would not show them
// swapped; the next test uses different values.
TEST(StartOfPassSummary, WritesTheDeckTheMinimumAndTheScheduledLine) {
  EXPECT_EQ(msg_start_of_pass_summary(kEn, 120, "/d/verbs.reviews.sqlite3", 20, 20, 7),
            "Deck: 120 cards.\nMinimum per session: 20.\nScheduled now: 20 (7 due).\nReview "
            "database: /d/verbs.reviews.sqlite3.\n\nStart: due cards, filled to minimum.\nForce "
            "Start: all cards not suspended or deferred, random order.");
}

TEST(StartOfPassSummary, ChoosesTheScheduledLine) {
  const struct {
    Language language;
    std::optional<std::uint64_t> scheduled, due;
    std::string_view line;
  } cases[] = {
      {kEn, std::nullopt, std::nullopt, "Scheduled now: unknown."},
      {kEn, 0, 3, "Scheduled now: 0. No cards are due."},
      {kEn, 0, std::nullopt, "Scheduled now: 0. No cards are due."},
      {kEn, 5, 5, "Scheduled now: 5."},
      {kEn, 5, std::nullopt, "Scheduled now: 5."},
      {kEn, 4, 1, "Scheduled now: 4 (1 due)."},
      {kEn, 4, 0, "Scheduled now: 4 (0 due)."},
      {kEs, 4, 1, "(1 pendiente)."},
      {kEs, 4, 2, "(2 pendientes)."},
      {kGl, 4, 1, "(1 pendente)."},
      {kGl, 9, 0, "(0 pendentes)."},
  };
  for (const auto& c : cases) {
    const std::string text =
        msg_start_of_pass_summary(c.language, 30, "/r", 10, c.scheduled, c.due);
    // The scheduled line is the third one. It is found by counting newlines, since its first words
    // change with the language, and the table therefore gives only the ending to compare.
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    const std::size_t third = text.find('\n', second + 1);
    const std::string scheduled_line = text.substr(second + 1, third - second - 1);
    EXPECT_TRUE(scheduled_line.ends_with(c.line)) << scheduled_line;
    // The English word must be present for English and absent otherwise, so a line left
    // untranslated fails even if its ending matches.
    EXPECT_EQ(text.find("Scheduled") != std::string::npos, c.language == kEn) << text;
  }
}

// Uses the same counts as the English whole-text test, so the numbers can be compared directly and
// the wording is what differs.
TEST(ReviewPassSummaryText, WritesTheWholeScheduledPassInSpanishAndGalician) {
  ReviewPassSummary summary = pass_summary(8, 6, 10, 245, {1, 2, 1, 3, 1}, {2, 1, 4, 1});
  summary.scheduled = true;
  EXPECT_EQ(review_pass_summary_text(kEs, summary),
            "Se completó una pasada programada.\n\nCartas distintas repasadas: 6\nPreguntas "
            "respondidas: 8 de 10\nTiempo total: 4 minutos 5 segundos\nTiempo por pregunta: 31 "
            "segundos\nTiempo por carta distinta: 41 segundos\n\nAntes de la respuesta:\nSin "
            "estimación: 1 (12.5%)\n1. No lo sé: 2 (25.0%)\n2. Probablemente no lo sé: 1 "
            "(12.5%)\n3. Probablemente lo sé: 3 (37.5%)\n4. Seguro que lo sé: 1 "
            "(12.5%)\n\nValoración del recuerdo:\n1. Otra vez: 2 (25.0%)\n2. Difícil: 1 "
            "(12.5%)\n3. Bien: 4 (50.0%)\n4. Fácil: 1 (12.5%)");
  EXPECT_EQ(review_pass_summary_text(kGl, summary),
            "Completouse unha pasada programada.\n\nCartas distintas repasadas: 6\nPreguntas "
            "respondidas: 8 de 10\nTempo total: 4 minutos 5 segundos\nTempo por pregunta: 31 "
            "segundos\nTempo por carta distinta: 41 segundos\n\nAntes da resposta:\nSen "
            "estimación: 1 (12.5%)\n1. Non o sei: 2 (25.0%)\n2. Probablemente non o sei: 1 "
            "(12.5%)\n3. Probablemente o sei: 3 (37.5%)\n4. Seguro que o sei: 1 "
            "(12.5%)\n\nValoración do recordo:\n1. Outra vez: 2 (25.0%)\n2. Difícil: 1 "
            "(12.5%)\n3. Ben: 4 (50.0%)\n4. Fácil: 1 (12.5%)");
}

TEST(ExamSummaryText, WritesEveryTotalInGalician) {
  ExamSummary summary = exam_summary(true);
  // The durations are replaced by Galician ones because the summary text copies them as given.
  // Left alone, the English strings of the helper would appear inside the Galician text.
  summary.elapsed = "3 minutos, 5 segundos";
  summary.time_per_question = "20 segundos";
  EXPECT_EQ(exam_summary_text(kGl, summary),
            "Resumo do exame\n\nPreguntas seleccionadas: 10\nRespostas enviadas: 9\nRespostas "
            "correctas: 8 (88%)\nCoincidencias exactas: 7\nRespostas non exactas aceptadas: "
            "1\nRespostas incorrectas: 1\nTempo total: 3 minutos, 5 segundos\nTempo por pregunta: "
            "20 segundos\nRematado antes de tempo: Si\n\nEste exame non cambiou o historial de "
            "repasos nin a programación.");
}

// The due count of 7 takes the plural "pendentes". The path is copied in unchanged and is followed
// directly by the sentence's full stop.
TEST(StartOfPassSummary, WritesTheWholeSummaryInGalician) {
  EXPECT_EQ(msg_start_of_pass_summary(kGl, 120, "/d/v.sqlite3", 20, 20, 7),
            "Mazo: 120 cartas.\nMínimo por sesión: 20.\nProgramadas agora: 20 (7 "
            "pendentes).\nBase de datos de repaso: /d/v.sqlite3.\n\nIniciar: cartas pendentes, "
            "ata completar o mínimo.\nForzar inicio: todas as cartas non suspendidas nin "
            "adiadas, en orde aleatoria.");
}

// One-letter values keep the fixed Spanish words easy to see. In the status line "X." and "Y" pass
// through untouched, and just the position between them is translated.
TEST(ReportTexts, WriteTheSpanishReviewReport) {
  EXPECT_EQ(review_report_text(kEs, "/d", "/r", "a", "b", "S"),
            "Informe de repaso\n\nMazo: /d\nBase de datos de repaso: /r\nInicio: a\nFin: b\n\nS");
  EXPECT_EQ(msg_review_status_line(kEs, "X.", 4, 20, "Y"), "X. Carta 4 de 20. Y");
}

}  // namespace
}  // namespace velmor
