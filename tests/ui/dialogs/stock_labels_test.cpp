// The buttons of every message box and dialog the program shows speak the interface language:
// the catalogue's Yes, No, OK, Cancel and Close rather than the toolkit's English, in Spanish
// and in Galician, each dialog shown for real with the main frame as parent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/control.h>

#include "platform/process.hpp"
#include "support/dialog_driver.hpp"
#include "support/temp_dir.hpp"
#include "texts/catalogue.hpp"
#include "ui/dialogs/card_batch_dialog.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/exam_setup_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/dialogs/help_actions.hpp"
#include "ui/dialogs/options_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/layout_loader.hpp"
#include "ui/ui_language.hpp"

namespace velmor {
namespace {

using testing::click_named;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// A button's catalogue text as the user reads it, without its mnemonic.
std::string shown(Language language, std::string_view english) {
  // The lookup uses the key with its ampersand, as in "&Save"; the marker is removed from the
  // translation, so changing the key here would miss the entry.
  return from_wx(wxControl::RemoveMnemonics(to_wx(translate(language_code(language), english))));
}

// Keeps the order of the keys, which the message box tests depend on: they compare captions
// position by position.
std::vector<std::string> shown_all(Language language, std::vector<std::string_view> english) {
  std::vector<std::string> texts;
  for (const std::string_view text : english) {
    texts.push_back(shown(language, text));
  }
  return texts;
}

// Builds a real main window and a one-card deck for each test, in the language given as the test
// parameter. The tests reach the deck through shared_, because the constructor moves the state out
// of deck_.
class StockLabelsTest : public ::testing::TestWithParam<Language> {
 protected:
  StockLabelsTest() : deck_({"apple"}) {
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, language());
    // The state gets its language before the next line moves it away; afterwards deck_.state() is
    // a moved-from object. deck_ itself stays a member because its folder holds the deck file.
    deck_.state().language = language();
    shared_ = make_shared_app_state(std::move(deck_.state()));
    frame().Show();
  }
  ~StockLabelsTest() override {
    // The interface goes back to English while the window still exists, so the next test does not
    // start in this one's language.
    apply_ui_language(window_, Language::English);
    window_.window.with([](wxFrame& f) { f.Destroy(); });
    // Destroy() on a top-level window only queues the deletion in wxWidgets. Processing the
    // pending events carries it out here, while the members declared above are still alive.
    testing::process_pending_events();
  }

  Language language() const { return GetParam(); }
  wxFrame& frame() { return *window_.window.get(); }

  // A folder of its own beside which no guide lies, whatever other tests put beside theirs.
  testing::TempDir program_;
  // Has to be declared after program_, whose path it reads while being constructed. Members are
  // destroyed in reverse, so the override ends before the folder goes.
  platform::ScopedExecutableFolderOverride beside_{program_.path()};
  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState shared_;
};

// Each case must open exactly one box. Most boxes here ask a question, and answering No keeps the
// test from confirming any of them.
TEST_P(StockLabelsTest, EveryMessageBoxAnswersInTheInterfaceLanguage) {
  const Language l = language();
  wxFrame* const f = &frame();
  const std::vector<std::string> yes_no = shown_all(l, {"Yes", "No"});
  const std::vector<std::string> ok = shown_all(l, {"OK"});
  struct Case {
    std::string name;
    std::function<void()> show;
    std::vector<std::string> buttons;
  };
  // The lambdas capture f, l and the fixture by reference; that is sound because they run inside
  // this function, in the loop below.
  const std::vector<Case> cases = {
      {"create deck", [&] { confirm_create_deck(f, l, "/d/new.velmor-deck"); }, yes_no},
      {"remove card", [&] { confirm_remove_card(f, l, "dog", RemoveKind::Card); }, yes_no},
      {"scrub", [&] { confirm_scrub_review_database(f, l, false, true); }, yes_no},
      {"reclaim", [&] { confirm_reclaim_space(f, l, true); }, yes_no},
      {"undo reversal", [&] { confirm_undo_bulk_reversal(f, l, 2, false); }, yes_no},
      {"make reversible", [&] { confirm_make_reversible(f, l, 2, false); }, yes_no},
      {"about", [&] { show_about_dialog(f, l); }, ok},
      {"error box", [&] { show_error_box(f, "caption", "message"); }, ok},
      {"information box", [&] { show_information_box(f, "caption", "message"); }, ok},
      // The guide is missing beside the test executable.
      {"user guide", [&] { open_user_guide(window_, shared_); }, ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh driver for each case, so the count of recorded boxes starts at zero and entry 0
    // belongs to this case.
    testing::DialogDriver driver;
    driver.answer_boxes({wxID_NO});
    c.show();
    ASSERT_EQ(driver.boxes().size(), 1U);
    EXPECT_THAT(driver.boxes()[0].buttons, ElementsAreArray(c.buttons));
  }
}

// One driver serves both dialogs, so its boxes add up in the order they appear: first the question
// about pruning backups, then the batch's refusal.
TEST_P(StockLabelsTest, TheBoxesInsideDialogsToo) {
  testing::DialogDriver driver;
  driver.answer_boxes({wxID_NO});
  driver.then([](wxDialog& options) {
    click_named(options, "button_options_prune_backups");
    click_named(options, "button_options_cancel");
  });
  run_options_dialog(&frame(), language(), EffectiveSettings{}, "backups-unused");
  {
    // Cards cannot change during a pass: the batch's refusal box.
    const auto state = shared_->write();
    // The arguments are a queue holding item 0 and an item count of 1, which matches the fixture's
    // single card "apple". The write access ends with this block, before the batch dialog is
    // handed the same shared state.
    auto pass = start_review_pass({0}, 1, true, 7, 0);
    ASSERT_TRUE(pass);
    state->session = std::move(*pass);
  }
  // Both fields are filled before Add is clicked, so the box that follows is about the running
  // pass and not about a missing prompt or response.
  driver.then([](wxDialog& batch) {
    testing::type_into(batch, "text_card_batch_prompt", "new");
    testing::type_into(batch, "text_card_batch_response", "card");
    click_named(batch, "button_card_batch_add");
    click_named(batch, "button_card_batch_close");
  });
  run_card_batch_dialog(&frame(), language(), shared_);
  // Stops the test if a box is missing, since the next two lines index entries 0 and 1.
  ASSERT_EQ(driver.boxes().size(), 2U);
  EXPECT_THAT(driver.boxes()[0].buttons, ElementsAreArray(shown_all(language(), {"Yes", "No"})));
  EXPECT_THAT(driver.boxes()[1].buttons, ElementsAreArray(shown_all(language(), {"OK"})));
}

TEST_P(StockLabelsTest, EveryDialogButtonCarriesItsCatalogueText) {
  const Language l = language();
  wxFrame* const f = &frame();
  testing::TempDir folder;
  // This test creates neither file; the dialogs receive just the paths.
  const Path deck = folder / "labels.velmor-deck";
  const Path db = folder / "labels.reviews.sqlite3";
  struct Case {
    std::string name;
    std::function<void()> run;
    std::vector<std::string_view> buttons;
  };
  const std::vector<Case> cases = {
      {"card editor", [&] { run_card_editor_dialog(f, l, std::nullopt); }, {"Cancel", "&Save"}},
      {"card batch", [&] { run_card_batch_dialog(f, l, shared_); }, {"&Add", "Close"}},
      {"options",
       [&] { run_options_dialog(f, l, EffectiveSettings{}, "backups-unused"); },
       {"Delete Old Backups", "Cancel", "OK"}},
      {"deck properties", [&] { run_deck_properties_dialog(f, l, {}); }, {"Cancel", "&Save"}},
      {"statistics",
       [&] { run_review_statistics_dialog(f, l, ReviewPassSummary{}, deck, db); },
       {"Save &Report", "Continue"}},
      {"dashboard",
       [&] { run_learning_dashboard_dialog(f, l, "dashboard", deck, db, 0); },
       {"Save &Report", "Close"}},
      {"card details",
       [&] {
         // This dialog is given its button text already translated, while the others get the
         // language and look their texts up themselves.
         show_text_report_dialog(f, "Card Details", "hint", translate(language_code(l), "Close"),
                                 "text", std::nullopt);
       },
       {"Close"}},
      {"exam setup", [&] { run_exam_setup_dialog(f, l, 3); }, {"Cancel", "Start Exam"}},
      {"exam summary",
       [&] { run_exam_summary_dialog(f, l, "summary", deck, db, 0, 0); },
       {"Save &Report", "OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::DialogDriver driver;
    // Escape ends the modal dialog; without it the call to run() would not return and the test
    // would hang.
    driver.then([](wxDialog& dialog) { testing::press_escape(dialog); });
    c.run();
    ASSERT_EQ(driver.dialog_buttons().size(), 1U);
    // Unlike the message box checks, this one ignores the order of the buttons and compares them
    // as a set of captions.
    EXPECT_THAT(driver.dialog_buttons()[0], UnorderedElementsAreArray(shown_all(l, c.buttons)));
  }
}

// The file chooser's buttons are the toolkit's own, translated by its catalogue in the language
// the main window was given.
TEST_P(StockLabelsTest, TheFileChooserFollowsTheInterfaceLanguage) {
  testing::DialogDriver driver;
  // Cancelling closes the chooser without picking a file, so the path need not exist.
  driver.answer_boxes({wxID_CANCEL});
  open_deck_file_dialog(&frame(), language(), "/tmp/a.velmor-deck");
  ASSERT_EQ(driver.boxes().size(), 1U);
  // Spanish and Galician use the same two words, so one literal pair serves both parameters.
  EXPECT_THAT(driver.boxes()[0].buttons, ElementsAre("Cancelar", "Abrir"));
}

// Runs each test above once per language. The language code becomes the suffix of the test name,
// so it has to be unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(SpanishAndGalician, StockLabelsTest,
                         ::testing::Values(Language::Spanish, Language::Galician),
                         [](const auto& param) { return std::string(language_code(param.param)); });

}  // namespace
}  // namespace velmor
