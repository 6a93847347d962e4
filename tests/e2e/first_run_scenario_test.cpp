// A user's first two runs driven by the keyboard alone: a deck opened through the file dialog, a
// card added, another language chosen, two cards added by batch entry and one removed after a
// confirmation in that language, a sort chosen, a whole pass of guesses and grades with one
// card sent back, an exam with its saved report, then a second run in that language whose pass
// adds to the history the first one left and after which Ctrl+N from the card list adds a card.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/app_config.hpp"
#include "support/e2e_harness.hpp"
#include "support/temp_dir.hpp"
#include "texts/messages.hpp"

namespace velmor::e2e {
namespace {

// The grade of every stored answer, oldest first, and the number of stored passes, read through
// a second connection so the program's own is not involved.
struct History {
  std::vector<int> grades;
  std::int64_t passes = -1;
};

History read_history(const std::filesystem::path& database) {
  History history;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT recall_feedback FROM review_events ORDER BY id", -1,
                           &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        history.grades.push_back(sqlite3_column_int(statement, 0));
      }
    }
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM review_passes", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      history.passes = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return history;
}

void keys(const XSession& x, const std::string& window, const std::vector<std::string>& names) {
  std::vector<std::string> argv = {"xdotool", "windowactivate", "--sync", window,
                                   "key",     "--delay",        "150"};
  argv.insert(argv.end(), names.begin(), names.end());
  x.tool(argv);
}

void type_text(const XSession& x, const std::string& text) {
  x.tool({"xdotool", "type", "--delay", "40", text});
}

// The key that opens a labelled control in the language: Alt and the letter after "&".
std::string mnemonic(const std::string& code, std::string_view english) {
  const std::string_view label = translate(code, english);
  const std::size_t mark = label.find('&');
  return mark == std::string_view::npos || mark + 1 == label.size()
             ? std::string()
             : "alt+" + std::string(1, static_cast<char>(std::tolower(
                                           static_cast<unsigned char>(label[mark + 1]))));
}

// A window name pattern matching the whole translated title.
std::string titled(const std::string& code, std::string_view english) {
  return "^" + std::string(translate(code, english)) + "$";
}

// Whether the window is gone from the screen within the usual limit.
bool closes(const XSession& x, const std::string& window) {
  return wait_until([&] { return !x.viewable(window); });
}

// Types a card into the open card editor (shown in a screenshot when named) and saves it with the
// Save button's key: whether the deck file gained the card and the editor closed.
::testing::AssertionResult save_card_in_editor(const XSession& x, const std::string& editor,
                                               const std::string& code, const std::string& prompt,
                                               const std::string& response,
                                               const std::filesystem::path& deck,
                                               const std::string& shot = "") {
  x.tool({"xdotool", "windowactivate", "--sync", editor});
  type_text(x, prompt);
  keys(x, editor, {"Tab"});
  type_text(x, response);
  if (!shot.empty()) {
    x.screenshot(code, shot);
  }
  keys(x, editor, {mnemonic(code, "&Save")});
  const std::string card = prompt + "\n---\n" + response + "\n";
  if (!wait_until([&] { return testing::read_file(deck).find(card) != std::string::npos; })) {
    return ::testing::AssertionFailure() << "the deck file did not gain " << prompt << "\n"
                                         << testing::read_file(deck);
  }
  if (!closes(x, editor)) {
    return ::testing::AssertionFailure() << "the card editor stayed open after its Save";
  }
  return ::testing::AssertionSuccess();
}

// Force Start, then a guess and a grade per card until the statistics come up; the first card is
// graded "Again" so it comes back. The grades given, in order, or empty when the pass never ended.
std::vector<int> review_whole_pass(const XSession& x, const std::string& frame,
                                   const std::string& code, std::size_t most_answers) {
  keys(x, frame, {mnemonic(code, "Force S&tart")});
  std::vector<int> given;
  while (given.size() < most_answers) {
    const int grade = given.empty() ? 1 : 3;
    keys(x, frame, {"3", std::to_string(grade)});
    given.push_back(grade);
    if (x.wait_for_window(titled(code, "Review Statistics"), 1500ms)) {
      return given;
    }
  }
  return {};
}

// Closes the statistics shown at the end of a pass with Escape; whether they closed.
bool escape_statistics(const XSession& x, const std::string& code, const std::string& shot) {
  const auto statistics = x.wait_for_window(titled(code, "Review Statistics"));
  if (!statistics) {
    return false;
  }
  if (!shot.empty()) {
    x.screenshot(code, shot);
  }
  keys(x, *statistics, {"Escape"});
  return closes(x, *statistics);
}

// An exam of two typed answers, each graded correct by the user, up to its summary and a saved
// report.
void take_exam(const XSession& x, const std::string& frame, const std::string& code) {
  keys(x, frame, {mnemonic(code, "Start E&xam")});
  const auto setup = x.wait_for_window(titled(code, "Start Exam"));
  ASSERT_TRUE(setup) << "no exam setup";
  keys(x, *setup, {"ctrl+a"});
  type_text(x, "2");
  keys(x, *setup, {"Return"});
  ASSERT_TRUE(closes(x, *setup));
  // Answers that match no response, so each one is put to the user to grade.
  for (const std::string answer : {"first guess", "second guess"}) {
    const auto question = x.wait_for_window(titled(code, "Exam Mode"));
    ASSERT_TRUE(question) << "no question for " << answer;
    x.tool({"xdotool", "windowactivate", "--sync", *question});
    type_text(x, answer);
    keys(x, *question, {"Return"});
    ASSERT_TRUE(closes(x, *question)) << answer << " was not submitted";
  }
  for (int answer = 0; answer < 2; ++answer) {
    const auto grade = x.wait_for_window(titled(code, "Grade Exam Answer"));
    ASSERT_TRUE(grade) << "no grading of answer " << answer + 1;
    keys(x, *grade, {"ctrl+y"});
    ASSERT_TRUE(closes(x, *grade));
  }
  const auto summary = x.wait_for_window(titled(code, "Exam Summary"));
  ASSERT_TRUE(summary) << "no exam summary";
  x.screenshot(code, "first-run-exam-summary");
  keys(x, *summary, {mnemonic(code, "Save &Report")});
  ASSERT_TRUE(wait_until([&] { return x.viewable(*summary); }));
  keys(x, *summary, {"Return"});
  ASSERT_TRUE(closes(x, *summary));
}

const std::string kPreparedDeck =
    "deck_version=2\ntitle=Capitals\n:::\nFrance\n---\nParis\n===\nSpain\n---\nMadrid\n===\n"
    "Galicia\n---\nSantiago de Compostela\n===\n";

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(FirstRunScenario, ADayOfStudyByKeysThenASecondRunAddsToTheHistory) {
  XSession x(WindowManager::Icewm);
  ProgramRun run(x);
  const std::filesystem::path prepared = run.folder() / "prepared" / "capitals.velmor-deck";
  std::filesystem::create_directories(prepared.parent_path());
  testing::write_file(prepared, kPreparedDeck);
  const std::filesystem::path database = prepared.parent_path() / "capitals.reviews.sqlite3";

  run.start();
  const std::string frame = run.main_window();
  EXPECT_EQ(testing::read_file(run.folder() / "decks" / "deck.velmor-deck"),
            "deck_version=2\n:::\n");

  // Open the prepared deck by typing its path into the file dialog.
  keys(x, frame, {"ctrl+o"});
  const auto chooser = x.wait_for_window("^Open a deck file$");
  ASSERT_TRUE(chooser) << "no file dialog";
  keys(x, *chooser, {"ctrl+l"});
  type_text(x, prepared.string());
  keys(x, *chooser, {"Return"});
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(database); }))
      << "the prepared deck was not opened";
  ASSERT_TRUE(closes(x, *chooser));

  // Add a card through the editor; the deck file gains it.
  keys(x, frame, {mnemonic("en", "&Cards"), mnemonic("en", "&Add Card\tCtrl-N").substr(4)});
  const auto editor = x.wait_for_window("^Card Editor$");
  ASSERT_TRUE(editor) << "no card editor";
  ASSERT_TRUE(save_card_in_editor(x, *editor, "en", "Portugal", "Lisboa", prepared));

  // Options: the last language of the list, applied to the window at once.
  keys(x, frame, {mnemonic("en", "&File"), mnemonic("en", "Opt&ions").substr(4)});
  const auto options = x.wait_for_window("^Options$");
  ASSERT_TRUE(options) << "no options";
  keys(x, *options, {"End"});
  x.screenshot("en", "first-run-options");
  // OK is the last control, one step back from the language around the dialog.
  keys(x, *options, {"shift+Tab", "space"});
  ASSERT_TRUE(closes(x, *options));
  const std::string code(language_code(Language::Galician));
  ASSERT_TRUE(wait_until([&] {
    return x.tool({"xdotool", "getwindowname", frame}) ==
           std::string(translate(code, "Velmor Review")) + "\n";
  })) << x.tool({"xdotool", "getwindowname", frame});

  // Two cards by batch entry, one added by Tab and one by Ctrl+Enter; Escape closes the batch.
  keys(x, frame, {mnemonic(code, "&Cards"), mnemonic(code, "Add Card &Batch").substr(4)});
  const auto batch = x.wait_for_window(titled(code, "Add Card Batch"));
  ASSERT_TRUE(batch) << "no batch entry";
  type_text(x, "Italia");
  keys(x, *batch, {"Tab"});
  type_text(x, "Roma");
  keys(x, *batch, {"Tab"});
  ASSERT_TRUE(wait_until([&] {
    return testing::read_file(prepared).find("Italia\n---\nRoma\n") != std::string::npos;
  })) << "Tab added no card\n"
      << testing::read_file(prepared);
  type_text(x, "Grecia");
  keys(x, *batch, {"Tab"});
  type_text(x, "Atenas");
  x.screenshot(code, "first-run-card-batch");
  keys(x, *batch, {"ctrl+Return"});
  ASSERT_TRUE(wait_until([&] {
    return testing::read_file(prepared).find("Grecia\n---\nAtenas\n") != std::string::npos;
  })) << "Ctrl+Enter added no card\n"
      << testing::read_file(prepared);
  keys(x, *batch, {"Escape"});
  ASSERT_TRUE(closes(x, *batch));

  // The removal of the selected card, confirmed in Galician with Return on the default "Si".
  const auto card_count = [&] {
    const std::string deck = testing::read_file(prepared);
    std::size_t count = 0;
    for (std::size_t at = deck.find("\n---\n"); at != std::string::npos;
         at = deck.find("\n---\n", at + 1)) {
      ++count;
    }
    return count;
  };
  ASSERT_EQ(card_count(), 6u);
  keys(x, frame,
       {mnemonic(code, "&Cards"), mnemonic(code, "&Remove Selected Card\tDelete").substr(4)});
  const auto confirmation = x.wait_for_window(titled(code, "Remove Card"));
  ASSERT_TRUE(confirmation) << "no confirmation";
  x.screenshot(code, "first-run-remove-confirmation");
  keys(x, *confirmation, {"Return"});
  ASSERT_TRUE(closes(x, *confirmation));
  ASSERT_TRUE(wait_until([&] { return card_count() == 5u; })) << testing::read_file(prepared);

  // The file chooser draws its own buttons; they speak the chosen language too.
  keys(x, frame, {mnemonic(code, "&File"), mnemonic(code, "&Open Deck\tCtrl-O").substr(4)});
  const auto galician_chooser = x.wait_for_window(titled(code, "Open a deck file"));
  ASSERT_TRUE(galician_chooser) << "no file dialog in Galician";
  x.screenshot(code, "first-run-file-chooser");
  keys(x, *galician_chooser, {"Escape"});
  ASSERT_TRUE(closes(x, *galician_chooser));

  // Sort the ready list by prompt text from the View menu.
  keys(x, frame, {mnemonic(code, "&View"), mnemonic(code, "&Prompt Text").substr(4)});

  const std::vector<int> first_pass = review_whole_pass(x, frame, code, 8);
  ASSERT_FALSE(first_pass.empty()) << "the pass never reached its statistics";
  EXPECT_EQ(first_pass.size(), 6u) << "five cards, the one graded Again once more";
  ASSERT_TRUE(escape_statistics(x, code, "first-run-statistics")) << "Escape left them open";

  take_exam(x, frame, code);
  if (HasFatalFailure()) {
    return;
  }
  const std::vector<std::filesystem::path> reports = files_in(run.folder() / "reports");
  ASSERT_EQ(reports.size(), 1u) << "one saved exam report";
  const std::string report = testing::read_file(reports.front());
  EXPECT_NE(report.find(prepared.string()), std::string::npos) << report;
  EXPECT_NE(report.find(database.string()), std::string::npos) << report;
  EXPECT_NE(report.find(": 2 (100%)"), std::string::npos) << "both answers counted correct\n"
                                                          << report;

  keys(x, frame, {mnemonic(code, "&File"), mnemonic(code, "&Quit").substr(4)});
  EXPECT_EQ(run.wait_exit(), 0);
  const History after_first = read_history(database);
  EXPECT_EQ(after_first.grades, first_pass);
  EXPECT_EQ(after_first.passes, 1);
  const auto config = load_config(run.folder() / "velmor.ini");
  ASSERT_TRUE(config) << display_text(config.error(), Language::English);
  ASSERT_TRUE(config->last_open_deck);
  EXPECT_TRUE(std::filesystem::equivalent(*config->last_open_deck, prepared));
  EXPECT_EQ(config->settings.language, Language::Galician);
  EXPECT_EQ(config->ready_card_sort, ReadyCardSort::PromptText);

  // The second run speaks the chosen language on the same deck; its pass joins the first's.
  run.start();
  const std::string second = run.main_window();
  EXPECT_EQ(x.tool({"xdotool", "getwindowname", second}),
            std::string(translate(code, "Velmor Review")) + "\n");
  const std::vector<int> second_pass = review_whole_pass(x, second, code, 8);
  ASSERT_FALSE(second_pass.empty()) << "the second pass never reached its statistics";
  ASSERT_TRUE(escape_statistics(x, code, ""));

  // The end of a pass gives the card list the focus, and the list takes Ctrl+N for its cursor
  // unless the window acts on the menu's accelerator first: the card editor opens all the same.
  keys(x, second, {"ctrl+n"});
  const auto ctrl_n_editor = x.wait_for_window(titled(code, "Card Editor"));
  ASSERT_TRUE(ctrl_n_editor) << "Ctrl+N from the card list opened no card editor";
  ASSERT_TRUE(save_card_in_editor(x, *ctrl_n_editor, code, "Austria", "Viena", prepared,
                                  "second-run-card-editor"));
  keys(x, second, {mnemonic(code, "&File"), mnemonic(code, "&Quit").substr(4)});
  EXPECT_EQ(run.wait_exit(), 0);
  const History after_second = read_history(database);
  std::vector<int> both = first_pass;
  both.insert(both.end(), second_pass.begin(), second_pass.end());
  EXPECT_EQ(after_second.grades, both);
  EXPECT_EQ(after_second.passes, 2);
}

}  // namespace
}  // namespace velmor::e2e
