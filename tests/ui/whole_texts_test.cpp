// Every text shown whole, in every language: the main window in each screen and every dialog,
// opened by its runner with the texts it sets at run time, checked control by control (labels,
// buttons, check boxes, radio buttons and choices as wide and high as their texts need, read-only
// text boxes showing their first line at open) and pictured for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/files/file_ops.hpp"
#include "app/study/dashboard_data.hpp"
#include "main_window_fixture.hpp"
#include "support/dialog_driver.hpp"
#include "support/layout_checks.hpp"
#include "texts/deck_info.hpp"
#include "texts/message_builders.hpp"
#include "texts/report_texts.hpp"
#include "ui/dialogs/card_batch_dialog.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/dialogs/exam_grade_dialog.hpp"
#include "ui/dialogs/exam_question_dialog.hpp"
#include "ui/dialogs/exam_setup_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/dialogs/options_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor {
namespace {

// Prompts long enough that the pass's status line and the exam's question run past one line.
const std::vector<std::string> kPrompts = {
    "What is the capital city of the autonomous community of Galicia, in the north-west of Spain?",
    "banana", "cherry"};

// Builds the tail of a failure message, such as "window-ready" followed by the language code in
// parentheses, so a failure in one parameterised run tells which screen and language it came from.
std::string where(std::string_view screen, Language language) {
  return std::string(screen) + " (" + std::string(language_code(language)) + ")";
}

// Pictures the window, then names every text of it that is not shown whole.
void expect_whole_texts(wxWindow& top, std::string_view screen, Language language) {
  // The picture is taken before the checks, so it exists for a failing screen too. The language
  // code in its name keeps the runs for the three languages from overwriting one another's
  // pictures.
  testing::save_screenshot(
      top, "whole-" + std::string(screen) + "-" + std::string(language_code(language)));
  // ADD_FAILURE does not stop the test, so one run lists all the cut texts of a window and still
  // goes on to the next screen.
  for (const std::string& cut : testing::texts_not_shown_whole(top)) {
    ADD_FAILURE() << cut << " in " << where(screen, language);
  }
}

// Holds a deck of the three prompts in the language under test. GoogleTest builds a new fixture
// for each test and language, so a session set in one run never reaches another.
class WholeTexts : public ::testing::TestWithParam<Language> {
 public:
  // The state is edited in place first and moved into shared_ last. After that move deck_.state()
  // is only a moved-from shell, so tests must reach the deck through shared().
  WholeTexts() : deck_(kPrompts) {
    deck_.state().language = language();
    deck_.state().metadata = {{"title", "Capitals of the world and their regions"},
                              {"author", "Ana"}};
    select_item_at(deck_.state(), 0);
    shared_ = make_shared_app_state(std::move(deck_.state()));
  }

  Language language() const { return GetParam(); }
  const SharedAppState& shared() const { return shared_; }

 private:
  // Declared before shared_ and so destroyed after it: the deck folder outlives the state that was
  // built from it.
  testing::DeckFolder deck_;
  SharedAppState shared_;
};

// Puts the window through three screens without clicking: it changes the shared state, refreshes
// the window from it and checks the result. The language and the long status message are set
// before the first refresh, so the ready screen is measured with them.
TEST_P(WholeTexts, TheMainWindowInEachScreen) {
  const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/false);
  const MainWindow window = build_main_window(loaded);
  apply_ui_language(window, language());
  const SharedAppState& shared = this->shared();
  shared->write()->status_message = msg_exam_report_saved(language(),
                                                          "/home/user/.local/share/velmor/reports/"
                                                          "cards-exam-report-2030-03-17-17-46.txt");
  wire_main_window_handlers(window, shared, make_timer_slot(), make_timer_slot(), make_tray_cell());
  refresh_main_window(window, *shared->read());
  wxFrame& frame = *window.window.get();
  frame.Show();
  // Lets the pending show and layout events run first, because the checks compare the sizes the
  // controls really have.
  testing::process_pending_events();
  expect_whole_texts(frame, "window-ready", language());
  // Stricter than the general check, which asks of a read-only box that its first line shows: the
  // summary box must show all its lines without scrolling.
  EXPECT_TRUE(testing::shows_all_lines(*window.text_cycle_summary.get()))
      << "the summary box hides lines in " << where("window-ready", language());

  // Starts a new pass, forces its phase, stores it as the session and redraws. The lambda must
  // return void because ASSERT_TRUE returns from it on failure; that leaves the lambda alone, so
  // the test itself continues.
  const auto show_phase = [&](std::uint8_t phase, std::string_view screen) {
    {
      AppState& pass_state = *shared->write();
      // The pass takes cards 0 and 1 of the three, so the long first prompt is among them.
      auto pass = start_review_pass(std::vector<std::size_t>{0, 1}, 3, true, 7, 0);
      ASSERT_TRUE(pass);
      (*pass)->phase = phase;
      pass_state.session = std::move(*pass);
    }
    // The window changes only when it is refreshed from the state; without this call the previous
    // screen would be checked under the new name.
    refresh_main_window(window, *shared->read());
    expect_whole_texts(frame, screen, language());
  };
  show_phase(kPromptShownPhase, "window-guess");
  show_phase(3, "window-grade");
  // wxWidgets puts off deleting a top-level window, so events are pumped once more to let the
  // frame go before the next test builds its own.
  frame.Destroy();
  testing::process_pending_events();
}

// A narrower window wraps the status line into more lines, and a wider one back into fewer,
// each time showing the whole message as it was given.
TEST(StatusLine, WrapsAgainWhenTheWindowIsResized) {
  const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/false);
  const MainWindow window = build_main_window(loaded);
  wxFrame& frame = *window.window.get();
  wxStaticText& status = *window.label_status.get();
  // Words only: a word wider than the window (a long path) cannot be wrapped.
  std::string message;
  // Three sentences of 49 characters make 147, enough to need more lines at the narrow width. The
  // accented letter and the trailing space also have to survive wrapping and unwrapping.
  for (int pass = 1; pass <= 3; ++pass) {
    message += "Carta " + std::to_string(pass) + " de 3. 1-4 estimación. 0 remata a pasada. ";
  }
  set_wrapped_label_text(window.label_status, message);
  frame.Show();
  // Resizes the frame, lets the layout settle, checks that the label has the room its text needs
  // both ways, and returns the label's height. The frame height stays at 760, so width is the one
  // thing that varies between calls.
  const auto height_at = [&](int width) {
    frame.SetSize(width, 760);
    testing::process_pending_events();
    testing::save_screenshot(frame, "status-line-" + std::to_string(width));
    EXPECT_LE(status.GetBestSize().x, status.GetSize().x) << "at " << width;
    EXPECT_LE(status.GetBestSize().y, status.GetSize().y) << "at " << width;
    // Compares the text with its wrapping undone, so a wrap that dropped or added a character,
    // even the final space, fails here.
    EXPECT_EQ(unwrapped_label_text(status), message);
    return status.GetSize().y;
  };
  // The order of the three calls matters: wide, narrow, wide again. If the breaks made at 420 were
  // kept, the last height would stay at the narrow value and differ from the first.
  const int wide = height_at(820);
  const int narrow = height_at(420);
  EXPECT_GT(narrow, wide);
  EXPECT_EQ(height_at(820), wide);
  frame.Destroy();
  testing::process_pending_events();
}

// One dialog: what opens it, over the frame, in the language.
struct DialogCase {
  std::string_view screen;
  // Must not return until the dialog has closed, since the action that checks and ends the dialog
  // is queued beforehand. The fixture is passed for the dialogs that need the shared deck.
  std::function<void(wxWindow*, Language, WholeTexts&)> open;
  // The Save Report button, whose status line names the file saved; empty when there is none.
  std::string_view save_button = {};
  // Name of the label read after the save button is clicked; a case that sets save_button must set
  // this too.
  std::string_view status = {};
};

// Takes away the reports the test saved beside the program: each is named after its deck, which
// no other test uses.
void remove_reports_of(const Path& deck) {
  // The stem drops the extension, so "whole-texts-xx.velmor-deck" gives the prefix
  // "whole-texts-xx-". The closing hyphen keeps a deck whose name merely begins the same way from
  // matching.
  const std::string prefix = deck.stem().string() + "-";
  // Reports are looked for beside the executable, not in the test's temporary folder, so removing
  // that folder would not take them away.
  const std::filesystem::path folder = resolve_beside_executable("reports");
  // Iterating over a folder that does not exist would throw, so a run that saved nothing ends
  // here.
  if (!std::filesystem::is_directory(folder)) {
    return;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      std::filesystem::remove(entry.path());
    }
  }
}

// An answer that was not accepted, with a long prompt and response, shared by the grading and
// inexact-review dialogs. The long-text test replaces its three texts with longer ones.
ExamAnswer long_answer() {
  return ExamAnswer{.datum_key = "k",
                    .prompt = kPrompts[0],
                    .response = "Santiago de Compostela, the seat of the Xunta de Galicia",
                    .answer = "Santiago",
                    .accepted = false};
}

// Prepares the texts first, then for each case queues an action with the driver and opens the
// dialog, which the action checks and closes.
TEST_P(WholeTexts, EveryDialog) {
  wxFrame* const frame = new wxFrame(nullptr, wxID_ANY, "Velmor Review");
  frame->Show();
  testing::TempDir folder;
  std::string dashboard;
  std::string details;
  std::string deck_information;
  {
    // The read handle lives only in this block and the texts are copied out of it, so it is gone
    // before a dialog that works on the same shared state opens.
    const auto read = shared()->read();
    const auto dashboard_text = compose_learning_dashboard(*read);
    // On failure the error text takes the dashboard's place, so the dialog still opens with
    // something to measure.
    dashboard = dashboard_text ? *dashboard_text : dashboard_text.error();
    const auto details_text = compose_card_details(*read);
    // Two layers are unwrapped: the outer one for failure, the inner one for having no details.
    // The && tests the outer first, so the inner is never read from a failed result.
    details = details_text && *details_text ? **details_text : std::string("no details");
    deck_information = format_deck_information(language(), read->metadata, read->deck_version);
  }
  ReviewPassSummary pass;
  // The counts agree with one another: 2 good and 1 again make the 3 reviewed cards.
  pass.reviewed_cards = pass.unique_reviewed_cards = pass.total_cards = 3;
  pass.good_count = 2;
  pass.again_count = 1;
  pass.probably_know_count = 3;
  pass.total_seconds = 95;
  ExamSummary exam;
  // Matches the pass of 95 seconds: 1:35 in all, about 31.7 seconds for each of 3 questions, shown
  // as 0:32. Two correct of three is 66.7 percent, held as 66.
  exam.elapsed = "1:35";
  exam.time_per_question = "0:32";
  exam.total_questions = exam.submitted_answers = 3;
  exam.exact_matches = exam.correct_answers = 2;
  exam.correct_percentage = 66;
  exam.incorrect_answers = 1;
  const std::string exam_text = exam_summary_text(language(), exam);

  // The language code in the deck's name gives each language its own report prefix, so the cleanup
  // of one run leaves another's reports alone.
  const Path deck =
      folder / ("whole-texts-" + std::string(language_code(language())) + ".velmor-deck");
  const Path reviews = folder / "cards.reviews.sqlite3";
  const DialogCase cases[] = {
      {"card-editor",
       [](wxWindow* parent, Language l, WholeTexts&) { run_card_editor_dialog(parent, l, {}); }},
      {"card-batch", [](wxWindow* parent, Language l,
                        WholeTexts& t) { run_card_batch_dialog(parent, l, t.shared()); }},
      {"card-details",
       [&](wxWindow* parent, Language l, WholeTexts&) {
         show_text_report_dialog(parent, tr(l, "Card Details"),
                                 tr(l, "Details for the selected card."), tr(l, "Close"), details,
                                 std::nullopt);
       }},
      {"deck-properties",
       [&](wxWindow* parent, Language l, WholeTexts&) {
         show_text_report_dialog(parent, tr(l, "Deck Properties"),
                                 tr(l, "Properties for the current deck."), tr(l, "Close"),
                                 deck_information, std::nullopt);
       }},
      {"learning-dashboard",
       [&](wxWindow* parent, Language l, WholeTexts&) {
         run_learning_dashboard_dialog(parent, l, dashboard, deck, reviews, 1'900'000'000);
       },
       "button_card_details_save_report", "label_card_details_status"},
      {"statistics",
       [&](wxWindow* parent, Language l, WholeTexts&) {
         run_review_statistics_dialog(parent, l, pass, deck, reviews);
       },
       "button_save_report", "label_stats_status"},
      {"exam-setup",
       [](wxWindow* parent, Language l, WholeTexts&) { run_exam_setup_dialog(parent, l, 6); }},
      {"exam-question",
       [](wxWindow* parent, Language l, WholeTexts&) {
         run_exam_question_dialog(parent, l, ExamQuestion{"k", kPrompts[0], "Santiago"}, 1, 3,
                                  ReviewAudioPolicy::Off, std::nullopt);
       }},
      {"exam-grade", [](wxWindow* parent, Language l,
                        WholeTexts&) { run_exam_grade_dialog(parent, l, long_answer()); }},
      {"exam-inexact-review",
       [](wxWindow* parent, Language l, WholeTexts&) {
         run_exam_inexact_review_dialog(parent, l, long_answer());
       }},
      {"exam-summary",
       [&](wxWindow* parent, Language l, WholeTexts&) {
         run_exam_summary_dialog(parent, l, exam_text, deck, reviews, 1'900'000'000, 1'900'000'095);
       },
       "button_exam_summary_save_report", "label_exam_summary_status"},
      {"deck-properties-editor",
       [](wxWindow* parent, Language l, WholeTexts& t) {
         // The metadata is copied in a statement of its own, so the read handle is released before
         // the dialog starts to run.
         const DeckMetadata metadata = t.shared()->read()->metadata;
         run_deck_properties_dialog(parent, l, EditedDeckHeader{metadata});
       }},
      {"options",
       [](wxWindow* parent, Language l, WholeTexts&) {
         run_options_dialog(parent, l, EffectiveSettings{}, "backups-unused");
       }},
  };
  // Each action is queued before its dialog opens, because the opening call does not come back
  // until the dialog is closed.
  testing::DialogDriver driver;
  for (const DialogCase& c : cases) {
    // Capturing the loop variable by reference works because the action runs inside c.open, within
    // the same turn of the loop.
    driver.then([&](wxDialog& dialog) {
      expect_whole_texts(dialog, c.screen, language());
      if (!c.save_button.empty()) {
        testing::click_named(dialog, c.save_button);
        // Makes sure the status really names a saved file. Without this, an empty status line
        // would pass the second whole-text check unnoticed.
        EXPECT_THAT(testing::label_of(dialog, c.status), ::testing::HasSubstr(".txt"));
        expect_whole_texts(dialog, std::string(c.screen) + "-saved", language());
      }
      // Ends the modal loop; without it c.open would never return and the test would hang.
      dialog.EndModal(wxID_CANCEL);
    });
    c.open(frame, language(), *this);
  }
  remove_reports_of(deck);
  frame->Destroy();
  testing::process_pending_events();
}

// Forty numbered lines: more than any text box of the dialogs shows at once.
std::string long_text() {
  std::string text;
  for (int line = 1; line <= 40; ++line) {
    text += "Line " + std::to_string(line) + " of a long text\n";
  }
  return text;
}

// A font change rewrites a text box's text and leaves the caret and the view at its end: the
// text dialogs open at the start of a long text all the same.
TEST(TextDialogs, OpenAtTheStartOfALongText) {
  wxFrame* const frame = new wxFrame(nullptr, wxID_ANY, "Velmor Review");
  frame->Show();
  testing::TempDir folder;
  const std::string text = long_text();
  const Path deck = folder / "cards.velmor-deck";
  const Path reviews = folder / "cards.reviews.sqlite3";
  ExamAnswer answer = long_answer();
  answer.prompt = answer.answer = answer.response = text;
  struct TextCase {
    std::string_view dialog;
    std::string_view picture;
    // Names of the text boxes to check; the grading dialog has three, and a fault in one must not
    // hide behind the others.
    std::vector<std::string_view> boxes;
    std::function<void()> open;
  };
  const TextCase cases[] = {
      {"Card Details",
       "card-details",
       {"text_card_details"},
       [&] {
         show_text_report_dialog(frame, "Card Details", "Details for the selected card.", "Close",
                                 text, std::nullopt);
       }},
      {"Learning Dashboard",
       "learning-dashboard",
       {"text_card_details"},
       [&] {
         run_learning_dashboard_dialog(frame, Language::English, text, deck, reviews,
                                       1'900'000'000);
       }},
      {"Review Statistics",
       "statistics",
       {"text_stats_summary"},
       [&] {
         // The summary of any pass runs longer than its box.
         run_review_statistics_dialog(frame, Language::English, ReviewPassSummary{}, deck, reviews);
       }},
      {"Grade Exam Answer",
       "exam-grade",
       {"text_exam_grade_prompt", "text_exam_grade_answer", "text_exam_grade_expected"},
       [&] { run_exam_grade_dialog(frame, Language::English, answer); }},
      {"Exam Summary",
       "exam-summary",
       {"text_exam_summary"},
       [&] {
         run_exam_summary_dialog(frame, Language::English, text, deck, reviews, 1'900'000'000,
                                 1'900'000'095);
       }},
  };
  testing::DialogDriver driver;
  for (const TextCase& c : cases) {
    driver.then([&](wxDialog& dialog) {
      testing::save_screenshot(dialog, "long-text-" + std::string(c.picture));
      for (const std::string_view name : c.boxes) {
        auto& box = testing::child<wxTextCtrl>(dialog, name);
        EXPECT_EQ(box.GetInsertionPoint(), 0) << name << " in " << c.dialog;
        // Proves the text overflows its box. If it all fitted, starting at the top would say
        // nothing about where the view was left.
        EXPECT_FALSE(testing::shows_all_lines(box)) << name << " in " << c.dialog;
        // The caret can be at 0 while the view is scrolled elsewhere, so the box's visible first
        // line is checked separately.
        for (const std::string& cut : testing::texts_not_shown_whole(box)) {
          ADD_FAILURE() << cut << " in " << c.dialog;
        }
      }
      dialog.EndModal(wxID_CANCEL);
    });
    c.open();
  }
  frame->Destroy();
  testing::process_pending_events();
}

// Runs both WholeTexts tests once per language, six runs in all; the StatusLine and TextDialogs
// tests are plain ones and run once.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, WholeTexts,
                         ::testing::Values(Language::English, Language::Spanish,
                                           Language::Galician),
                         [](const ::testing::TestParamInfo<Language>& param_info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, so a language added here must have a
                           // code that fits.
                           return std::string(language_code(param_info.param));
                         });

}  // namespace
}  // namespace velmor
