// The main window's view composed from a real deck and review database, without a display.
#include "ui/model/main_window_view_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/cards/card_switches.hpp"
#include "app/state/review_cache.hpp"
#include "platform/clock.hpp"
#include "texts/message_builders.hpp"
#include "texts/report_texts.hpp"
#include "texts/time_format.hpp"
#include "ui/main_window_fixture.hpp"

namespace velmor {
namespace {

using testing::DeckFolder;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// Composes the main window's view from decks built by DeckFolder and compares its texts, rows and
// enabled states with expected values. A test first brings the deck into shape by switching items,
// recording a review or starting a pass, and composes afterwards, because the view reflects the
// state at the moment of the call. The deck state also holds a cache of review facts, and one test
// checks that the view comes out the same with and without it. The tests of sort checks, list
// updates and summary updates need no deck and work on plain values.
constexpr std::int64_t kNow = 1'800'000'000;

// Uses a connection of its own, so the deck state is not told of the change and meets the missing
// table at its next read. The table name is joined into the SQL because SQLite cannot bind an
// identifier as a parameter. A failed ASSERT leaves this helper only, not the calling test.
void drop_table(const Path& database, std::string_view table) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  const std::string sql = "DROP TABLE " + std::string(table);
  // An EXPECT and not an ASSERT, so that a failure still reaches the close below.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(MainWindowView, StatusLineAndBarFollowTheDeckAndItsSchedules) {
  struct Case {
    std::string name;
    std::vector<std::string> prompts;
    // Runs on the freshly built deck before the view is composed. A failed ASSERT inside it ends
    // the lambda, not the test.
    std::function<void(DeckFolder&)> prepare;
    std::string status_line;
    std::string status_bar;
  };
  const Language en = Language::English;
  const std::vector<Case> cases = {
      {"empty deck",
       {},
       [](DeckFolder&) {},
       msg_deck_loaded(en, 0, "Add a card to start."),
       msg_status_no_review_scheduled(en, 0)},
      {"a status message on a deck with cards",
       {"a"},
       [](DeckFolder& deck) { deck.state().status_message = "Card added."; },
       "Card added. Ready.",
       msg_status_review_due_now(en, 1, 1)},
      {"the only card due in 90 minutes",
       {"a"},
       [](DeckFolder& deck) {
         // The review gives the card a schedule, whose due time is then read back to place the
         // clock.
         deck.review("card:1");
         const auto items = load_study_items_or_cards(deck.state());
         const auto schedules = load_schedules_by_key(deck.state(), items);
         ASSERT_TRUE(schedules);
         // A leftover message would take the place of the "deck loaded" text in the status line,
         // as the case above shows.
         deck.state().status_message.clear();
         // Static, so that the override outlives the lambda and still holds when the view is
         // composed.
         static std::optional<platform::ScopedClockOverride> clock;
         // The clock is set back from the due time by 5,400 seconds, which is 90 minutes, so the
         // expected wait does not depend on the interval the scheduler chose.
         clock.emplace(ClockReading{schedules->at("card:1").due_at_unix_seconds - 5'400, 0});
       },
       msg_deck_loaded(en, 1, "Ready."),
       msg_status_next_review_in(en, 1, format_relative_duration(en, 5'400))},
      {"a card with its reverse counts two items",
       {"a"},
       [](DeckFolder& deck) {
         // The reversal adds a second study item for the same card. The status line counts cards
         // and still says 1, while the status bar counts items and says 2 due of 2.
         deck.switch_item(0, flip_selected_card_reversal);
         deck.state().status_message.clear();
       },
       msg_deck_loaded(en, 1, "Ready."),
       msg_status_review_due_now(en, 2, 2)},
      {"suspended and deferred cards are not due",
       {"a", "b"},
       [](DeckFolder& deck) {
         // One card is suspended and the other deferred, so neither is due, yet the status bar
         // still counts both.
         deck.switch_item(0, flip_selected_card_suspension);
         deck.switch_item(1, flip_selected_card_deferral);
         deck.state().status_message.clear();
       },
       msg_deck_loaded(en, 2, "Ready."),
       msg_status_no_review_scheduled(en, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new deck for each case keeps one preparation from leaking into the next.
    DeckFolder deck(c.prompts);
    c.prepare(deck);
    // The empty braces stand for inputs with no audio available.
    const MainWindowView view = compose_main_window_view(deck.state(), {});
    EXPECT_EQ(view.mode, MainWindowMode::Ready);
    EXPECT_EQ(view.status_line, c.status_line);
    EXPECT_EQ(view.status_bar, c.status_bar);
  }
}

TEST(MainWindowView, AnUnreadableDatabaseDegradesToFallbacks) {
  DeckFolder deck({"a", "b"});
  deck.state().status_message.clear();
  // Dropped after the deck was opened, so the cards are already loaded and only the reading of
  // schedules fails.
  drop_table(deck.review_db_path(), "card_schedules");
  const MainWindowView view = compose_main_window_view(deck.state(), {});
  EXPECT_EQ(view.status_bar, msg_status_schedule_unavailable(Language::English, 2));
  // Only the start is compared, because the reason for the failure follows it.
  EXPECT_THAT(view.status_line, ::testing::StartsWith("Loaded 2 cards. Ready. Warning: could not "
                                                      "preview scheduled cards: "));
  ASSERT_TRUE(view.ready);
  // With the schedules unknown, starting a pass stays possible, while reviewing flagged cards is
  // switched off.
  EXPECT_TRUE(view.ready->start_enabled);
  EXPECT_TRUE(view.ready->force_start_enabled);
  EXPECT_TRUE(view.ready->exam_enabled);
  EXPECT_FALSE(view.ready->review_flagged_enabled);
  // The entry shows no number here; with readable data an entry carries its count, as in "Flagged
  // cards (1)".
  EXPECT_EQ(view.ready->choice_entries[1], "Due cards");
  EXPECT_THAT(view.ready->summary, ::testing::HasSubstr("unknown"));
}

TEST(MainWindowView, ModesChooseTheReadyScreenOrTheReviewPanels) {
  DeckFolder deck({"first", "second", "third"});
  // The audio note goes to the side being shown: the prompt heading while guessing, the response
  // heading while grading. Phases 0 and 2 both lead to grading.
  struct Case {
    std::optional<std::uint8_t> phase;  // none: no pass
    bool audio;
    MainWindowMode mode;
    std::string prompt_heading, response_heading, response;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false, MainWindowMode::Ready, "", "", ""},
      {kPromptShownPhase, false, MainWindowMode::Guess, "Prompt", "Response", ""},
      {kPromptShownPhase, true, MainWindowMode::Guess, "Prompt; has audio", "Response", ""},
      {2, false, MainWindowMode::Grade, "Prompt", "Response", "answer to first"},
      {0, true, MainWindowMode::Grade, "Prompt", "Response; has audio", "answer to first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The cases share one deck, so the pass of the previous case has to go first. Otherwise a case
    // without a phase would still find a session.
    deck.state().session.reset();
    if (c.phase) {
      deck.start_pass(3, *c.phase);
    }
    const MainWindowView view = compose_main_window_view(deck.state(), {c.audio});
    EXPECT_EQ(view.mode, c.mode);
    // Exactly one of the two parts is filled, which lets callers use the mode to tell which one
    // they may read.
    EXPECT_EQ(view.ready.has_value(), c.mode == MainWindowMode::Ready);
    EXPECT_EQ(view.review.has_value(), c.mode != MainWindowMode::Ready);
    if (view.review) {
      EXPECT_EQ(view.review->prompt, "first");
      EXPECT_EQ(view.review->prompt_heading, c.prompt_heading);
      EXPECT_EQ(view.review->response_heading, c.response_heading);
      // Empty while guessing, so the answer is not shown before the guess is made.
      EXPECT_EQ(view.review->response, c.response);
      EXPECT_EQ(view.review->audio_available, c.audio);
      EXPECT_EQ(view.review->flag_label, "Flag Card");
    }
  }
}

TEST(MainWindowView, ThePassStatusLineCountsTheCursorAndTheQueue) {
  std::vector<std::string> prompts;
  for (int i = 0; i < 10; ++i) {
    prompts.push_back("card " + std::to_string(i));
  }
  DeckFolder deck(prompts);
  deck.start_pass(10);
  // The cursor counts from zero and the line from one: cursor 1 in a queue of 10 reads as card 2
  // of 10.
  deck.state().session->cursor = 1;
  deck.state().status_message = "Review recorded.";
  EXPECT_EQ(compose_main_window_view(deck.state(), {}).status_line,
            msg_review_status_line(Language::English, "Review recorded.", 2, 10,
                                   "1-4 guess. 0 ends pass."));
  // Without a message the line falls back to the number of loaded cards, followed by the same key
  // hint.
  deck.state().status_message.clear();
  EXPECT_EQ(compose_main_window_view(deck.state(), {}).status_line,
            msg_deck_loaded(Language::English, 10, "1-4 guess. 0 ends pass."));
}

TEST(MainWindowView, ReadyButtonsFollowTheCounts) {
  DeckFolder deck({"a", "b"});
  deck.switch_item(0, flip_selected_card_flag);
  // The ready part is taken out of the temporary view by value, so it stays valid after that view
  // is gone.
  auto ready = *compose_main_window_view(deck.state(), {}).ready;
  EXPECT_TRUE(ready.start_enabled);
  EXPECT_TRUE(ready.force_start_enabled);
  EXPECT_TRUE(ready.review_flagged_enabled);
  EXPECT_EQ(ready.choice_entries[5], "Flagged cards (1)");
  EXPECT_THAT(ready.labels, ElementsAre("a (flagged)", "b"));
  EXPECT_EQ(ready.selected_row, 0U);

  // Both cards are now suspended, the flagged one included. That leaves nothing for a forced start
  // or a flagged review either, so all four buttons go off.
  deck.switch_item(0, flip_selected_card_suspension);
  deck.switch_item(1, flip_selected_card_suspension);
  ready = *compose_main_window_view(deck.state(), {}).ready;
  EXPECT_FALSE(ready.start_enabled);
  EXPECT_FALSE(ready.force_start_enabled);
  EXPECT_FALSE(ready.exam_enabled);
  EXPECT_FALSE(ready.review_flagged_enabled);
}

TEST(MainWindowView, AFilteredOutSelectionListsNothingAndDisablesTheCardItems) {
  DeckFolder deck({"apple", "banana"});
  // Selects "banana", which the filter below then hides.
  select_item_at(deck.state(), 1);
  // Assigning the filter text does not change the rows by itself. They have to be computed again
  // and stored before the view is composed.
  deck.state().ready_text_filter = "apple";
  *deck.state().visible_rows.write() = compute_visible_rows(deck.state());
  const MainWindowView view = compose_main_window_view(deck.state(), {});
  EXPECT_THAT(view.ready->labels, ElementsAre("apple"));
  // The selected item has no row to mark, so the commands that act on a single card are disabled
  // with it.
  EXPECT_FALSE(view.ready->selected_row);
  EXPECT_FALSE(view.ready->edit_remove_enabled);
  const MenuEnablement& e = view.card_menu.enablement;
  EXPECT_TRUE(e.deck_editable);
  EXPECT_FALSE(e.edit_card || e.remove_card || e.toggle_suspension || e.toggle_flag ||
               e.toggle_deferral || e.toggle_reversal || e.toggle_reversal_exclusion);
  // This command works on the whole deck and needs no selection, so it stays enabled.
  EXPECT_TRUE(e.make_eligible_cards_reversible);
  EXPECT_TRUE(ready_list_context_menu_entries(deck.state()).empty());
}

TEST(MainWindowView, CardMenuLabelsSayWhatTheCommandWillDo) {
  DeckFolder deck({"a", "b", "c"});
  deck.switch_item(0, flip_selected_card_suspension);
  deck.switch_item(0, flip_selected_card_deferral);
  deck.switch_item(0, flip_selected_card_flag);
  const CardMenuView menu = compose_card_menu_view(deck.state());
  // The label names the effect of the next use, so a suspended card offers to be unsuspended. The
  // ampersand marks the mnemonic letter, and any shortcut follows a tab.
  EXPECT_EQ(menu.labels.suspension, "Unsu&spend Selected Card");
  EXPECT_EQ(menu.labels.deferral, "Clear Selected Card &Deferral\tCtrl-D");
  EXPECT_EQ(menu.labels.flag, "Un&flag Selected Card\tCtrl-F");
  EXPECT_EQ(menu.labels.edit, "&Edit Selected Card\tCtrl-E");
  const auto entries = ready_list_context_menu_entries(deck.state());
  ASSERT_GE(entries.size(), 3U);
  // The context menu adds Ctrl-S to this label, which the menu bar's label above does not carry.
  EXPECT_EQ(entries[2], (ContextMenuEntry{ContextMenuItem::ToggleSuspension,
                                          "Unsu&spend Selected Card\tCtrl-S"}));

  // A reverse item: its reversal can be removed; it has no exclusion of its own.
  deck.switch_item(1, flip_selected_card_reversal);
  // Looked up by key, because adding a reverse item can shift the positions of the items after it.
  select_item_at(deck.state(), deck.item_index("card:2:reverse"));
  // Brings the rows in line with the new selection before the menu is composed from them.
  refresh_rows_and_selection(deck.state());
  const CardMenuView reverse = compose_card_menu_view(deck.state());
  EXPECT_EQ(reverse.labels.reversal, "Remove Re&verse Card\tCtrl-R");
  EXPECT_TRUE(reverse.enablement.toggle_reversal);
  EXPECT_FALSE(reverse.enablement.toggle_reversal_exclusion);
  std::vector<ContextMenuItem> items;
  // Collecting the kinds in sequence checks the order of the entries as well as the absence of the
  // exclusion entry.
  for (const auto& entry : ready_list_context_menu_entries(deck.state())) {
    items.push_back(entry.item);
  }
  EXPECT_THAT(items, ElementsAre(ContextMenuItem::EditCard, ContextMenuItem::RemoveCard,
                                 ContextMenuItem::ToggleSuspension, ContextMenuItem::ToggleFlag,
                                 ContextMenuItem::ToggleDeferral, ContextMenuItem::ToggleReversal));

  // A card marked non-reversible: no reversal, and the exclusion can be lifted.
  deck.switch_item(deck.item_index("card:3"), flip_selected_card_non_reversible);
  // The switch left card:3 selected, so this menu describes that card.
  const CardMenuView marked = compose_card_menu_view(deck.state());
  EXPECT_FALSE(marked.enablement.toggle_reversal);
  EXPECT_EQ(marked.labels.non_reversible, "Allow Selected Card Reversa&l");
  const auto marked_entries = ready_list_context_menu_entries(deck.state());
  // The exclusion entry takes the place of the reversal entry at the end, so there are six entries
  // again.
  EXPECT_EQ(marked_entries.back().item, ContextMenuItem::ToggleReversalExclusion);
  EXPECT_EQ(marked_entries.size(), 6U);
}

// The command is offered as long as at least one card could still get a reverse. One of two
// reversed leaves it on, both reversed turns it off, and undoing the second turns it on again.
TEST(MainWindowView, BulkReversalItemsFollowTheReversalsMadeSinceTheLastRefresh) {
  DeckFolder deck({"a", "b"});
  EXPECT_TRUE(compose_card_menu_view(deck.state()).enablement.make_eligible_cards_reversible);
  deck.switch_item(0, flip_selected_card_reversal);
  EXPECT_TRUE(compose_card_menu_view(deck.state()).enablement.make_eligible_cards_reversible);
  deck.switch_item(deck.item_index("card:2"), flip_selected_card_reversal);
  EXPECT_FALSE(compose_card_menu_view(deck.state()).enablement.make_eligible_cards_reversible);
  // The flip is its own inverse: the second call on card:2 removes the reverse that the first one
  // made.
  deck.switch_item(deck.item_index("card:2"), flip_selected_card_reversal);
  EXPECT_TRUE(compose_card_menu_view(deck.state()).enablement.make_eligible_cards_reversible);
}

TEST(MainWindowView, TheCachedFactsGiveTheViewOfAFreshRead) {
  DeckFolder deck({"a", "b", "c", "d"});
  deck.review("card:4");
  deck.switch_item(0, flip_selected_card_reversal);
  deck.switch_item(deck.item_index("card:2"), flip_selected_card_suspension);
  deck.switch_item(deck.item_index("card:3"), flip_selected_card_flag);
  deck.switch_item(deck.item_index("card:3"), flip_selected_card_deferral);
  // Without fresh facts in the cache both views would be read from the database, and the
  // comparison would prove nothing.
  ASSERT_TRUE(fresh_review_facts(deck.state()).has_value());
  // These items cover a reversed card, its reverse, a suspended card, one both flagged and
  // deferred, and a reviewed one.
  for (const std::string key : {"card:1", "card:1:reverse", "card:2", "card:3", "card:4"}) {
    SCOPED_TRACE(key);
    select_item_at(deck.state(), deck.item_index(key));
    const MainWindowView cached = compose_main_window_view(deck.state(), {});
    // Declared outside the block so that it can be compared after the loan has ended.
    MainWindowView fresh;
    {
      // Lent out, the cached facts cannot be had: every part reads the database itself.
      const auto lent = deck.state().review_cache->read();
      // Must run while the loan is held. When the block ends the facts are given back, ready for
      // the cached view of the next key.
      fresh = compose_main_window_view(deck.state(), {});
    }
    EXPECT_EQ(cached.status_line, fresh.status_line);
    EXPECT_EQ(cached.status_bar, fresh.status_bar);
    EXPECT_EQ(cached.card_menu.labels, fresh.card_menu.labels);
    EXPECT_EQ(cached.card_menu.enablement, fresh.card_menu.enablement);
    EXPECT_EQ(cached.ready->labels, fresh.ready->labels);
    EXPECT_EQ(cached.ready->rows, fresh.ready->rows);
    EXPECT_EQ(cached.ready->selected_row, fresh.ready->selected_row);
    EXPECT_EQ(cached.ready->choice_entries, fresh.ready->choice_entries);
    EXPECT_EQ(cached.ready->summary, fresh.ready->summary);
    EXPECT_EQ(cached.ready->start_enabled, fresh.ready->start_enabled);
    EXPECT_EQ(cached.ready->review_flagged_enabled, fresh.ready->review_flagged_enabled);
  }
}

// During a pass the labels speak of the current card instead of the selected one, and commands
// that would change the deck are off. Flagging is possible from the start, editing only once the
// phase has moved on.
TEST(MainWindowView, DuringAPassOnlyEditAndFlagFollowThePhase) {
  DeckFolder deck({"a", "b"});
  deck.start_pass(2);
  CardMenuView menu = compose_card_menu_view(deck.state());
  EXPECT_EQ(menu.labels.edit, "&Edit Current Card\tCtrl-E");
  EXPECT_EQ(menu.labels.flag, "&Flag Current Card\tCtrl-F");
  EXPECT_FALSE(menu.enablement.edit_card);
  EXPECT_TRUE(menu.enablement.toggle_flag);
  EXPECT_FALSE(menu.enablement.deck_editable || menu.enablement.remove_card ||
               menu.enablement.review_flagged_cards ||
               menu.enablement.make_eligible_cards_reversible);
  // The phase is set directly, which moves the pass on without going through a guess.
  deck.state().session->phase = 3;
  menu = compose_card_menu_view(deck.state());
  EXPECT_TRUE(menu.enablement.edit_card);
  EXPECT_TRUE(ready_list_context_menu_entries(deck.state()).empty());
}

TEST(MainWindowView, SortChecksMarkOneKeyAndOneDirection) {
  for (const ReadyCardSort sort : kReadyCardSorts) {
    for (const auto direction :
         {ReadyCardSortDirection::Ascending, ReadyCardSortDirection::Descending}) {
      const SortChecks checks = sort_checks(sort, direction);
      // The first six entries stand for the sort keys and the last two for ascending and
      // descending. The enum value serves as the index, so a reordered or added key shifts the
      // checks.
      EXPECT_EQ(std::count(checks.begin(), checks.begin() + 6, true), 1);
      EXPECT_TRUE(checks[static_cast<std::size_t>(sort)]);
      EXPECT_EQ(checks[6], direction == ReadyCardSortDirection::Ascending);
      EXPECT_EQ(checks[7], direction == ReadyCardSortDirection::Descending);
    }
  }
}

// Append needs the current rows to be an unchanged beginning of the new ones, so putting "x" in
// front means a refill. One missing row becomes a single deletion: from a, a, b to a, b the first
// difference is at row 1. Equal lengths rewrite only the rows that differ, so a, b, c to c, b, a
// touches rows 0 and 2.
TEST(ListUpdatePlan, TakesTheFewestChanges) {
  using Kind = ListUpdatePlan::Kind;
  using Labels = std::vector<std::string>;
  struct Case {
    Labels current, labels;
    ListUpdatePlan plan;
  };
  const std::vector<Case> cases = {
      {{"a", "b"}, {"a", "b"}, {Kind::Unchanged, 0, {}}},
      {{}, {}, {Kind::Unchanged, 0, {}}},
      {{"a", "b"}, {"a", "b", "c"}, {Kind::Append, 0, {}}},
      {{"a", "b", "c"}, {"a", "c"}, {Kind::DeleteAt, 1, {}}},
      {{"a", "b", "c"}, {"a", "b"}, {Kind::DeleteAt, 2, {}}},
      {{"a", "a", "b"}, {"a", "b"}, {Kind::DeleteAt, 1, {}}},
      {{"a", "b", "c"}, {"a", "x", "c"}, {Kind::SetDiffering, 0, {1}}},
      {{"a", "b", "c"}, {"c", "b", "a"}, {Kind::SetDiffering, 0, {0, 2}}},
      {{"a", "b"}, {"x", "a", "b"}, {Kind::Refill, 0, {}}},
      {{"a", "b", "c"}, {"x"}, {Kind::Refill, 0, {}}},
      {{"a", "b", "c"}, {"b", "a"}, {Kind::Refill, 0, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plan_list_update(c.current, c.labels), c.plan)
        << ::testing::PrintToString(c.current) << " -> " << ::testing::PrintToString(c.labels);
  }
}

// Text that differs only in its line ends counts as the same and is not set again. When it is set,
// a focused box keeps its caret up to the length of the new text, so 200 becomes 150 and 20 stays
// 20; an unfocused box goes to 0. The length is in characters, not bytes: the last text has five
// UTF-8 bytes but three characters, so caret 9 becomes 3.
TEST(SummaryUpdate, KeepsTheCaretOfAFocusedBoxWithinTheNewText) {
  const std::string long_text(200, 'x');
  const std::string short_text(150, 'y');
  struct Case {
    std::string current, text;
    bool focused;
    std::size_t caret;
    SummaryUpdate expected;
  };
  const std::vector<Case> cases = {
      {"same\ntext", "same\ntext", true, 3, {false, 0}},
      {"same\r\ntext", "same\ntext", false, 3, {false, 0}},
      {long_text, short_text, true, 200, {true, 150}},
      {long_text, short_text, true, 20, {true, 20}},
      {long_text, short_text, false, 20, {true, 0}},
      {"", "\xc3\xa9t\xc3\xa9", true, 9, {true, 3}},
  };
  for (const Case& c : cases) {
    const SummaryUpdate update = plan_summary_update(c.current, c.text, c.focused, c.caret);
    EXPECT_EQ(update.set, c.expected.set) << c.text;
    EXPECT_EQ(update.caret, c.expected.caret) << c.text;
  }
}

}  // namespace
}  // namespace velmor
