// The exam from a click on Start Exam: a real window over a real deck and review database, every
// exam dialog shown for real and driven inside its modal loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "app/cards/card_switches.hpp"
#include "app/files/file_ops.hpp"
#include "support/dialog_driver.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor {
namespace {

using testing::child;
using testing::click_named;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::label_of;
using testing::text_in;
using testing::type_into;

// Drives the exam feature end to end through its widgets and checks what is left behind. The
// fixture builds a deck from these prompts, moves its state into the shared app state and wires
// the window to it. Each test queues scripts on a DialogDriver, one per expected dialog in order
// of appearance, and then clicks the button. That click returns after the last dialog has closed,
// so the checks below it see the final status line, session and boxes. Two tests also compare the
// database row counts with those taken at start-up, because an exam must not write review history.
const std::vector<std::string> kPrompts = {"apple", "banana", "cherry", "damson", "elder"};

// Opens its own read-only connection, so counting cannot change what it measures. The counts come
// back in the fixed order of the table list, which lets two snapshots be compared with a plain ==;
// a row added to or removed from one table makes them differ.
std::vector<long long> review_row_counts(const Path& database) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<long long> counts;
  for (const char* table :
       {"review_events", "card_schedules", "review_passes", "review_pass_items", "card_states"}) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    counts.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return counts;
}

// The expected response of the question the dialog shows.
std::string right_answer(wxDialog& question) {
  // Relies on the deck pairing each prompt with a response of this form: for "apple" the expected
  // answer is "answer to apple". The prompt is read from the dialog, so the tests need not know
  // which card the exam picked.
  return "answer to " + text_in(question, "text_exam_prompt");
}

class ExamFlowTest : public ::testing::Test {
 protected:
  ExamFlowTest() : deck_(kPrompts) {
    deck_.review("card:1");  // a history that must survive the exam unchanged
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, Language::English);
    // The state is moved out of deck_ here. From now on tests must reach it through state_; deck_
    // still serves for the path of the review database.
    state_ = make_shared_app_state(std::move(deck_.state()));
    wire_main_window_handlers(window_, state_, make_timer_slot(), make_timer_slot(),
                              make_tray_cell());
    refresh_main_window(window_, *state_->read());
    window_.window.get()->Show();
    testing::process_pending_events();
    // Taken last, so rows written by the review above or by building and refreshing the window
    // belong to the baseline and are not blamed on the exam.
    rows_before_ = review_row_counts(deck_.review_db_path());
  }

  ~ExamFlowTest() override {
    // wxWidgets only queues a top-level window for deletion in Destroy, so the events are run
    // here, while the members the window was wired to still exist.
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    testing::process_pending_events();
  }

  // Blocks until the whole exam is over, since its dialogs are modal. The scripts must therefore
  // be queued before this call.
  void click_start_exam() { testing::click(*window_.button_start_exam.get()); }
  std::string status_line() { return unwrapped_label_text(*window_.label_status.get()); }

  // The setup dialog: the value typed, the size mode and the Exact box, then Start Exam.
  testing::DialogDriver::Script setup(std::string value, bool exact, int mode = 0) {
    // Captures by value because the script runs long after setup() has returned, when its
    // parameters are gone.
    return [=](wxDialog& dialog) {
      EXPECT_EQ(from_wx(dialog.GetTitle()), "Start Exam");
      EXPECT_EQ(text_in(dialog, "text_exam_size_value"), "5");
      child<wxChoice>(dialog, "choice_exam_size_mode").SetSelection(mode);
      type_into(dialog, "text_exam_size_value", value);
      child<wxCheckBox>(dialog, "checkbox_exam_exact").SetValue(exact);
      click_named(dialog, "button_exam_setup_start");
    };
  }

  // The answer is a function of the dialog because the right text depends on the prompt shown at
  // that moment. Choosing button_exam_end instead of the default ends the exam with the text
  // already typed. The button name is copied into a string, since the script outlives the call.
  static testing::DialogDriver::Script answer(std::function<std::string(wxDialog&)> typed,
                                              std::string_view button = "button_exam_submit") {
    return [typed, button = std::string(button)](wxDialog& dialog) {
      testing::exam_answer_field(dialog).ChangeValue(to_wx(typed(dialog)));
      click_named(dialog, button);
    };
  }

  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
  std::vector<long long> rows_before_;
};

// Two right answers of five give 40 percent, and the "No" in the review keeps it there. The same
// figure is then looked for in the summary and in each saved file.
TEST_F(ExamFlowTest, ExactModeFromStartExamToThreeSavedReports) {
  testing::DialogDriver driver;
  int asked = 0;
  driver.then(setup("5", /*exact=*/true));
  for (int i = 0; i < 5; ++i) {
    driver.then(answer([&asked](wxDialog& d) {
      // The counter still holds the number of questions already answered, so the first dialog must
      // read "Question 1 of 5".
      EXPECT_THAT(label_of(d, "label_exam_question_status"),
                  HasSubstr("Question " + std::to_string(asked + 1) + " of 5: "));
      // The increment comes first: asked becomes 1 and 2 for the right answers, then 3, 4 and 5
      // for "wrong". The five scripts share this counter by reference.
      return ++asked <= 2 ? right_answer(d) : std::string("wrong");
    }));
  }
  // The first inexact answer is reviewed; Summary skips the other two.
  driver.then([](wxDialog& review) {
    EXPECT_EQ(from_wx(review.GetTitle()), "Review Inexact Answer");
    EXPECT_EQ(text_in(review, "text_exam_grade_answer"), "wrong");
    click_named(review, "button_exam_grade_no");
  });
  std::vector<std::string> saved;
  driver.then([&saved](wxDialog& summary) {
    EXPECT_EQ(from_wx(summary.GetTitle()), "Exam Summary");
    EXPECT_THAT(text_in(summary, "text_exam_summary"), HasSubstr("40"));
    for (int press = 0; press < 3; ++press) {
      click_named(summary, "button_exam_summary_save_report");
      // Read after each press, while the dialog is open, because the path of the new report is
      // only told in this label.
      saved.push_back(label_of(summary, "label_exam_summary_status"));
    }
    testing::press_escape(summary);
  });
  click_start_exam();

  // The review follows the fifth question instead of interrupting the exam, and appears once
  // although three answers were inexact.
  EXPECT_THAT(driver.dialogs(),
              ElementsAre("Start Exam", "Exam Mode", "Exam Mode", "Exam Mode", "Exam Mode",
                          "Exam Mode", "Review Inexact Answer", "Exam Summary"));
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_THAT(status_line(), ::testing::StartsWith("Completed exam pass with 5 answers."));
  // An exam must not leave a review session open behind it.
  EXPECT_EQ(state_->read()->session, nullptr);
  EXPECT_EQ(review_row_counts(deck_.review_db_path()), rows_before_);
  // An ASSERT, because paths[1] and paths[2] are indexed further down.
  ASSERT_EQ(saved.size(), 3u);
  // Three reports in one minute: the second and third get "-2" and "-3" before ".txt".
  const std::regex saved_path(R"(.*?(/\S+\.txt).*)");
  std::vector<std::string> paths;
  for (const std::string& text : saved) {
    std::smatch match;
    // regex_match has to cover the whole label, hence the loose ends of the pattern. The group
    // starts at the first slash that leads to a ".txt" without a blank between, so "Saved to
    // /tmp/a-2.txt." would yield "/tmp/a-2.txt".
    ASSERT_TRUE(std::regex_match(text, match, saved_path)) << text;
    paths.push_back(match[1]);
  }
  EXPECT_THAT(paths[1], ::testing::EndsWith("-2.txt"));
  EXPECT_THAT(paths[2], ::testing::EndsWith("-3.txt"));
  for (const std::string& path : paths) {
    EXPECT_THAT(testing::read_file(path), HasSubstr("40"));
    // Reports left behind could shift the numbering for another run within the same minute.
    std::filesystem::remove(path);
  }
}

// Seven dialogs are expected: the setup, three questions, two gradings and the summary. The first
// answer gets no grading dialog because blanks and line ends around it do not count.
TEST_F(ExamFlowTest, ManualModeAsksOnlyForInexactAnswersAndCountsAnEndedAnswer) {
  testing::DialogDriver driver;
  driver.then(setup("3", /*exact=*/false))
      .then(answer([](wxDialog& d) { return "  " + right_answer(d) + " \r\n"; }))
      .then(answer([](wxDialog& d) {
        // Differs from the expected response in case alone, which is enough to make it inexact and
        // bring up the grading dialog.
        std::string shouted = right_answer(d);
        std::ranges::transform(shouted, shouted.begin(), ::toupper);
        return shouted;
      }))
      .then(answer([](wxDialog&) { return std::string("a guess"); }, "button_exam_end"))
      .then([](wxDialog& grade) {  // the upper-case answer: Ctrl+Y counts it
        EXPECT_EQ(from_wx(grade.GetTitle()), "Grade Exam Answer");
        // The key goes to the read prompt, not to a button, so the shortcut has to work from a
        // text field too.
        EXPECT_TRUE(testing::press_key(child<wxTextCtrl>(grade, "text_exam_grade_prompt"), 89, 89,
                                       wxMOD_CONTROL));
      })
      .then([](wxDialog& grade) {  // the guess: Escape is No
        // Text typed before pressing End is still an answer: it is graded and makes the total
        // three.
        EXPECT_EQ(text_in(grade, "text_exam_grade_answer"), "a guess");
        testing::press_escape(grade);
      })
      .then([](wxDialog& summary) {
        const std::string text = text_in(summary, "text_exam_summary");
        // Two of three is 66.67 percent; the substring accepts 66 with or without decimals, but
        // not 67.
        EXPECT_THAT(text, HasSubstr("66"));
        click_named(summary, "button_exam_summary_ok");
      });
  click_start_exam();
  EXPECT_EQ(driver.dialogs().size(), 7u);
  EXPECT_THAT(status_line(), ::testing::StartsWith("Completed exam pass with 3 answers."));
  EXPECT_EQ(review_row_counts(deck_.review_db_path()), rows_before_);
}

// Escape on an empty question records no answer, so a message box takes the place of the grading
// and the summary.
TEST_F(ExamFlowTest, EndingOnTheFirstQuestionWithNothingTypedShowsTheNoReviewBox) {
  testing::DialogDriver driver;
  driver.then(setup("4", false)).then([](wxDialog& question) { testing::press_escape(question); });
  click_start_exam();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].caption, "No Cards Reviewed");
  EXPECT_EQ(driver.boxes()[0].message, "No cards were reviewed in this pass.");
  EXPECT_EQ(driver.boxes()[0].style, wxOK | wxICON_INFORMATION);
  EXPECT_THAT(status_line(), ::testing::StartsWith("No cards were reviewed in this pass."));
  EXPECT_EQ(state_->read()->session, nullptr);
}

// Three setup dialogs in a row: 0 is refused as a count, 150 as a percentage, and the third is
// cancelled. Each refusal is explained in the status label of the dialog that follows it.
TEST_F(ExamFlowTest, InvalidValuesShowTheSetupAgainAndCancelChangesNothing) {
  testing::DialogDriver driver;
  driver.then(setup("0", false))
      .then([](wxDialog& again) {
        EXPECT_EQ(label_of(again, "label_exam_setup_status"),
                  "Enter a whole number greater than zero.");
        // Index 1 is the percentage mode, so the next value is held to the range 1 to 100.
        child<wxChoice>(again, "choice_exam_size_mode").SetSelection(1);
        type_into(again, "text_exam_size_value", "150");
        // Enter in the value field starts, like the button.
        EXPECT_TRUE(
            testing::press_key(child<wxTextCtrl>(again, "text_exam_size_value"), WXK_NUMPAD_ENTER));
      })
      .then([](wxDialog& again) {
        EXPECT_EQ(label_of(again, "label_exam_setup_status"), "Enter a percentage from 1 to 100.");
        click_named(again, "button_exam_setup_cancel");
      });
  // Remembered before the click, so the test does not depend on the wording of the idle status
  // line.
  const std::string before = status_line();
  click_start_exam();
  EXPECT_EQ(driver.dialogs().size(), 3u);
  EXPECT_EQ(status_line(), before);
  EXPECT_EQ(state_->read()->session, nullptr);
}

TEST_F(ExamFlowTest, ADeckWithEveryCardSuspendedOffersNoExam) {
  {
    // The inner block ends this write access before the click, whose handler needs the same state.
    const auto state = state_->write();
    for (std::size_t i = 0; i < kPrompts.size(); ++i) {
      // The flip acts on the selected card, so each one is selected first. It is a toggle, and a
      // second visit would make the card available again.
      select_item_at(*state, i);
      ASSERT_TRUE(flip_selected_card_suspension(*state));
    }
  }
  testing::DialogDriver driver;
  click_start_exam();
  // With no card to ask, not even the setup dialog opens.
  EXPECT_TRUE(driver.dialogs().empty());
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].caption, "No Cards Reviewed");
  EXPECT_EQ(driver.boxes()[0].message, "No cards are available to start a pass.");
}

}  // namespace
}  // namespace velmor
