/*
 * Checks how a report gets its file name, its text and its place on disk. The name is built from
 * the deck's cleaned stem, a suffix for the kind and a UTC stamp, with a number added when the
 * name is taken. Review and exam reports are named and written in one call, while a dashboard
 * report is first prepared as a request and then written. The fixture sends the output to a
 * temporary folder.
 */
#include "app/study/reports.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.hpp"
#include "support/temp_dir.hpp"
#include "texts/learning_dashboard_text.hpp"
#include "texts/message_builders.hpp"
#include "texts/report_texts.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::int64_t kApril5At1709 = 1933175399;  // 2031-04-05 17:09:59 UTC

struct BaseNameCase {
  std::string deck;
  std::string base;
};

// The last extension goes first, then blanks at the ends, then reserved and control characters
// become underscores. That is why the tab before the extension in the third row vanishes while the
// one inside "tab here" turns into an underscore. A stem that is blank, missing or not valid UTF-8
// gives "deck".
const BaseNameCase kBaseNames[] = {
    {"/d/Spanish: verbs?.velmor-deck", "Spanish_ verbs_"},
    {"/d/   .velmor-deck", "deck"},
    {"/d/ \xC2\xA0 padded \t.velmor-deck", "padded"},
    {"/d/\xFF.velmor-deck", "deck"},
    {"/", "deck"},
    {"/d/.hidden", ".hidden"},
    {"/d/archive.tar.gz", "archive.tar"},
    {"/d/a|b<c>d*e\"f\\g.velmor-deck", "a_b_c_d_e_f_g"},
    {"/d/tab\there.velmor-deck", "tab_here"},
    {"/d/next\xC2\x85line.velmor-deck", "next_line"},
    {"/d/\xC3\xB1"
     "and\xC3\xBA \xE2\x80\x94 verbos.velmor-deck",
     "\xC3\xB1"
     "and\xC3\xBA \xE2\x80\x94 verbos"},
};

TEST(ReportNames, BaseNameFromTheDecksStem) {
  for (const auto& c : kBaseNames)
    EXPECT_EQ(report_file_base_name(c.deck), c.base) << c.deck;
}

TEST(ReportNames, SanitizeReplacesControlsAndReservedCharacters) {
  // The length 7 is needed because the text holds a NUL, which would otherwise end it after "a".
  // The literal is split because \x1F followed directly by "c" would be read as one longer escape.
  EXPECT_EQ(sanitize_file_name(std::string("a\0b\x1F"
                                           "c\x7F"
                                           "d",
                                           7)),
            "a_b_c_d");
  // The two control characters take two bytes each but become one underscore each; the no-break
  // space between them stays.
  EXPECT_EQ(sanitize_file_name("\xC2\x9F\xC2\xA0\xC2\x80"), "_\xC2\xA0_");
  EXPECT_EQ(sanitize_file_name("\"*/:<>?\\|"), "_________");
  EXPECT_EQ(sanitize_file_name("plain name-1.txt"), "plain name-1.txt");
}

TEST(ReportNames, StampToTheMinuteInUtc) {
  EXPECT_EQ(report_file_stamp(kApril5At1709), "2031-04-05-17-09");
  EXPECT_EQ(report_file_stamp(0), "1970-01-01-00-00");
  // One second before 1970 belongs to the minute 23:59, so the division must round down and not
  // toward zero.
  EXPECT_EQ(report_file_stamp(-1), "1969-12-31-23-59");
}

TEST(ReportNames, SuffixesOfTheKinds) {
  EXPECT_EQ(report_file_suffix(ReportKind::Review), "");
  EXPECT_EQ(report_file_suffix(ReportKind::Exam), "-exam");
  EXPECT_EQ(report_file_suffix(ReportKind::LearningDashboard), "-learning-dashboard");
}

TEST(ReportNames, CollisionsCountFromTwo) {
  TempDir dir;
  EXPECT_EQ(unique_report_path(dir.path(), "deck-exam", "2031-04-05-17-09"),
            dir / "deck-exam-2031-04-05-17-09.txt");
  // With the plain name and number 2 both taken, the search goes on to 3.
  write_file(dir / "deck-exam-2031-04-05-17-09.txt", "");
  write_file(dir / "deck-exam-2031-04-05-17-09-2.txt", "");
  EXPECT_EQ(unique_report_path(dir.path(), "deck-exam", "2031-04-05-17-09"),
            dir / "deck-exam-2031-04-05-17-09-3.txt");
}

TEST(ReportDisplayPath, CanonicalElseAbsolute) {
  TempDir dir;
  write_file(dir / "deck.velmor-deck", "");
  fs::create_symlink(dir / "deck.velmor-deck", dir / "link.velmor-deck");
  const std::string canonical = fs::canonical(dir / "deck.velmor-deck").native();
  EXPECT_EQ(report_display_path(dir / "link.velmor-deck"), canonical);
  // A deck that does not exist has no canonical path, so its absolute path is shown, with the
  // invalid byte replaced by U+FFFD.
  EXPECT_EQ(report_display_path("/no/such/deck\xFF"), "/no/such/deck\xEF\xBF\xBD");
  EXPECT_EQ(report_display_path("no-such-relative.velmor-deck"),
            (fs::current_path() / "no-such-relative.velmor-deck").native());
}

class ReportFiles : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, so dir_ must stay above the others, which
  // all use it. The override makes the reports folder appear inside dir_.
  ReportFiles() : executable_(dir_.path()) {
    // Both files must exist, because the tests call fs::canonical on them, which throws for a
    // missing path.
    write_file(deck_, "");
    write_file(database_, "");
  }
  Path reports() const { return dir_ / "reports"; }

  TempDir dir_;
  platform::ScopedExecutableFolderOverride executable_;
  Path deck_ = dir_ / "Spanish: verbs?.velmor-deck";
  Path database_ = dir_ / "Spanish: verbs?.reviews.sqlite3";
};

TEST_F(ReportFiles, ExamReportsSavedThreeTimesGetNumberedNames) {
  const std::string base = (reports() / "Spanish_ verbs_-exam-2031-04-05-17-09").native();
  const std::string expected_text = exam_report_text(
      Language::Spanish, fs::canonical(deck_).native(), fs::canonical(database_).native(),
      "2031-04-05 17:00:00 UTC", "2031-04-05 17:09:59 UTC", "summary");
  // The stamp is the same for all three saves, so only the number keeps them apart. The start lies
  // 599 seconds, or 9 minutes 59 seconds, before the end, which gives 17:00:00.
  for (const std::string& path : {base + ".txt", base + "-2.txt", base + "-3.txt"}) {
    EXPECT_EQ(save_exam_report("summary", kApril5At1709 - 599, kApril5At1709, deck_, database_,
                               Language::Spanish),
              msg_exam_report_saved(Language::Spanish, path));
    EXPECT_EQ(read_file(path), expected_text);
  }
}

TEST_F(ReportFiles, ReviewReportHasNoSuffix) {
  const Path path = reports() / "Spanish_ verbs_-2031-04-05-17-09.txt";
  EXPECT_EQ(save_review_report("done", 100, kApril5At1709, deck_, database_, Language::English),
            msg_review_report_saved(Language::English, path.native()));
  EXPECT_EQ(read_file(path),
            review_report_text(Language::English, fs::canonical(deck_).native(),
                               fs::canonical(database_).native(), "1970-01-01 00:01:40 UTC",
                               "2031-04-05 17:09:59 UTC", "done"));
}

TEST_F(ReportFiles, DashboardIsNamedOnceAndWrittenToThatName) {
  const ReportSaveRequest request = prepare_learning_dashboard_report(
      Language::Galician, deck_, database_, "dashboard", kApril5At1709);
  const Path path = reports() / "Spanish_ verbs_-learning-dashboard-2031-04-05-17-09.txt";
  EXPECT_EQ(request.path, path);
  EXPECT_EQ(request.language, Language::Galician);
  EXPECT_EQ(request.text, dashboard_report_text(Language::Galician, fs::canonical(deck_).native(),
                                                fs::canonical(database_).native(),
                                                "2031-04-05 17:09:59 UTC", "dashboard"));
  // The path was fixed when the request was prepared, so the second write replaces the first file
  // and no "-2" appears.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(write_dashboard_report(request),
              msg_dashboard_report_saved(Language::Galician, path.native()));
  }
  EXPECT_EQ(read_file(path), request.text);
  EXPECT_EQ(std::distance(fs::directory_iterator(reports()), fs::directory_iterator()), 1);
}

TEST_F(ReportFiles, AFailedWriteShowsTheSystemsErrorAndLeavesNothing) {
  // A regular file under the folder's name makes the write fail with error 20, and it must still
  // be intact afterwards.
  write_file(reports(), "a file where the folder should be");
  const Path path = reports() / "Spanish_ verbs_-exam-2031-04-05-17-09.txt";
  EXPECT_EQ(save_exam_report("summary", 0, kApril5At1709, deck_, database_, Language::English),
            msg_exam_report_save_failed(Language::English, path.native(),
                                        "Not a directory (os error 20)"));
  EXPECT_EQ(read_file(reports()), "a file where the folder should be");
}

}  // namespace
}  // namespace velmor
