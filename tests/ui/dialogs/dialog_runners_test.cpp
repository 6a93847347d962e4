// Every dialog runner shown for real with the main frame as parent, driven through its controls
// inside its modal loop: the card editor and batch, options with Delete Old Backups, deck
// properties, statistics, text report and dashboard, and the confirmation boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include "app/files/backups.hpp"
#include "app/files/file_ops.hpp"
#include "support/dialog_driver.hpp"
#include "texts/catalogue.hpp"
#include "texts/message_builders.hpp"
#include "ui/dialogs/card_batch_dialog.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/dialogs/help_actions.hpp"
#include "ui/dialogs/options_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/main_window_fixture.hpp"

namespace velmor {
namespace {

using testing::child;
using testing::click_named;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::label_of;
using ::testing::StartsWith;
using testing::text_in;
using testing::type_into;

// Gives a test a visible parent frame and a driver. A step handed to driver_.then runs inside the
// modal loop of a dialog opened later, so it has to be queued before the runner is called: the
// runner does not return until the dialog is closed.
class DialogRunnersTest : public ::testing::Test {
 protected:
  DialogRunnersTest() : frame_(new wxFrame(nullptr, wxID_ANY, "Velmor Review")) { frame_->Show(); }
  ~DialogRunnersTest() override {
    // Destroy does not delete a top-level window at once but leaves that to later event handling.
    // Pending events are processed here so that the frame is gone before the next test creates its
    // own.
    frame_->Destroy();
    testing::process_pending_events();
  }

  // A raw pointer, because wxWidgets windows are released through Destroy and must not be deleted
  // by a smart pointer as well.
  wxFrame* frame_;
  testing::DialogDriver driver_;
};

// Yields null when no window of the program has the focus. Tests compare the result by address
// with the control they expect.
wxWindow* focused() {
  return wxWindow::FindFocus();
}

TEST_F(DialogRunnersTest, CardEditorRefusesBlankTextsAndReturnsTheCardAsTyped) {
  driver_.then([](wxDialog& editor) {
    EXPECT_EQ(from_wx(editor.GetTitle()), "Card Editor");
    EXPECT_EQ(label_of(editor, "label_card_status"), "Edit card.");
    EXPECT_EQ(text_in(editor, "text_card_prompt"), "old");
    // Spaces and a line break count as blank. Both fields are blank at this point, and the prompt
    // is the one reported, so it is checked first.
    type_into(editor, "text_card_prompt", "  \n ");
    type_into(editor, "text_card_response", " ");
    click_named(editor, "button_card_save");
    // A refused save must leave the dialog open, otherwise the following steps would act on a
    // closed dialog.
    EXPECT_TRUE(editor.IsModal());
    EXPECT_EQ(label_of(editor, "label_card_status"), "Prompt required.");
    type_into(editor, "text_card_prompt", "  two\nlines ");
    click_named(editor, "button_card_save");
    EXPECT_EQ(label_of(editor, "label_card_status"), "Response required.");
    type_into(editor, "text_card_response", "\tanswer ");
    click_named(editor, "button_card_save");
  });
  const auto card =
      run_card_editor_dialog(frame_, Language::English, *card_from_strings("old", "x"));
  ASSERT_TRUE(card);
  // Blankness is tested on the text without its outer whitespace, but the card keeps what was
  // typed, including the leading spaces, the line break and the tab.
  EXPECT_EQ(card->prompt, "  two\nlines ");
  EXPECT_EQ(card->response, "\tanswer ");
  EXPECT_EQ(card->id, std::nullopt);

  // Without a card to edit the editor starts as a new card. Escape discards the texts although
  // both fields are filled, and the runner returns nullopt.
  driver_.then([](wxDialog& editor) {
    EXPECT_EQ(label_of(editor, "label_card_status"), "New card.");
    type_into(editor, "text_card_prompt", "p");
    type_into(editor, "text_card_response", "r");
    testing::press_escape(editor);
  });
  EXPECT_EQ(run_card_editor_dialog(frame_, Language::English, std::nullopt), std::nullopt);
}

class CardBatchTest : public DialogRunnersTest {
 protected:
  // The state is moved out of deck_ into the shared state, so tests go through shared_ from here
  // on. deck_ is kept for the path of the deck file.
  CardBatchTest() : deck_({"apple"}) { shared_ = make_shared_app_state(std::move(deck_.state())); }

  // Reads the deck file from disk and not the shared state, so the prompts returned here were
  // really saved.
  std::vector<std::string> deck_prompts() {
    const auto deck = parse_deck_text(testing::read_file(deck_.deck_path()));
    EXPECT_TRUE(deck);
    std::vector<std::string> prompts;
    for (const DeckCard& card : deck->cards) {
      prompts.push_back(card.prompt);
    }
    return prompts;
  }

  // Declared before shared_ and therefore destroyed after it, so the folder object outlives the
  // state that was made from it.
  testing::DeckFolder deck_;
  SharedAppState shared_;
};

TEST_F(CardBatchTest, ThreeCardsByButtonTabAndCtrlEnter) {
  driver_.then([](wxDialog& batch) {
    auto& prompt = child<wxTextCtrl>(batch, "text_card_batch_prompt");
    auto& response = child<wxTextCtrl>(batch, "text_card_batch_response");
    type_into(batch, "text_card_batch_prompt", "one");
    // Ctrl+Enter works from the prompt field as well. With the response still blank it reports the
    // missing text and adds nothing.
    EXPECT_TRUE(testing::press_key(prompt, WXK_RETURN, 13, wxMOD_CONTROL));
    EXPECT_EQ(label_of(batch, "label_card_batch_status"), "Response required.");

    type_into(batch, "text_card_batch_response", "uno");
    click_named(batch, "button_card_batch_add");
    EXPECT_EQ(label_of(batch, "label_card_batch_status"), "Card added. 2 cards in deck.");
    // Adding a card empties the prompt field, ready for the next card, and the dialog stays open.
    EXPECT_EQ(text_in(batch, "text_card_batch_prompt"), "");

    type_into(batch, "text_card_batch_response", "dos");  // the prompt is blank: Tab goes back
    // The key is handled, but no card is added and the response "dos" is kept. Once the prompt is
    // filled, the same Tab in the response field adds the card.
    EXPECT_TRUE(testing::press_key(response, WXK_TAB, 9));
    EXPECT_EQ(text_in(batch, "text_card_batch_response"), "dos");
    type_into(batch, "text_card_batch_prompt", "two");
    EXPECT_TRUE(testing::press_key(response, WXK_TAB, 9));
    EXPECT_EQ(label_of(batch, "label_card_batch_status"), "Card added. 3 cards in deck.");

    type_into(batch, "text_card_batch_prompt", "three");
    type_into(batch, "text_card_batch_response", "tres");
    // The Enter key of the numeric pad counts like the main one when Ctrl is held.
    EXPECT_TRUE(testing::press_key(response, WXK_NUMPAD_ENTER, 0, wxMOD_CONTROL));
    // An ordinary letter must be reported as not handled; if the dialog swallowed it, nobody could
    // type in the field.
    EXPECT_FALSE(testing::press_key(prompt, 'A', 'a'));
    click_named(batch, "button_card_batch_close");
  });
  // The result is true after cards were added, and false in the next test, where the addition is
  // refused. The file then holds the new cards behind the old one, in the order they were entered.
  EXPECT_TRUE(run_card_batch_dialog(frame_, Language::English, shared_));
  EXPECT_THAT(deck_prompts(), ElementsAre("apple", "one", "two", "three"));
}

TEST_F(CardBatchTest, DuringAPassTheRefusalIsShownAndNothingIsAdded) {
  {
    // The inner block ends the write handle before the dialog opens, since the dialog is given the
    // same shared state and needs access to it.
    const auto state = shared_->write();
    auto pass = start_review_pass({0}, 1, true, 7, 0);
    ASSERT_TRUE(pass);
    state->session = std::move(*pass);
  }
  driver_.then([](wxDialog& batch) {
    type_into(batch, "text_card_batch_prompt", "new");
    type_into(batch, "text_card_batch_response", "card");
    click_named(batch, "button_card_batch_add");
    // The refusal leaves the typed text in place, so the user loses nothing.
    EXPECT_EQ(text_in(batch, "text_card_batch_prompt"), "new");
    testing::press_escape(batch);
  });
  EXPECT_FALSE(run_card_batch_dialog(frame_, Language::English, shared_));
  // Exactly one message box appears, and the deck file still holds its single card, so the refusal
  // happens before anything is written.
  ASSERT_EQ(driver_.boxes().size(), 1u);
  EXPECT_EQ(driver_.boxes()[0].caption, "Could not add card");
  EXPECT_EQ(driver_.boxes()[0].message,
            "Card modifications are only allowed before a cycle starts.");
  EXPECT_EQ(driver_.boxes()[0].style, wxOK | wxICON_ERROR);
  EXPECT_THAT(deck_prompts(), ElementsAre("apple"));
}

TEST_F(DialogRunnersTest, OptionsKeepAnUntouchedLargeMinimumAndTakeTheChoices) {
  EffectiveSettings current;
  // This is above the 100,000 that the spin control shows. Returning the shown number would
  // silently halve the setting when the user changes something else, so an untouched field has to
  // give back the original 200,000.
  current.minimum_cards_per_session = 200'000;
  current.sound_notification_policy = SoundNotificationPolicy::Never;
  current.review_audio_policy = ReviewAudioPolicy::Automatic;
  driver_.then([](wxDialog& options) {
    EXPECT_EQ(child<wxSpinCtrl>(options, "spin_options_minimum_cards").GetValue(), 100'000);
    // Choices are addressed by position: Never is entry 0 of the sound notifications, Automatic
    // entry 2 of the review audio, and entry 2 of the deck backups is read back below as None.
    // Reordering the entries of a list changes what these numbers mean.
    EXPECT_EQ(child<wxChoice>(options, "choice_options_sound_notifications").GetSelection(), 0);
    EXPECT_EQ(child<wxChoice>(options, "choice_options_review_audio").GetSelection(), 2);
    child<wxChoice>(options, "choice_options_deck_backups").SetSelection(2);
    child<wxCheckBox>(options, "checkbox_options_minimize_to_tray").SetValue(true);
    click_named(options, "button_options_ok");
  });
  const auto edited = run_options_dialog(frame_, Language::English, current, "backups-unused");
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->minimum_cards_per_session, 200'000u);
  EXPECT_EQ(edited->deck_backup_policy, DeckBackupPolicy::None);
  EXPECT_TRUE(edited->minimize_to_tray);
  EXPECT_EQ(edited->review_audio_policy, ReviewAudioPolicy::Automatic);

  driver_.then([](wxDialog& options) {
    // The value is changed before Escape, so nullopt shows that an edit is dropped and not that
    // there was nothing to save.
    child<wxSpinCtrl>(options, "spin_options_minimum_cards").SetValue(30);
    testing::press_escape(options);
  });
  EXPECT_EQ(run_options_dialog(frame_, Language::English, current, "backups-unused"), std::nullopt);
}

TEST_F(DialogRunnersTest, DeleteOldBackupsPrunesAtOnceAndCancelKeepsTheSettings) {
  testing::TempDir folder;
  const Path deck = folder / "pruned-here.velmor-deck";
  testing::write_file(deck, "p\n---\nr\n===\n");
  const Path other_deck = folder / "kept.velmor-deck";
  testing::write_file(other_deck, "q\n---\ns\n===\n");
  const Path backups = folder / "backups";
  // Directory iteration has no defined order, so the names are sorted before they are compared.
  // The numbered copies start with a digit and come before index.txt.
  const auto my_backups = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
      names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
  };
  // One deck is copied twice and the other once in between. Numbers run across both decks, which
  // gives 1 and 3 to the first deck and 2 to the second.
  ASSERT_TRUE(create_deck_backup(deck, backups));
  ASSERT_TRUE(create_deck_backup(other_deck, backups));
  ASSERT_TRUE(create_deck_backup(deck, backups));
  const std::vector<std::string> before = my_backups();
  ASSERT_THAT(before, ElementsAre("000001-pruned-here.velmor-deck", "000002-kept.velmor-deck",
                                  "000003-pruned-here.velmor-deck", "index.txt"));
  // The first press of the button is answered with No and the second with Yes, so one dialog shows
  // both outcomes. After No, the status line and the folder must be as they were.
  driver_.answer_boxes({wxID_NO, wxID_YES});
  driver_.then([&](wxDialog& options) {
    click_named(options, "button_options_prune_backups");
    EXPECT_EQ(label_of(options, "label_options_status"), "Options.");
    EXPECT_EQ(my_backups(), before);
    click_named(options, "button_options_prune_backups");
    // The space after the 1 keeps a count such as 10 from matching.
    EXPECT_THAT(label_of(options, "label_options_status"),
                StartsWith("Old Backups Deleted: Deleted 1 "));
    // The focus is expected on the button after the deletion, so a keyboard user keeps their place
    // in the dialog.
    EXPECT_EQ(focused(), &child<wxButton>(options, "button_options_prune_backups"));
    click_named(options, "button_options_cancel");
  });
  // Cancel returns no settings, yet the deletion stands, because it was carried out when the
  // button was pressed. Copy 1 is gone, copy 2 becomes 1 and copy 3 becomes 2.
  EXPECT_EQ(run_options_dialog(frame_, Language::English, EffectiveSettings{}, backups),
            std::nullopt);
  // The newest copy of each deck stays, renumbered from 1.
  EXPECT_THAT(my_backups(), ElementsAre("000001-kept.velmor-deck", "000002-pruned-here.velmor-deck",
                                        "index.txt"));
  ASSERT_EQ(driver_.boxes().size(), 2u);
  EXPECT_EQ(driver_.boxes()[0].caption, "Delete Old Backups");
  EXPECT_EQ(driver_.boxes()[0].style, wxYES_NO | wxICON_QUESTION);
}

TEST_F(DialogRunnersTest, DeckPropertiesRefuseLineBreaksAndSaveTrimmedValues) {
  // The language entry is not touched by the steps below and has to survive the save.
  const EditedDeckHeader header{{{"title", "Old"}, {"author", "Ana"}, {"lang", "gl"}},
                                DeckVersion::V1};
  driver_.then([](wxDialog& editor) {
    EXPECT_EQ(text_in(editor, "text_deck_properties_author"), "Ana");
    EXPECT_EQ(text_in(editor, "text_deck_properties_url"), "");
    // A single-line field keeps a pasted line break; the dialog must refuse it.
    type_into(editor, "text_deck_properties_title", "a\r\nb");
    type_into(editor, "text_deck_properties_url", "x\ny");
    click_named(editor, "button_deck_properties_save");
    EXPECT_TRUE(editor.IsModal());
    EXPECT_EQ(label_of(editor, "label_deck_properties_editor_status"),
              "Metadata fields must be single lines.");
    // Title and address both contain a line break here. The focus goes to the title, the first of
    // the two.
    EXPECT_EQ(focused(), &child<wxTextCtrl>(editor, "text_deck_properties_title"));
    type_into(editor, "text_deck_properties_title", "  New & improved ");
    // A field holding nothing but spaces removes its entry, so the author is missing from the
    // saved metadata instead of being stored as an empty value. The title loses its outer spaces
    // but keeps the ampersand.
    type_into(editor, "text_deck_properties_author", "   ");
    type_into(editor, "text_deck_properties_url", "https://x.org");
    click_named(editor, "button_deck_properties_save");
  });
  const auto saved = run_deck_properties_dialog(frame_, Language::English, header);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->metadata,
            (DeckMetadata{{"title", "New & improved"}, {"lang", "gl"}, {"url", "https://x.org"}}));
  EXPECT_EQ(saved->version, DeckVersion::V2);

  // Closing the window counts as cancelling, and the caller gets nullopt and not the unchanged
  // header.
  driver_.then([](wxDialog& editor) { editor.Close(); });
  EXPECT_EQ(run_deck_properties_dialog(frame_, Language::English, header), std::nullopt);
}

TEST_F(DialogRunnersTest, StatisticsContinueOnEscapeEnterAndCloseBox) {
  testing::TempDir folder;
  ReviewPassSummary summary;
  summary.reviewed_cards = 2;
  summary.good_count = 2;
  // Counts runs of the first step. The value 1 at the end shows that its checks were carried out,
  // and only for one of the three dialogs.
  int presses = 0;
  driver_.then([&](wxDialog& stats) {
    EXPECT_EQ(from_wx(stats.GetTitle()), "Review Statistics");
    click_named(stats, "button_save_report");
    EXPECT_THAT(label_of(stats, "label_stats_status"), HasSubstr(".txt"));
    ++presses;
    testing::press_escape(stats);
  });
  // The key press goes to the summary text field, which must not keep Enter for itself: it has to
  // continue just like the button.
  driver_.then([](wxDialog& stats) {
    EXPECT_TRUE(testing::press_key(child<wxTextCtrl>(stats, "text_stats_summary"), WXK_RETURN, 13));
  });
  driver_.then([](wxDialog& stats) { stats.Close(); });
  // Three steps are queued above and three dialogs opened here, one step for each. Escape, Enter
  // and the close box all have to return true.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(run_review_statistics_dialog(frame_, Language::English, summary,
                                             folder / "stats.velmor-deck",
                                             folder / "stats.reviews.sqlite3"));
  }
  EXPECT_EQ(presses, 1);
}

TEST_F(DialogRunnersTest, TheDashboardRewritesOneFileAndCardDetailsCannotSave) {
  testing::TempDir folder;
  std::vector<std::string> statuses;
  driver_.then([&](wxDialog& dashboard) {
    EXPECT_EQ(from_wx(dashboard.GetTitle()), "Learning Dashboard");
    EXPECT_TRUE(child<wxButton>(dashboard, "button_card_details_save_report").IsShown());
    // Both saves use the fixed time passed to the runner, and so the same file name. Equal status
    // lines show that the second press rewrote the first report instead of adding another one.
    for (int press = 0; press < 2; ++press) {
      click_named(dashboard, "button_card_details_save_report");
      statuses.push_back(label_of(dashboard, "label_card_details_status"));
    }
    click_named(dashboard, "button_card_details_close");
  });
  run_learning_dashboard_dialog(frame_, Language::English, "dashboard body",
                                folder / "dash.velmor-deck", folder / "dash.reviews.sqlite3",
                                1'900'000'000);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], statuses[1]);
  // The report goes beside the executable, not into the temporary folder, so the test removes it
  // itself. 1,900,000,000 seconds after the start of 1970 is 2030-03-17 17:46 UTC, which gives the
  // date and time in the name.
  const Path report =
      resolve_beside_executable("reports/dash-learning-dashboard-2030-03-17-17-46.txt");
  EXPECT_THAT(testing::read_file(report), HasSubstr("dashboard body"));
  std::filesystem::remove(report);

  driver_.then([](wxDialog& details) {
    // The button exists but is hidden when no report can be saved, so it is still found by name
    // and its visibility is what gets checked.
    EXPECT_FALSE(child<wxButton>(details, "button_card_details_save_report").IsShown());
    // In a label an ampersand would mark a shortcut letter; in this text it has to stay visible.
    EXPECT_EQ(text_in(details, "text_card_details"), "details & more");
    testing::press_escape(details);
  });
  show_text_report_dialog(frame_, "Card Details", "Details for the selected card.", "Close",
                          "details & more", std::nullopt);
}

// After a save the next Enter, meant as the dialog's OK, closes the dialog instead of saving a
// second report the user cannot tell from the first.
TEST_F(DialogRunnersTest, SaveReportHandsTheFocusToTheDefaultButton) {
  testing::TempDir folder;
  const Path deck = folder / "focus.velmor-deck";
  const Path db = folder / "focus.reviews.sqlite3";
  // Pairs a save button with the default button of the same dialog and with the call that opens
  // it. The calls capture deck and db by reference, which holds because they run inside this test.
  struct Case {
    std::string_view save;
    std::string_view default_button;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"button_save_report", "button_continue",
       [&] { run_review_statistics_dialog(frame_, Language::English, {}, deck, db); }},
      {"button_card_details_save_report", "button_card_details_close",
       [&] { run_learning_dashboard_dialog(frame_, Language::English, "body", deck, db, 0); }},
      {"button_exam_summary_save_report", "button_exam_summary_ok",
       [&] { run_exam_summary_dialog(frame_, Language::English, "summary", deck, db, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    driver_.then([&c](wxDialog& dialog) {
      auto& save = child<wxButton>(dialog, c.save);
      // The save button gets the focus first, as it would from the keyboard, so the check
      // afterwards proves that saving moved it.
      save.SetFocus();
      testing::click(save);
      auto& default_button = child<wxButton>(dialog, c.default_button);
      EXPECT_EQ(focused(), &default_button);
      // The focused button and the dialog's default item are checked separately, since Enter can
      // act through either of them.
      EXPECT_EQ(dialog.GetDefaultItem(), &default_button);
      testing::press_escape(dialog);
    });
    c.run();
  }
}

TEST_F(DialogRunnersTest, ConfirmationBoxesAskWithTheirCaptionsAndOnlyYesConsents) {
  struct Case {
    std::function<bool(wxWindow*)> ask;
    std::string_view caption;
    std::string message;
  };
  const Language en = Language::English;
  // The expected message comes from the same builder and arguments that belong to the question.
  // The test therefore ties each box to its builder and leaves the wording to other tests. Swapped
  // flags or a wrong builder would show up as a different text.
  const Case cases[] = {
      {[](wxWindow* f) { return confirm_create_deck(f, Language::English, "/d/new.velmor-deck"); },
       "Create Deck", msg_confirm_create_missing_deck(en, "/d/new.velmor-deck")},
      {[](wxWindow* f) {
         return confirm_remove_card(f, Language::English, "dog", RemoveKind::CardWithReverse);
       },
       "Remove Card", msg_confirm_remove_card_with_reverse(en, "dog")},
      {[](wxWindow* f) { return confirm_scrub_review_database(f, Language::English, true, false); },
       "Scrub Review Database", msg_confirm_scrub_review_db(en, true, false)},
      {[](wxWindow* f) { return confirm_reclaim_space(f, Language::English, false); },
       "Reclaim Database Space", msg_confirm_reclaim_space(en, false)},
      {[](wxWindow* f) { return confirm_undo_bulk_reversal(f, Language::English, 3, true); },
       "Undo Last Bulk Reversal", msg_confirm_undo_bulk_reversal(en, 3, true)},
      {[](wxWindow* f) { return confirm_make_reversible(f, Language::English, 1, false); },
       "Make Cards Reversible", msg_confirm_make_reversible(en, 1, false)},
  };
  for (const Case& c : cases) {
    // A new driver for each case starts with an empty list of boxes, so the count of 3 and index 0
    // refer to this case alone.
    testing::DialogDriver driver;
    driver.answer_boxes({wxID_YES, wxID_NO, wxID_CANCEL});
    EXPECT_TRUE(c.ask(frame_)) << c.caption;
    // No and Cancel must both mean refusal. Treating any answer other than No as consent would let
    // a dismissed box delete data.
    EXPECT_FALSE(c.ask(frame_)) << c.caption;
    EXPECT_FALSE(c.ask(frame_)) << c.caption;
    ASSERT_EQ(driver.boxes().size(), 3u);
    EXPECT_EQ(driver.boxes()[0].caption, c.caption);
    EXPECT_EQ(driver.boxes()[0].style, 0x40A) << c.caption;
    EXPECT_EQ(driver.boxes()[0].message, c.message);
  }
  testing::DialogDriver driver;  // answers OK, which is no consent either
  EXPECT_FALSE(confirm_remove_card(frame_, Language::English, "dog", RemoveKind::ReverseCard));
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_THAT(driver.boxes()[0].message, HasSubstr("dog"));
}

TEST_F(DialogRunnersTest, TheDeckFileDialogTreatsANamelessAnswerAsNoChoice) {
  // The first answer is OK without a file name, the second is Cancel. Both must give nullopt, so a
  // caller never receives an empty path to open.
  driver_.answer_boxes({wxID_OK, wxID_CANCEL});
  EXPECT_EQ(open_deck_file_dialog(frame_, Language::Galician, "/tmp/a.velmor-deck"), std::nullopt);
  EXPECT_EQ(open_deck_file_dialog(frame_, Language::Galician, "/tmp/a.velmor-deck"), std::nullopt);
  ASSERT_EQ(driver_.boxes().size(), 2u);
  EXPECT_EQ(driver_.boxes()[0].message, translate("gl", "Open a deck file"));
}

// Expected texts are fetched from the catalogue, so rewording a translation does not break this
// test. Title, label and list entry are checked because they are set in different controls.
TEST_F(DialogRunnersTest, OneDialogSpeaksSpanish) {
  driver_.then([](wxDialog& options) {
    EXPECT_EQ(from_wx(options.GetTitle()), translate("es", "Options"));
    EXPECT_EQ(label_of(options, "label_options_language"), translate("es", "Language"));
    EXPECT_EQ(from_wx(child<wxChoice>(options, "choice_options_review_audio").GetString(0)),
              translate("es", "No audio"));
    click_named(options, "button_options_cancel");
  });
  EXPECT_EQ(run_options_dialog(frame_, Language::Spanish, EffectiveSettings{}, "backups-unused"),
            std::nullopt);
}

}  // namespace
}  // namespace velmor
