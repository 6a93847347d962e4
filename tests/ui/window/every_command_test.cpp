// Every command to its effect: each menu command, each button of the ready and review screens
// and the main paths of each dialog (add, save, cancel, close, Escape), driven by real events
// through the real dispatcher on the real window, and checked by what it leaves in the deck
// file, the review database, the files beside the program and the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/choice.h>

#include "platform/process.hpp"
#include "store/store_test_db.hpp"
#include "support/dialog_driver.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor {
namespace {

using testing::child;
using testing::click_named;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::press_escape;
using ::testing::StartsWith;
using testing::type_into;

// Runs one named case per test against a real main window on a three-card deck. The table in
// cases() pairs an act, which queues answers for coming dialogs and sends menu or button events,
// with a check of what is left in the files, the database and the window. A script has to be
// queued before the event that opens its dialog. The fixture holds the state that the window's
// handlers share; the test body runs act, drains pending events, runs check and confirms that no
// queued script is left over.
class EveryCommand;

// The web pages and the guide must not reach a real browser: no desktop handler (the data
// folders keep only the toolkit's types, settings and icons) and no launcher on PATH. Set once
// for the whole executable, as the toolkit reads these folders once.
void keep_browsers_away() {
  // Static, so the folder outlives each fixture: the environment variables keep pointing into it
  // for the rest of the run.
  static const testing::TempDir desktop;
  // The initializer of a function-local static runs once, so later fixtures call this function
  // without changing the environment again.
  static const bool set = [] {
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      // Each variable gets its own folder, named after it. These must exist before the links below
      // are made inside XDG_DATA_DIRS.
      std::filesystem::create_directories(desktop / name);
      setenv(name, (desktop / name).c_str(), 1);
    }
    for (const char* shared : {"mime", "icons", "glib-2.0", "themes"}) {
      std::filesystem::create_directory_symlink(Path("/usr/share") / shared,
                                                desktop / "XDG_DATA_DIRS" / shared);
    }
    // This folder is never created, so a search of PATH finds no program at all.
    setenv("PATH", (desktop / "no-launchers").c_str(), 1);
    return true;
  }();
  static_cast<void>(set);
}

// One row of the table. Both functions take the fixture as an argument because the rows are built
// before any fixture exists.
struct Case {
  std::string name;
  // Queues the dialog scripts and box answers, then sends the events.
  std::function<void(EveryCommand&)> act;
  // What the command left behind.
  std::function<void(EveryCommand&)> check;
};

class EveryCommand : public ::testing::TestWithParam<Case> {
 public:
  // The order matters: the environment is set before the window loads, the handlers are wired
  // before the first refresh, and the deck text is saved last, as the baseline for
  // deck_unchanged().
  EveryCommand() : deck_({"apple", "banana", "cherry"}) {
    keep_browsers_away();
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, Language::English);
    // The state is moved out of the deck folder helper, which from here on serves only for its
    // paths. Handlers and checks share this one cell.
    state_ = make_shared_app_state(std::move(deck_.state()));
    wire_main_window_handlers(window_, state_, make_timer_slot(), make_timer_slot(),
                              make_tray_cell());
    // The read borrow ends with this statement. Held any longer, it would conflict with a handler
    // that writes to the state.
    refresh_main_window(window_, *state_->read());
    frame().Show();
    testing::process_pending_events();
    deck_before_ = deck_text();
  }

  // Destroy() on a frame only schedules its deletion, so the pending events are run here, while
  // the state, the deck folder and the driver still exist.
  ~EveryCommand() override {
    window_.window.with([](wxFrame& f) { f.Destroy(); });
    testing::process_pending_events();
  }

  wxFrame& frame() { return *window_.window.get(); }
  const MainWindow& window() const { return window_; }

  // A menu item chosen as the menu bar sends it; the commands it posts run before this returns.
  void choose(const MenuItemRef& item) {
    wxCommandEvent event(wxEVT_MENU, item.id());
    event.SetEventObject(&frame());
    frame().ProcessWindowEvent(event);
    testing::process_pending_events();
  }

  // Like choose(), returns only after the events that the click posted have run, so the caller can
  // look at the result at once.
  void press(const WindowHandle<wxButton>& button) {
    testing::click(*button.get());
    testing::process_pending_events();
  }

  // Read from disk on each call, so a change that stayed in memory doesn't count as saved.
  std::string deck_text() const { return testing::read_file(deck_.deck_path()); }
  const std::string& deck_before() const { return deck_before_; }
  // Queries the database file by its path rather than the window's state, so it shows what was
  // really stored. Each row comes back as one string with its columns separated by "|".
  std::vector<std::string> rows(std::string_view sql) const {
    return testing::query_rows(deck_.review_db_path(), sql);
  }
  std::vector<std::string> list_items() {
    std::vector<std::string> items;
    wxListBox& list = *window_.list_ready_cards.get();
    for (unsigned i = 0; i < list.GetCount(); ++i) {
      items.push_back(from_wx(list.GetString(i)));
    }
    return items;
  }
  std::string status_line() { return from_wx(window_.label_status.get()->GetLabelText()); }
  std::string prompt_shown() { return from_wx(window_.text_prompt.get()->GetValue()); }
  MainWindowMode mode() { return main_window_mode(*state_->read()); }
  // Counts the entries in the reports folder. The folder may not exist before the first report,
  // and iterating a missing folder would throw, so that case gives 0.
  std::size_t reports_saved() const {
    const Path folder = exe_ / "reports";
    if (!std::filesystem::exists(folder)) {
      return 0;
    }
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
  }
  Path beside_program(std::string_view name) const { return exe_ / std::string(name); }

  // Declared first, so it is destroyed last and is still there while the destructor body closes
  // the window.
  testing::DialogDriver driver;

 private:
  // The next three members depend on their order: the folder exists before the override points at
  // it, and the override is active before the deck is set up. Settings and reports therefore land
  // in this test's own folder.
  testing::TempDir exe_;
  platform::ScopedExecutableFolderOverride beside_{exe_.path()};
  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
  std::string deck_before_;
};

// ---- Dialog scripts -------------------------------------------------------------------------

auto save_card(std::string prompt, std::string response) {
  // Captures copies, because the script runs later, when the dialog opens and save_card()'s
  // parameters are gone.
  return [prompt, response](wxDialog& editor) {
    type_into(editor, "text_card_prompt", prompt);
    type_into(editor, "text_card_response", response);
    click_named(editor, "button_card_save");
  };
}

// Each way of adding a card from the batch: Tab or Ctrl+Enter in the response, or the button.
enum class BatchAdd { Tab, CtrlEnter, Button };

// Builds a script that adds house/casa in the way asked for, checks that the dialog is ready for
// another card, and closes it. The three ways share the same checks, so they have to end in the
// same result.
auto batch_adds(BatchAdd how) {
  return [how](wxDialog& batch) {
    type_into(batch, "text_card_batch_prompt", "house");
    type_into(batch, "text_card_batch_response", "casa");
    auto& response = child<wxTextCtrl>(batch, "text_card_batch_response");
    switch (how) {
      case BatchAdd::Tab:
        // The key code comes with the character it types: 9 is the tab character and, below, 13 is
        // the carriage return.
        EXPECT_TRUE(testing::press_key(response, WXK_TAB, 9));
        break;
      case BatchAdd::CtrlEnter:
        EXPECT_TRUE(testing::press_key(response, WXK_RETURN, 13, wxMOD_CONTROL));
        break;
      case BatchAdd::Button:
        click_named(batch, "button_card_batch_add");
        break;
    }
    // The deck starts with three cards, so one addition makes four. A key press that added the
    // card twice would fail here.
    EXPECT_EQ(testing::label_of(batch, "label_card_batch_status"), "Card added. 4 cards in deck.");
    // The prompt is emptied but the dialog stays open, so it has to be closed explicitly below.
    EXPECT_EQ(testing::text_in(batch, "text_card_batch_prompt"), "");
    click_named(batch, "button_card_batch_close");
  };
}

// Gives the key press the shape of a dialog script, so that it can be passed to then() by name.
void escape(wxDialog& dialog) {
  press_escape(dialog);
}

// ---- Checks ---------------------------------------------------------------------------------

void deck_unchanged(EveryCommand& t) {
  EXPECT_EQ(t.deck_text(), t.deck_before());
}

// Looks for each text anywhere in the deck file. It doesn't show which card holds the text, nor
// that the rest is unchanged.
auto deck_holds(std::vector<std::string> texts) {
  return [texts](EveryCommand& t) {
    for (const std::string& text : texts) {
      EXPECT_THAT(t.deck_text(), HasSubstr(text));
    }
  };
}

// Checks both the saved file and the list on screen. ElementsAre also fixes the order: the new
// card comes last.
void house_added(EveryCommand& t) {
  deck_holds({"house", "casa"})(t);
  EXPECT_THAT(t.list_items(), ElementsAre("apple", "banana", "cherry", "house"));
}

// Wants exactly one box in the whole test, so an unexpected error box after a confirmation fails
// too. The size is asserted first, as indexing an empty list would be undefined.
auto one_box(std::string caption) {
  return [caption](EveryCommand& t) {
    ASSERT_EQ(t.driver.boxes().size(), 1U);
    EXPECT_EQ(t.driver.boxes()[0].caption, caption);
  };
}

// The first card's one stored state, as its key and state columns.
auto card_state(std::string state) {
  return [state](EveryCommand& t) {
    // Exactly one row may exist, so no other card has gained a state. For "flag" the row has to
    // start with "card:1|flag|"; the closing bar keeps a longer state name from matching.
    EXPECT_THAT(t.rows("SELECT * FROM card_states"),
                ElementsAre(StartsWith("card:1|" + state + "|")));
  };
}

// Joins checks into one that runs them from left to right. They are captured by copy, since the
// table outlives the call. An ASSERT that fails in one check ends only that check, and the next
// still runs.
template <typename... Checks>
std::function<void(EveryCommand&)> all(Checks... checks) {
  return [=](EveryCommand& t) { (checks(t), ...); };
}

// The pass is waiting for a guess: the state, the visible rating panel and the prompt text have to
// agree.
void in_guess(EveryCommand& t) {
  EXPECT_EQ(t.mode(), MainWindowMode::Guess);
  EXPECT_TRUE(t.window().panel_guess_ratings.get()->IsShown());
  EXPECT_FALSE(t.prompt_shown().empty());
}

// The text "answer to " belongs to the deck's original responses, so this check doesn't suit a
// card whose response was edited; that case compares the text itself.
void in_grade(EveryCommand& t) {
  EXPECT_EQ(t.mode(), MainWindowMode::Grade);
  EXPECT_TRUE(t.window().panel_feedback_ratings.get()->IsShown());
  EXPECT_THAT(from_wx(t.window().text_response.get()->GetValue()), HasSubstr("answer to "));
}

// Shared by the cases that finish a pass, whether ended early or reviewed to the end: each has to
// leave exactly one stored pass.
void back_on_ready_with_pass_stored(EveryCommand& t) {
  EXPECT_EQ(t.mode(), MainWindowMode::Ready);
  EXPECT_TRUE(t.window().panel_start_cycle.get()->IsShown());
  EXPECT_THAT(t.rows("SELECT COUNT(*) FROM review_passes"), ElementsAre("1"));
}

// A pass started with Start, its first card waiting for the guess.
void start(EveryCommand& t) {
  t.press(t.window().button_start_cycle);
}

// Leaves the first card with its response shown, waiting for the feedback rating.
void start_and_guess(EveryCommand& t) {
  start(t);
  t.press(t.window().button_guess_ratings[2]);
}

// ---- The table ------------------------------------------------------------------------------

std::vector<Case> cases() {
  using T = EveryCommand;
  return {
      // File menu.
      {"OpenDeckAsksForAFileAndKeepsTheDeck", [](T& t) { t.choose(t.window().menu_open_deck); },
       all(deck_unchanged,
           [](T& t) {
             ASSERT_EQ(t.driver.boxes().size(), 1U);
             EXPECT_EQ(t.driver.boxes()[0].class_name, "wxFileDialog");
           })},
      {"OptionsOkSavesAndSpeaksSpanish",
       [](T& t) {
         // Queued before the menu command: the dialog is answered while choose() is still running,
         // so a script added afterwards would come too late.
         t.driver.then([](wxDialog& options) {
           auto& language = child<wxChoice>(options, "choice_options_language");
           // Selection 1 is Spanish, as the check shows through the window title and the saved
           // "language=es".
           language.SetSelection(1);
           click_named(options, "button_options_ok");
         });
         t.choose(t.window().menu_options);
       },
       [](T& t) {
         EXPECT_EQ(from_wx(t.frame().GetTitle()), "Repaso de Velmor");
         EXPECT_THAT(testing::read_file(t.beside_program("velmor.ini")), HasSubstr("language=es"));
       }},
      {"OptionsCancelChangesNothing",
       [](T& t) {
         t.driver.then([](wxDialog& options) {
           child<wxChoice>(options, "choice_options_language").SetSelection(2);
           click_named(options, "button_options_cancel");
         });
         t.choose(t.window().menu_options);
       },
       [](T& t) {
         EXPECT_EQ(from_wx(t.frame().GetTitle()), "Velmor Review");
         // The settings file doesn't exist at the start, so its absence shows that Cancel wrote
         // nothing, not even the defaults.
         EXPECT_FALSE(std::filesystem::exists(t.beside_program("velmor.ini")));
       }},
      {"DeckPropertiesShowAndClose",
       [](T& t) {
         t.driver.then(escape);
         t.choose(t.window().menu_deck_properties);
       },
       [](T& t) { EXPECT_THAT(t.driver.dialogs(), ElementsAre("Deck Properties")); }},
      {"EditDeckMetadataSavesTheAuthor",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           type_into(editor, "text_deck_properties_author", "Ana Pereira");
           click_named(editor, "button_deck_properties_save");
         });
         t.choose(t.window().menu_edit_deck_properties);
       },
       deck_holds({"Ana Pereira"})},
      {"EditDeckMetadataEscapeKeepsTheDeck",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           // A changed field makes this a real test of Escape: the typed text has to be dropped,
           // not saved on closing.
           type_into(editor, "text_deck_properties_author", "Nobody");
           press_escape(editor);
         });
         t.choose(t.window().menu_edit_deck_properties);
       },
       deck_unchanged},
      {"LearningDashboardSavesItsReport",
       [](T& t) {
         t.driver.then([](wxDialog& dashboard) {
           click_named(dashboard, "button_card_details_save_report");
           click_named(dashboard, "button_card_details_close");
         });
         t.choose(t.window().menu_learning_dashboard);
       },
       [](T& t) { EXPECT_EQ(t.reports_saved(), 1U); }},
      {"ScrubReviewDatabaseAsksThenScrubs",
       [](T& t) {
         // The answer is for the confirmation box. The check then finds that box as the only one
         // shown.
         t.driver.answer_boxes({wxID_YES});
         t.choose(t.window().menu_scrub_review_database);
       },
       one_box("Scrub Review Database")},
      {"ReclaimDatabaseSpaceAsksThenReclaims",
       [](T& t) {
         t.driver.answer_boxes({wxID_YES});
         t.choose(t.window().menu_reclaim_database_space);
       },
       one_box("Reclaim Database Space")},
      // Cards menu and the ready screen's card buttons.
      {"AddCardSaves",
       [](T& t) {
         t.driver.then(save_card("house", "casa"));
         t.choose(t.window().menu_add_card);
       },
       house_added},
      {"AddCardButtonSaves",
       [](T& t) {
         t.driver.then(save_card("house", "casa"));
         t.press(t.window().button_ready_add_card);
       },
       house_added},
      {"AddCardCancelKeepsTheDeck",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           // Both fields are filled in, so the card could have been saved and only Cancel keeps it
           // out of the deck.
           type_into(editor, "text_card_prompt", "house");
           type_into(editor, "text_card_response", "casa");
           click_named(editor, "button_card_cancel");
         });
         t.choose(t.window().menu_add_card);
       },
       deck_unchanged},
      {"AddCardEscapeKeepsTheDeck",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           type_into(editor, "text_card_prompt", "house");
           press_escape(editor);
         });
         t.press(t.window().button_ready_add_card);
       },
       deck_unchanged},
      {"AddCardBatchByTab",
       [](T& t) {
         t.driver.then(batch_adds(BatchAdd::Tab));
         t.choose(t.window().menu_add_card_batch);
       },
       house_added},
      {"AddCardBatchByCtrlEnter",
       [](T& t) {
         t.driver.then(batch_adds(BatchAdd::CtrlEnter));
         t.choose(t.window().menu_add_card_batch);
       },
       house_added},
      {"AddCardBatchByTheAddButton",
       [](T& t) {
         t.driver.then(batch_adds(BatchAdd::Button));
         t.choose(t.window().menu_add_card_batch);
       },
       house_added},
      {"AddCardBatchEscapeAddsNothing",
       [](T& t) {
         t.driver.then(escape);
         t.choose(t.window().menu_add_card_batch);
       },
       deck_unchanged},
      {"EditCardSavesTheNewResponse",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           // No card was picked in this test, so the command acts on the first one, which is
           // already selected.
           EXPECT_EQ(testing::text_in(editor, "text_card_prompt"), "apple");
           type_into(editor, "text_card_response", "pomme");
           click_named(editor, "button_card_save");
         });
         t.choose(t.window().menu_edit_card);
       },
       all(deck_holds({"pomme"}),
           [](T& t) { EXPECT_THAT(t.deck_text(), Not(HasSubstr("answer to apple"))); })},
      {"EditButtonCancelKeepsTheDeck",
       [](T& t) {
         t.driver.then([](wxDialog& editor) {
           type_into(editor, "text_card_response", "pomme");
           click_named(editor, "button_card_cancel");
         });
         t.press(t.window().button_ready_edit_card);
       },
       deck_unchanged},
      {"RemoveCardYesRemovesIt",
       [](T& t) {
         t.driver.answer_boxes({wxID_YES});
         t.choose(t.window().menu_remove_card);
       },
       [](T& t) {
         // This also covers the response, since "answer to apple" contains the same word.
         EXPECT_THAT(t.deck_text(), Not(HasSubstr("apple")));
         EXPECT_THAT(t.list_items(), ElementsAre("banana", "cherry"));
       }},
      {"RemoveButtonNoKeepsIt",
       [](T& t) {
         // With No the box still has to appear, which one_box() checks beside the unchanged deck;
         // otherwise a button that did nothing would pass.
         t.driver.answer_boxes({wxID_NO});
         t.press(t.window().button_ready_remove_card);
       },
       all(deck_unchanged, one_box("Remove Card"))},
      {"ToggleSuspension", [](T& t) { t.choose(t.window().menu_toggle_card_suspension); },
       card_state("suspended")},
      {"ToggleFlag", [](T& t) { t.choose(t.window().menu_toggle_card_flag); }, card_state("flag")},
      {"ToggleDeferral", [](T& t) { t.choose(t.window().menu_toggle_card_deferral); },
       card_state("deferred")},
      {"ToggleReversal", [](T& t) { t.choose(t.window().menu_toggle_card_reversal); },
       [](T& t) {
         // One row, for the first card alone: the toggle acts on the selected card, unlike the
         // bulk command below, which stores three.
         EXPECT_THAT(t.rows("SELECT * FROM card_reversals"), ElementsAre(StartsWith("card:1|")));
       }},
      {"ToggleReversalExclusion",
       [](T& t) { t.choose(t.window().menu_toggle_card_reversal_exclusion); },
       [](T& t) {
         // Kept in the deck file, beside the card.
         EXPECT_NE(t.deck_text(), t.deck_before());
         // The file has to change while the card itself stays, so a command that removed the card
         // would fail here.
         EXPECT_THAT(t.deck_text(), HasSubstr("apple"));
       }},
      {"MakeEligibleCardsReversibleThenUndo",
       [](T& t) {
         t.driver.answer_boxes({wxID_YES});
         t.choose(t.window().menu_make_eligible_cards_reversible);
         // Checked in the middle of the act, because the undo below deletes these rows. Without
         // it, a bulk command that stored nothing would also end with an empty table.
         EXPECT_THAT(t.rows("SELECT COUNT(*) FROM card_reversals"), ElementsAre("3"));
         // The undo asks for its own confirmation, hence a second answer here and two boxes in the
         // check.
         t.driver.answer_boxes({wxID_YES});
         t.choose(t.window().menu_undo_last_bulk_reversal);
       },
       [](T& t) {
         EXPECT_THAT(t.rows("SELECT * FROM card_reversals"), IsEmpty());
         EXPECT_EQ(t.driver.boxes().size(), 2U);
       }},
      {"ReviewFlaggedCardsFromTheMenu",
       [](T& t) {
         // The flag goes to the selected first card, so the pass that follows has to open with
         // "apple".
         t.choose(t.window().menu_toggle_card_flag);
         t.choose(t.window().menu_review_flagged_cards);
       },
       [](T& t) {
         in_guess(t);
         EXPECT_EQ(t.prompt_shown(), "apple");
       }},
      // Help menu: no browser can start here, so each says so in its box.
      {"UserGuideMissingSaysSo", [](T& t) { t.choose(t.window().menu_user_guide); },
       one_box("Could not open user guide")},
      {"ReportBugWithoutABrowserSaysSo", [](T& t) { t.choose(t.window().menu_report_bug); },
       one_box("Could not open bug report page")},
      {"ProjectWikiWithoutABrowserSaysSo", [](T& t) { t.choose(t.window().menu_project_wiki); },
       one_box("Could not open project wiki")},
      {"AboutInforms", [](T& t) { t.choose(t.window().menu_about); }, one_box("About Velmor")},
      // The ready screen's pass buttons.
      {"StartShowsTheFirstPrompt", start, in_guess},
      {"ForceStartShowsTheFirstPrompt", [](T& t) { t.press(t.window().button_force_start_cycle); },
       in_guess},
      {"ReviewFlaggedButtonShowsTheFlaggedCard",
       [](T& t) {
         t.choose(t.window().menu_toggle_card_flag);
         t.press(t.window().button_review_flagged_cards);
       },
       [](T& t) {
         in_guess(t);
         EXPECT_EQ(t.prompt_shown(), "apple");
       }},
      {"StartExamEscapeStartsNoExam",
       [](T& t) {
         t.driver.then(escape);
         t.press(t.window().button_start_exam);
       },
       [](T& t) {
         EXPECT_THAT(t.driver.dialogs(), ElementsAre("Start Exam"));
         EXPECT_EQ(t.mode(), MainWindowMode::Ready);
         // Zero rows show that Escape stored no pass, which the Ready mode alone wouldn't prove.
         EXPECT_THAT(t.rows("SELECT COUNT(*) FROM review_passes"), ElementsAre("0"));
       }},
      // The review screens' buttons.
      {"GuessRatingShowsTheResponse", start_and_guess, in_grade},
      {"RevealWithoutGuessShowsTheResponse",
       [](T& t) {
         start(t);
         t.press(t.window().button_reveal_response);
       },
       in_grade},
      {"GuessFlagFlagsTheCardShown",
       [](T& t) {
         start(t);
         t.press(t.window().button_guess_flag_card);
       },
       [](T& t) {
         const auto flagged = t.rows("SELECT * FROM card_states");
         ASSERT_EQ(flagged.size(), 1U);
         // The row's key isn't compared, since this case doesn't fix which card the pass shows
         // first. It is enough that one card is flagged.
         EXPECT_THAT(flagged[0], HasSubstr("|flag"));
         in_guess(t);
       }},
      {"GuessDeferShowsAnotherCard",
       [](T& t) {
         start(t);
         // The prompt is remembered and compared inside the act, because the check gets only the
         // fixture and couldn't know the earlier text.
         const std::string first = t.prompt_shown();
         t.press(t.window().button_guess_defer_card);
         EXPECT_NE(t.prompt_shown(), first);
       },
       in_guess},
      {"FeedbackRatingStoresTheReviewAndMovesOn",
       [](T& t) {
         start_and_guess(t);
         t.press(t.window().button_feedback_ratings[2]);
       },
       [](T& t) {
         EXPECT_THAT(t.rows("SELECT COUNT(*) FROM review_events"), ElementsAre("1"));
         // Back in the guess with one review stored: the pass has gone on to another card rather
         // than ended.
         in_guess(t);
       }},
      {"FeedbackFlagFlagsTheCardShown",
       [](T& t) {
         start_and_guess(t);
         t.press(t.window().button_feedback_flag_card);
       },
       [](T& t) {
         EXPECT_THAT(t.rows("SELECT COUNT(*) FROM card_states"), ElementsAre("1"));
         // Flagging must not count as a rating, so the same screen stays up with the response
         // still shown.
         in_grade(t);
       }},
      {"FeedbackEditSavesTheCardShown",
       [](T& t) {
         start_and_guess(t);
         // The pass is already under way when this script is queued; only the Edit button below
         // opens the dialog it answers.
         t.driver.then([](wxDialog& editor) {
           type_into(editor, "text_card_response", "edited in a pass");
           click_named(editor, "button_card_save");
         });
         t.press(t.window().button_feedback_edit_card);
       },
       [](T& t) {
         deck_holds({"edited in a pass"})(t);
         EXPECT_EQ(t.mode(), MainWindowMode::Grade);
         // The screen has to show the new response at once, without leaving the grade, and not
         // just save it to the deck.
         EXPECT_EQ(from_wx(t.window().text_response.get()->GetValue()), "edited in a pass");
       }},
      {"EndPassFromTheGuessShowsStatisticsThenTheReadyScreen",
       [](T& t) {
         // One card is rated in full before the pass ends, so the end comes at the guess for the
         // next card.
         start_and_guess(t);
         t.press(t.window().button_feedback_ratings[2]);
         // Queued just before the button that ends the pass, since that press opens the statistics
         // dialog.
         t.driver.then(escape);
         t.press(t.window().button_guess_0);
       },
       back_on_ready_with_pass_stored},
      {"EndPassFromTheGradeShowsStatisticsThenTheReadyScreen",
       [](T& t) {
         // Ended after a guess but before any feedback rating. The pass still has to be stored.
         start_and_guess(t);
         t.driver.then([](wxDialog& stats) { click_named(stats, "button_continue"); });
         t.press(t.window().button_feedback_0);
       },
       back_on_ready_with_pass_stored},
      {"AWholePassSavesItsReportAndEnterContinues",
       [](T& t) {
         // The statistics dialog opens by itself after the last rating, so its script is queued
         // before the pass even starts.
         t.driver.then([](wxDialog& stats) {
           click_named(stats, "button_save_report");
           // The focus went to Continue: Enter there continues as the dialog's OK.
           auto* const focused = dynamic_cast<wxButton*>(wxWindow::FindFocus());
           // Checked before the pointer is used: the cast gives null when nothing has the focus or
           // when the focus is not on a button.
           ASSERT_NE(focused, nullptr);
           EXPECT_EQ(focused, &child<wxButton>(stats, "button_continue"));
           testing::click(*focused);
         });
         start(t);
         // Each of the three cards takes a guess and a feedback rating, which gives the three
         // stored events checked below. The third feedback rating finishes the pass.
         for (int card = 0; card < 3; ++card) {
           t.press(t.window().button_guess_ratings[3]);
           t.press(t.window().button_feedback_ratings[3]);
         }
       },
       [](T& t) {
         back_on_ready_with_pass_stored(t);
         EXPECT_THAT(t.rows("SELECT COUNT(*) FROM review_events"), ElementsAre("3"));
         EXPECT_EQ(t.reports_saved(), 1U);
       }},
  };
}

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages; without it, it would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

TEST_P(EveryCommand, ReachesItsEffect) {
  GetParam().act(*this);
  // Catches events that the last step of the act left waiting, so the check sees the finished
  // result.
  testing::process_pending_events();
  GetParam().check(*this);
  // A script left over means that an expected dialog never opened, which the case's own check
  // might miss.
  EXPECT_EQ(driver.scripts_left(), 0U);
}

// Case names become test names, so they have to be unique and use only letters and digits, as
// GoogleTest requires of generated names.
INSTANTIATE_TEST_SUITE_P(OnTheWindow, EveryCommand, ::testing::ValuesIn(cases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace velmor
