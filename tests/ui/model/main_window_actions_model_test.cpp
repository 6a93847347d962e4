// The main window's flows on a real deck and review database, through a recording window that
// fails the test when a box or dialog is asked for while the state is borrowed.
#include "ui/model/main_window_actions_model.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "app/cards/card_switches.hpp"
#include "app/files/app_config.hpp"
#include "app/study/review_passes.hpp"
#include "support/fake_sound_player.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

using testing::numbered_cards;
using testing::quiet_settings;
using Calls = std::vector<std::string>;

// Records each request as one line; the answers are set by the test, and `during_dialog` runs
// inside every dialog or box as the minute timer would.
class RecordingWindow final : public ActionWindow {
 public:
  RecordingWindow(SharedAppState state, Path settings_file)
      : state_(std::move(state)), settings_file_(std::move(settings_file)) {}

  void show_error_box(std::string_view caption, std::string_view message) override {
    modal("error " + std::string(caption) + ": " + std::string(message));
  }
  void show_information_box(std::string_view caption, std::string_view message) override {
    modal("info " + std::string(caption) + ": " + std::string(message));
  }
  // The flow must hold a read borrow during the redraw: no borrow at all fails here, and so does a
  // write borrow.
  void redraw(const AppState& state) override {
    EXPECT_TRUE(state_->is_borrowed() && !state_->is_mutably_borrowed()) << "redraw unborrowed";
    calls.push_back("redraw");
    static_cast<void>(state);
  }
  // Takes its own write borrow to rebuild the rows, so the flow must have let go of the state
  // before calling this. The menu refresh below works the same way.
  void refresh_after_card_action() override {
    calls.push_back("card refresh");
    refresh_rows_and_selection(*state_->write());
  }
  void refresh_after_menu_action(FocusTarget target) override {
    calls.push_back("menu refresh " + std::to_string(static_cast<int>(target)));
    refresh_rows_and_selection(*state_->write());
  }
  FocusTarget focused_ready_control() override { return ready_focus; }
  ReviewFocusTarget focused_review_control() override { return review_focus; }
  // Logs only the kind as a number; the rest of the target does not reach the log.
  void restore_review_focus(ReviewFocusTarget target) override {
    calls.push_back("review focus " + std::to_string(static_cast<int>(target.kind)));
  }
  FlagButtonFocus focused_flag_button() override { return flag_focus; }
  void focus_flag_button(FlagButtonFocus button) override {
    calls.push_back("focus flag " + std::to_string(static_cast<int>(button)));
  }
  void focus_cycle_summary() override { calls.push_back("focus summary"); }
  void focus_ready_list() override { calls.push_back("focus list"); }
  void close_frame() override { calls.push_back("close frame"); }
  bool toggle_card_audio(const AppState&) override {
    calls.push_back("audio");
    return false;
  }
  // Logs the prompt handed to the editor, or "(new)" when there is no card. An unset editor_answer
  // stands for a cancelled editor.
  std::optional<DeckCard> run_card_editor(Language, const std::optional<DeckCard>& card) override {
    modal("editor " + (card ? card->prompt : std::string("(new)")));
    return editor_answer;
  }
  // The kind is logged as its enum number, so an expected line such as "confirm remove Q1 1"
  // checks both the preview and the kind.
  bool confirm_remove_card(Language, std::string_view preview, RemoveKind kind) override {
    modal("confirm remove " + std::string(preview) + " " + std::to_string(static_cast<int>(kind)));
    return confirm_answer;
  }
  void show_text_report(std::string_view title, std::string_view, std::string_view,
                        std::string_view) override {
    modal("report " + std::string(title));
  }
  bool run_review_statistics(Language, const ReviewPassSummary& summary, const Path&,
                             const Path&) override {
    modal("statistics " + std::to_string(summary.reviewed_cards));
    return statistics_answer;
  }
  std::optional<Path> choose_deck_file(Language, const Path&) override {
    modal("choose deck");
    return chosen_deck;
  }
  bool confirm_create_deck(Language, const Path&) override {
    modal("confirm create");
    return confirm_answer;
  }
  std::optional<EffectiveSettings> run_options(Language, const EffectiveSettings&) override {
    modal("options");
    return options_answer;
  }
  void apply_ui_language(Language language) override {
    calls.push_back("language " + std::string(language_code(language)));
  }
  std::optional<EditedDeckHeader> run_deck_properties(Language, const EditedDeckHeader&) override {
    modal("deck properties");
    return std::nullopt;
  }
  void run_learning_dashboard(Language, std::string_view, const Path&, const Path&,
                              std::int64_t) override {
    modal("dashboard");
  }
  bool run_card_batch(Language) override {
    modal("batch");
    return false;
  }
  void open_user_guide() override { modal("guide"); }
  void open_bug_report_page() override { modal("bug page"); }
  void open_project_wiki() override { modal("wiki"); }
  void show_about(Language) override { modal("about"); }
  bool confirm_make_reversible(Language, std::uint64_t count, bool) override {
    modal("confirm reversible " + std::to_string(count));
    return confirm_answer;
  }
  bool confirm_undo_bulk_reversal(Language, std::uint64_t count, bool) override {
    modal("confirm undo " + std::to_string(count));
    return confirm_answer;
  }
  bool confirm_scrub_review_database(Language, bool, bool) override {
    modal("confirm scrub");
    return confirm_answer;
  }
  bool confirm_reclaim_space(Language, bool) override {
    modal("confirm reclaim");
    return confirm_answer;
  }
  // As the real menu: the file's recent decks without the current one.
  void rebuild_recent_decks_menu(Language, const std::optional<Path>& current) override {
    calls.push_back("rebuild recent " + current.value_or("(none)").filename().string());
    // Reads the settings file again on each rebuild, so the menu follows what is on disk at that
    // moment. A file that fails to load gives an empty menu, and without a current deck the file's
    // last open deck is left out instead.
    const auto config = load_config(settings_file_);
    shown = config ? recent_decks_except_current(config->recent_decks,
                                                 current ? current : config->last_open_deck)
                   : std::vector<Path>{};
  }
  std::vector<Path> shown_recent_decks() override { return shown; }

  // Hands over the log and leaves it empty, so the next expectation sees only the calls made
  // since.
  Calls take() { return std::exchange(calls, {}); }

  Calls calls;
  std::optional<DeckCard> editor_answer;
  bool confirm_answer = true;
  bool statistics_answer = true;
  std::optional<Path> chosen_deck;
  std::optional<EffectiveSettings> options_answer;
  FocusTarget ready_focus = FocusTarget::ReadyList;
  ReviewFocusTarget review_focus;
  FlagButtonFocus flag_focus = FlagButtonFocus::None;
  // Kept between rebuilds and also set directly by tests, so the menu can differ from the settings
  // file on purpose.
  std::vector<Path> shown;
  std::function<void()> during_dialog;

 private:
  // The line is logged before the hook runs, so a hook can look at calls.back() to learn which
  // dialog is up.
  void modal(std::string line) {
    EXPECT_FALSE(state_->is_borrowed()) << "state borrowed while showing: " << line;
    calls.push_back(std::move(line));
    if (during_dialog) {
      during_dialog();
    }
  }

  SharedAppState state_;
  Path settings_file_;
};

// Puts the card fixture's state behind the shared handle that the flows use, with a recording
// window on the same handle. A test calls open_shared first; live, view, context and window have
// nothing to work on before that.
class ActionFlowsTest : public testing::CardOperationsTest {
 protected:
  void open_shared(std::uint64_t cards, EffectiveSettings settings = quiet_settings()) {
    // The settings file lives in this folder, so the folder must exist before a test or a flow
    // writes the file.
    std::filesystem::create_directories(dir_ / "exe");
    open_deck(numbered_cards(cards), settings);
    // Moves the fixture's state into the shared one and then drops the emptied original, so from
    // here on the tests reach the state through live() and view().
    shared_ = make_shared_app_state(std::move(state()));
    state_.reset();
    window_.emplace(shared_, settings_file_);
  }

  // The borrow ends when this returns, so the reference holds none and a flow called afterwards
  // finds the state free. Called inside a dialog hook, it takes a write borrow just as the minute
  // timer would.
  AppState& live() { return *shared_->write(); }
  const AppState& view() { return *shared_->read(); }
  ActionContext context() { return {shared_, *window_, settings_file_}; }
  RecordingWindow& window() { return *window_; }

  // A second deck file with its own database beside the first.
  Path make_other_deck(std::string_view name, std::uint64_t cards) {
    const Path deck = dir_ / std::string(name);
    testing::write_file(deck, write_deck_text({}, DeckVersion::V2, numbered_cards(cards)).value());
    return deck;
  }

  // The first deck also becomes the file's last open deck, so the list must not be empty.
  void write_recent_decks(const std::vector<Path>& decks) {
    const std::string text =
        render_config_text(Settings{}, decks.front(), decks, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending);
    testing::write_file(settings_file_, text);
  }

  // For queries that return a single integer: reads the first row and throws if there is none.
  std::int64_t count(const Path& db, std::string_view sql_text) {
    return std::stoll(testing::query_rows(db, sql_text).at(0));
  }

  SharedAppState shared_;
  const Path settings_file_ = dir_ / "exe" / "velmor.ini";
  std::optional<RecordingWindow> window_;
};

// The preview ends at the first line feed and also loses a carriage return directly before it. A
// carriage return on its own is kept, and a prompt that begins with a line feed gives an empty
// preview.
TEST(PromptPreview, FirstLineWithoutItsBreak) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"one line", "one line"}, {"first\nsecond", "first"}, {"first\r\nsecond", "first"},
      {"a\rb", "a\rb"},         {"\nsecond", ""},
  };
  for (const auto& [prompt, preview] : cases) {
    EXPECT_EQ(prompt_preview(prompt), preview) << prompt;
  }
}

// A reversed item is a ReverseCard whatever the set holds. A forward item counts as
// CardWithReverse only if its own key is in the set, so "card:8" does not affect "card:7".
TEST(RemoveKindOf, ReverseItemOrForwardKeyInTheReversalSet) {
  StudyItem forward;
  forward.datum_key = "card:7";
  StudyItem reverse = forward;
  reverse.datum_key = "card:7:reverse";
  reverse.reversed = true;
  EXPECT_EQ(remove_kind_of(forward, {}), RemoveKind::Card);
  EXPECT_EQ(remove_kind_of(forward, {"card:7"}), RemoveKind::CardWithReverse);
  EXPECT_EQ(remove_kind_of(forward, {"card:8"}), RemoveKind::Card);
  EXPECT_EQ(remove_kind_of(reverse, {}), RemoveKind::ReverseCard);
}

// Deferring the only card leaves the pass with no answers, so it ends with a box instead of the
// statistics dialog. The redraw comes before the box, and the focus moves only after the box is
// gone.
TEST_F(ActionFlowsTest, DeferringTheLastUnansweredCardRedrawsThenTellsThenFocuses) {
  open_shared(1);
  start_unscheduled_pass(live());
  ASSERT_TRUE(view().session);
  defer_current_card(context());
  EXPECT_EQ(window().take(),
            (Calls{"redraw", "info No Cards Reviewed: No cards were reviewed in this pass.",
                   "focus summary"}));
  EXPECT_FALSE(view().session);
}

// Here the box comes before the redraw, the reverse of the deferral that goes through. The card
// still lacks its feedback, which is why the deferral is refused.
TEST_F(ActionFlowsTest, RefusedDeferralShowsTheBoxThenRedraws) {
  open_shared(2);
  start_unscheduled_pass(live());
  show_response_after_guess(live(), PromptGuess::ProbablyKnow);
  defer_current_card(context());
  EXPECT_EQ(window().take(),
            (Calls{"error Could not edit card: Prompt guess required before feedback.", "redraw"}));
}

TEST_F(ActionFlowsTest, LastGradeShowsStatisticsThenContinueOrClose) {
  for (const bool continued : {true, false}) {
    SCOPED_TRACE(continued);
    open_shared(1);
    start_unscheduled_pass(live());
    // Given a value so the test can see that going on after the statistics clears it.
    live().last_due_count = 4;
    window().statistics_answer = continued;
    // The same action serves both steps: the first Rate is taken as the prompt guess, the second
    // as the recall feedback. Ratings count from 0 and are stored from 1, so 2 ends up as 3 in
    // both columns of the row "3|3".
    dispatch_review_action(context(), {ReviewAction::Rate, 2});  // guess 3
    dispatch_review_action(context(), {ReviewAction::Rate, 2});  // grade Good
    const Calls calls = window().take();
    if (continued) {
      EXPECT_EQ(calls, (Calls{"redraw", "statistics 1", "redraw", "focus list"}));
      EXPECT_FALSE(view().session);
      EXPECT_EQ(view().last_due_count, std::nullopt);
      EXPECT_EQ(view().status_message, msg_ready_to_start_pass(Language::English, 1));
    } else {
      EXPECT_EQ(calls, (Calls{"redraw", "statistics 1", "close frame"}));
    }
    // The pass is stored whichever way the statistics dialog is answered, so closing the frame
    // does not lose it.
    EXPECT_EQ(count(db_, "SELECT COUNT(*) FROM review_passes"), 1);
    EXPECT_EQ(testing::query_rows(db_, "SELECT recall_feedback, prompt_guess FROM review_events"),
              (testing::Rows{"3|3"}));
    // The second round needs new files and a new pass, so the state and window are dropped before
    // the files are reset; open_shared builds both again.
    shared_.reset();
    window_.reset();
    reset_files();
  }
}

// Ratings run from 0 to 3, so 4 is refused even during a pass, and 0 is refused without one. The
// refused actions ask nothing of the window: the single redraw at the end belongs to the one
// reveal that worked.
TEST_F(ActionFlowsTest, RatingsOutsideTheirRangeOrWithoutAPassAreNotTaken) {
  open_shared(2);
  EXPECT_FALSE(dispatch_review_action(context(), {ReviewAction::Rate, 0}));
  EXPECT_FALSE(dispatch_review_action(context(), {ReviewAction::None, 0}));
  start_unscheduled_pass(live());
  EXPECT_FALSE(dispatch_review_action(context(), {ReviewAction::Rate, 4}));
  EXPECT_EQ(view().session->phase, kPromptShownPhase);
  // Space once the response is shown does nothing.
  EXPECT_TRUE(dispatch_review_action(context(), {ReviewAction::RevealResponse, 0}));
  EXPECT_FALSE(dispatch_review_action(context(), {ReviewAction::RevealResponse, 0}));
  EXPECT_EQ(view().session->phase, 0);
  EXPECT_EQ(window().take(), (Calls{"redraw"}));
}

// A pass with no answers still goes through the statistics dialog, with a count of 0, and is
// stored with ended_early set to 1.
TEST_F(ActionFlowsTest, EndPassRecordsItEarlyEvenWithoutAnswers) {
  open_shared(3);
  start_unscheduled_pass(live());
  EXPECT_TRUE(dispatch_review_action(context(), {ReviewAction::EndPass, 0}));
  EXPECT_EQ(window().take(), (Calls{"statistics 0", "redraw", "focus list"}));
  EXPECT_EQ(testing::query_rows(db_, "SELECT ended_early FROM review_passes"),
            (testing::Rows{"1"}));
  // With no pass, nothing to end: a redraw and not handled.
  EXPECT_FALSE(end_review_pass(context()));
  EXPECT_EQ(window().take(), (Calls{"redraw"}));
}

// The same command has three outcomes: outside a pass it edits the selected card, while a guess is
// awaited it does nothing, and once the response is shown it edits the card in hand. The last one
// ends in a plain redraw and a focus call, not in a card refresh.
TEST_F(ActionFlowsTest, EditCardCommandByPhase) {
  open_shared(2);
  window().editor_answer = DeckCard{std::nullopt, "Q1 edited", "A1", false};
  // No pass: the selected card.
  run_frame_command(context(), {FrameCommand::EditCard, 0});
  EXPECT_EQ(window().take(), (Calls{"editor Q1", "card refresh"}));
  EXPECT_EQ(view().cards.at(0).prompt, "Q1 edited");
  // Awaiting the guess: nothing at all.
  start_unscheduled_pass(live());
  run_frame_command(context(), {FrameCommand::EditCard, 0});
  EXPECT_EQ(window().take(), Calls{});
  // Response shown: the card in hand, then the focus back.
  show_response_after_guess(live(), PromptGuess::DontKnow);
  // Read from the state because the test does not assume which card the pass shows first.
  const std::string in_hand = clone_current_review_item(view()).value().prompt;
  window().editor_answer = DeckCard{std::nullopt, in_hand + " again", "A", false};
  // The Flag kind appears as 4 in the log line "review focus 4".
  window().review_focus = {ReviewFocusTarget::Kind::Flag, 0};
  run_frame_command(context(), {FrameCommand::EditCard, 0});
  EXPECT_EQ(window().take(), (Calls{"editor " + in_hand, "redraw", "review focus 4"}));
}

// Editing or removing without a selection gives an information box and a redraw, while the details
// command gives an error box and no redraw.
TEST_F(ActionFlowsTest, EditSelectedWithoutSelectionOrOnAReverseCard) {
  open_shared(1);
  live().selected_key.reset();
  run_edit_selected_card(context());
  EXPECT_EQ(window().take(),
            (Calls{"info No Selected Card: There is no selected card to edit.", "redraw"}));
  remove_selected_card(context());
  EXPECT_EQ(window().take(),
            (Calls{"info No Selected Card: There is no selected card to remove.", "redraw"}));
  show_card_details(context());
  EXPECT_EQ(window().take(), (Calls{"error No Selected Card: No card is selected."}));

  live().selected_key = "card:1";
  // Gives card:1 a reverse card with the key "card:1:reverse", which the next lines select.
  ASSERT_TRUE(flip_selected_card_reversal(live()).has_value());
  live().selected_key = "card:1:reverse";
  run_edit_selected_card(context());
  EXPECT_EQ(
      window().take(),
      (Calls{"info Could not edit card: Generated reverse cards cannot be edited yet.", "redraw"}));
  // Refusing the removal keeps both cards for the checks below, and the log stops at the question
  // with no refresh after it.
  window().confirm_answer = false;
  remove_selected_card(context());
  // The reverse card's prompt is the answer side, hence A1 with kind 2. The forward card now has a
  // reverse, so it is asked about as Q1 with kind 1.
  EXPECT_EQ(window().take(), (Calls{"confirm remove A1 2"}));
  live().selected_key = "card:1";
  remove_selected_card(context());
  EXPECT_EQ(window().take(), (Calls{"confirm remove Q1 1"}));
}

TEST_F(ActionFlowsTest, FlagInAPassGivesTheFocusBackToItsButton) {
  open_shared(2);
  start_unscheduled_pass(live());
  const DatumKey in_hand = current_session_item(view()).value().datum_key;
  // Feedback is logged as 2. The focus goes back after the redraw, and the flag is stored under
  // the key of the card in hand.
  window().flag_focus = FlagButtonFocus::Feedback;
  dispatch_review_action(context(), {ReviewAction::ToggleFlag, 0});
  EXPECT_EQ(window().take(), (Calls{"redraw", "focus flag 2"}));
  EXPECT_EQ(testing::query_rows(db_, "SELECT datum_key, state_type FROM card_states"),
            (testing::Rows{in_hand + "|flag"}));
}

TEST_F(ActionFlowsTest, OptionsUnchangedWritesAndRedrawsNothing) {
  open_shared(1);
  // Writes the file first, so there are bytes and a write time to compare with afterwards.
  ASSERT_TRUE(save_settings_to_config(settings_file_, view().settings));
  const std::string bytes = testing::read_file(settings_file_);
  const auto written_at = std::filesystem::last_write_time(settings_file_);
  live().status_message = "kept";
  window().options_answer = view().settings;
  run_frame_command(context(), {FrameCommand::Options, 0});
  EXPECT_EQ(window().take(), (Calls{"options"}));
  EXPECT_EQ(testing::read_file(settings_file_), bytes);
  // Equal bytes alone would not reveal a rewrite with the same content; the write time does.
  EXPECT_EQ(std::filesystem::last_write_time(settings_file_), written_at);
  EXPECT_EQ(view().status_message, "kept");

  EffectiveSettings spanish = view().settings;
  spanish.language = Language::Spanish;
  window().options_answer = spanish;
  run_frame_command(context(), {FrameCommand::Options, 0});
  // A changed language is applied before the recent-decks menu is rebuilt, and the redraw comes
  // last. The old status text "kept" is cleared as well.
  EXPECT_EQ(window().take(),
            (Calls{"options", "language es", "rebuild recent deck.velmor-deck", "redraw"}));
  EXPECT_EQ(view().language, Language::Spanish);
  EXPECT_EQ(view().status_message, "");
  EXPECT_EQ(load_config(settings_file_).value().settings.language, Language::Spanish);
}

TEST_F(ActionFlowsTest, UndoWithNothingToUndoAndNothingToMakeReversible) {
  open_shared(1);
  run_frame_command(context(), {FrameCommand::UndoLastBulkReversal, 0});
  EXPECT_EQ(window().take(),
            (Calls{"error Could not edit card: There is no bulk reversal to undo.", "redraw"}));
  // The only card is marked non-reversible: nothing eligible, only the status line changes.
  live().selected_key = "card:1";
  ASSERT_TRUE(flip_selected_card_non_reversible(live()).has_value());
  run_frame_command(context(), {FrameCommand::MakeEligibleCardsReversible, 0});
  // With no eligible card the confirmation is skipped altogether, so a redraw for the new status
  // line is the only call.
  EXPECT_EQ(window().take(), (Calls{"redraw"}));
  EXPECT_EQ(view().status_message, "No cards can currently be made reversible.");
}

// The recording window fails the test for any box or dialog shown while the state is borrowed:
// the minute timer runs inside every modal loop and needs the state free.
TEST_F(ActionFlowsTest, EveryMenuCommandShowsItsDialogsWithTheStateFree) {
  open_shared(3);
  live().selected_key = "card:1";
  window().editor_answer = DeckCard{std::nullopt, "house", "casa", false};
  // Refused confirmations, together with the unset deck and options answers, keep the same deck
  // open and its cards in place from one command to the next.
  window().confirm_answer = false;
  for (const FrameCommand command :
       {FrameCommand::OpenDeck, FrameCommand::Options, FrameCommand::DeckProperties,
        FrameCommand::EditDeckProperties, FrameCommand::LearningDashboard, FrameCommand::AddCard,
        FrameCommand::AddCardBatch, FrameCommand::EditCard, FrameCommand::UserGuide,
        FrameCommand::About, FrameCommand::ReportBug, FrameCommand::ProjectWiki,
        FrameCommand::RemoveCard, FrameCommand::MakeEligibleCardsReversible,
        FrameCommand::UndoLastBulkReversal, FrameCommand::ScrubReviewDatabase,
        FrameCommand::ReclaimDatabaseSpace}) {
    SCOPED_TRACE(static_cast<int>(command));
    // Takes a write borrow inside each dialog. A flow that still held the state would clash with
    // it here, as it would with the timer.
    window().during_dialog = [this] { static_cast<void>(live()); };
    EXPECT_NO_THROW(run_frame_command(context(), {command, 0}));
    // Each command must reach the window at least once, so one that silently did nothing fails
    // too. Taking the log also empties it for the next command.
    EXPECT_FALSE(window().take().empty());
  }
}

TEST_F(ActionFlowsTest, OpenDeckExistenceCheckFailureLeavesTheWindowAlone) {
  open_shared(1);
  // A link that points to itself cannot be resolved, so the existence check ends in an error
  // instead of a plain "not there". That is why no question about creating the deck appears in the
  // log.
  std::filesystem::create_symlink(dir_ / "loop", dir_ / "loop");
  window().chosen_deck = dir_ / "loop" / "deck.txt";
  run_frame_command(context(), {FrameCommand::OpenDeck, 0});
  const Calls calls = window().take();
  // Only the dialog and the box: no redraw, no refresh and no menu rebuild after the failed check.
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0], "choose deck");
  EXPECT_TRUE(calls[1].starts_with("error Could not open deck: ")) << calls[1];
  EXPECT_EQ(view().deck_path, deck_);
}

TEST_F(ActionFlowsTest, OpeningADeckDuringAPassStoresThePassAndStopsItsAudio) {
  testing::FakeSoundPlayer player;
  open_shared(3);
  const Path other = make_other_deck("other.velmor-deck", 2);
  start_unscheduled_pass(live());
  show_response_after_guess(live(), PromptGuess::ProbablyKnow);
  ASSERT_FALSE(record_current_feedback(live(), RecallFeedback::Good));
  // Marks audio as playing, so that opening the other deck has something to stop.
  live().audio.write()->playing = AudioPlayback{};

  // Cancel leaves the pass as it was.
  run_frame_command(context(), {FrameCommand::OpenDeck, 0});
  EXPECT_TRUE(view().session);
  EXPECT_EQ(count(db_, "SELECT COUNT(*) FROM review_passes"), 0);

  window().chosen_deck = other;
  // Throws away the line left by the cancelled attempt, so that only the real opening is compared.
  window().take();
  run_frame_command(context(), {FrameCommand::OpenDeck, 0});
  EXPECT_EQ(window().take(),
            (Calls{"choose deck", "rebuild recent other.velmor-deck", "card refresh"}));
  EXPECT_EQ(view().deck_path, other);
  EXPECT_FALSE(view().session);
  EXPECT_EQ(player.take_calls(), (Calls{"stop"}));
  // The first deck's database receives the pass: ended early, with one card reviewed out of three.
  // The single answer given before the switch is stored as its one item.
  EXPECT_EQ(
      testing::query_rows(db_, "SELECT ended_early, unique_cards_reviewed FROM review_passes"),
      (testing::Rows{"1|1"}));
  EXPECT_EQ(count(db_, "SELECT COUNT(*) FROM review_pass_items"), 1);
}

// The last answer stores the pass before the statistics dialog opens, and the deck is then
// switched from inside that dialog. The switch must not store the pass again: one row remains,
// with ended_early 0 because the pass ran to its end.
TEST_F(ActionFlowsTest, APassCompletedByItsLastAnswerIsNotStoredTwice) {
  open_shared(1);
  const Path other = make_other_deck("other.velmor-deck", 2);
  start_unscheduled_pass(live());
  window().chosen_deck = other;
  // The deck opens while the statistics dialog of the finished pass is up.
  window().during_dialog = [this] {
    if (window().calls.back().starts_with("statistics")) {
      window().during_dialog = nullptr;
      run_frame_command(context(), {FrameCommand::OpenDeck, 0});
    }
  };
  dispatch_review_action(context(), {ReviewAction::Rate, 0});
  dispatch_review_action(context(), {ReviewAction::Rate, 3});
  EXPECT_EQ(view().deck_path, other);
  EXPECT_EQ(count(db_, "SELECT COUNT(*) FROM review_passes"), 1);
  EXPECT_EQ(testing::query_rows(db_, "SELECT ended_early FROM review_passes"),
            (testing::Rows{"0"}));
}

TEST_F(ActionFlowsTest, AFailedPassRecordWarnsInTheNewDecksStatus) {
  open_shared(2);
  const Path other = make_other_deck("other.velmor-deck", 2);
  start_unscheduled_pass(live());
  // Makes each insert into review_passes fail with this text, so storing the pass fails while the
  // rest of the opening can go on.
  make_fail("BEFORE INSERT ON review_passes", "no passes today");
  window().chosen_deck = other;
  run_frame_command(context(), {FrameCommand::OpenDeck, 0});
  EXPECT_EQ(view().deck_path, other);
  // A lost pass record does not hold back the new deck; its error text is carried over into the
  // status line shown with that deck.
  EXPECT_NE(view().status_message.find("no passes today"), std::string::npos)
      << view().status_message;
}

TEST_F(ActionFlowsTest, RecentDeckItemOpensTheDeckItsLabelShowed) {
  open_shared(1);
  const Path b = make_other_deck("b.velmor-deck", 2);
  const Path c = make_other_deck("c.velmor-deck", 3);
  write_recent_decks({deck_, b, c});
  window().rebuild_recent_decks_menu(Language::English, deck_);
  // The open deck is left out, so slot 0 is b and slot 1 is c.
  ASSERT_EQ(window().shown, (std::vector<Path>{b, c}));
  // Another running copy reorders the file behind the menu.
  write_recent_decks({c, deck_, b});
  window().take();
  run_frame_command(context(), {FrameCommand::OpenRecentDeck, 0});
  EXPECT_EQ(view().deck_path, b);
  EXPECT_EQ(view().cards.size(), 2U);
  EXPECT_EQ(window().take(), (Calls{"rebuild recent b.velmor-deck", "card refresh"}));
  // The item now naming the open deck, or past the list: only the rebuild.
  window().shown = {b};
  run_frame_command(context(), {FrameCommand::OpenRecentDeck, 0});
  run_frame_command(context(), {FrameCommand::OpenRecentDeck, 5});
  // Even when no deck is opened, the menu is rebuilt once per command, which replaces the outdated
  // items.
  EXPECT_EQ(window().take(),
            (Calls{"rebuild recent b.velmor-deck", "rebuild recent b.velmor-deck"}));
  EXPECT_EQ(view().deck_path, b);
}

TEST_F(ActionFlowsTest, RecentDeckFailures) {
  open_shared(1);
  const Path gone = dir_ / "gone.velmor-deck";
  // The deck is listed but was never created, so opening it fails. The box names the missing path,
  // a redraw follows and the current deck stays open.
  write_recent_decks({deck_, gone});
  window().shown = {gone};
  run_frame_command(context(), {FrameCommand::OpenRecentDeck, 0});
  Calls calls = window().take();
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_TRUE(calls[0].starts_with("error Could not open deck: ")) << calls[0];
  EXPECT_NE(calls[0].find(gone.string()), std::string::npos) << calls[0];
  EXPECT_EQ(calls[1], "redraw");
  EXPECT_EQ(view().deck_path, deck_);

  // An unreadable settings file: its text in the box, nothing opened.
  std::filesystem::remove(settings_file_);
  // A directory in the file's place makes reading the settings fail, rather than look like a first
  // start without a file. This failure gives only the box, without the redraw seen above.
  std::filesystem::create_directory(settings_file_);
  run_frame_command(context(), {FrameCommand::OpenRecentDeck, 0});
  calls = window().take();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_TRUE(calls[0].starts_with("error Could not open deck: ")) << calls[0];
  EXPECT_EQ(view().deck_path, deck_);
}

TEST_F(ActionFlowsTest, StartupDeckNotSavedStillRebuildsAndRefreshes) {
  open_shared(1);
  const Path other = make_other_deck("other.velmor-deck", 2);
  // With a directory at the settings path the new startup deck cannot be saved. The deck has
  // already been opened by then, so the flow reports the failure and still finishes the switch.
  std::filesystem::create_directories(settings_file_);
  finish_open_deck(context(), Language::English,
                   open_deck_at_path(other, Language::English, quiet_settings()));
  const Calls calls = window().take();
  ASSERT_EQ(calls.size(), 3U);
  EXPECT_TRUE(calls[0].starts_with("error Could Not Save Startup Deck: ")) << calls[0];
  EXPECT_EQ(calls[1], "rebuild recent other.velmor-deck");
  EXPECT_EQ(calls[2], "card refresh");
  EXPECT_EQ(view().deck_path, other);
}

TEST_F(ActionFlowsTest, OpeningKeepsTheListViewAndSelectsTheFirstRow) {
  open_shared(1);
  const Path other = make_other_deck("other.velmor-deck", 3);
  // Sets a list view that differs from the file order, so the first row shown is not the deck's
  // first card.
  live().ready_card_sort = ReadyCardSort::PromptText;
  live().ready_card_sort_direction = ReadyCardSortDirection::Descending;
  live().ready_text_filter = "Q";
  live().ready_card_filter = ReadyCardFilter::All;
  finish_open_deck(context(), Language::English,
                   open_deck_at_path(other, Language::English, quiet_settings()));
  EXPECT_EQ(view().ready_card_sort, ReadyCardSort::PromptText);
  EXPECT_EQ(view().ready_card_sort_direction, ReadyCardSortDirection::Descending);
  EXPECT_EQ(view().ready_text_filter, "Q");
  // The filter "Q" matches Q1, Q2 and Q3, and sorting by prompt in descending order puts Q3 on
  // top, so card:3 is selected.
  EXPECT_EQ(view().selected_key, "card:3");
}

TEST_F(ActionFlowsTest, TheCardActedOnIsTheCardTheUserConfirmed) {
  open_shared(3);
  // The minute timer moves the selection while the editor is open.
  live().selected_key = "card:2";
  window().editor_answer = DeckCard{std::nullopt, "Q2 edited", "A2", false};
  // Moves the selection to card:1 while the editor shows card:2. A flow that looked up the
  // selection again after the dialog would write the edit into Q1.
  window().during_dialog = [this] { live().selected_key = "card:1"; };
  run_edit_selected_card(context());
  EXPECT_EQ(view().cards.at(0).prompt, "Q1");
  EXPECT_EQ(view().cards.at(1).prompt, "Q2 edited");

  // And while the removal is being confirmed.
  live().selected_key = "card:3";
  window().during_dialog = [this] { live().selected_key = "card:1"; };
  remove_selected_card(context());
  // Two cards remain, Q1 and the edited Q2, so the removed one is card:3, selected when the
  // question was asked, and not card:1, selected when it was answered.
  ASSERT_EQ(view().cards.size(), 2U);
  EXPECT_EQ(view().cards.at(0).prompt, "Q1");
  EXPECT_EQ(view().cards.at(1).prompt, "Q2 edited");
}

}  // namespace
}  // namespace velmor
