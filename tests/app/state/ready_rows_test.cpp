/*
 * Checks how a state's visible rows, its selected key and its due count follow from the deck, the
 * review database and the list settings. Tests plant the deck and database rows first, open a
 * state on them, change settings or tables, then refresh and compare. Rows are item indices in
 * display order while the selection is a datum key, so a sort can move a card without losing the
 * selection. Two table-driven tests delete the database between cases; the row-selection test
 * instead carries one shared state from case to case.
 */
#include "app/state/ready_rows.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/state/app_state.hpp"
#include "store/records.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

using testing::AppStateTest;
using testing::kDay;
using testing::kNow;

// Items without reversals: 0 delta, 1 charlie, 2 bravo, 3 alpha.
constexpr std::string_view kDeck =
    "deck_version=2\n:::\ndelta\n---\nr1\n=1=\ncharlie\n---\nr2\n=2=\nbravo\n---\nr3\n=3=\n"
    "alpha\n---\nr4\n=4=\n";

class ReadyRowsTest : public AppStateTest {
 protected:
  ReadyRowsTest() { write_deck(kDeck); }

  // Puts the reverse of card 1 at index 1 and moves the later cards up by one, so charlie goes
  // from 1 to 2. It has to run before the state is opened on the database.
  void reverse_first_card() const {
    ReviewStore store = this->store();
    ASSERT_TRUE(set_manual_reversal(store, "card:1", true));
  }
};

struct SelectionCase {
  const char* name;
  bool reversed;  // items: 0 delta, 1 its reverse (r1), 2 charlie, 3 bravo, 4 alpha
  std::optional<DatumKey> selected;
  // Runs after the selection is set and before the refresh; it gets the fixture too, so that a
  // case can drop a table.
  std::function<void(AppState&, const ReadyRowsTest&)> change;
  ReadyRows rows;
  std::optional<DatumKey> selected_after;
};

TEST_F(ReadyRowsTest, TheSelectionStaysOnItsCardWhileItIsListed) {
  const auto sort_by_prompt = [](AppState& state, const ReadyRowsTest&) {
    state.ready_card_sort = ReadyCardSort::PromptText;
  };
  const SelectionCase cases[] = {
      {"a sort that moves the selected card keeps it",
       false,
       "card:4",
       sort_by_prompt,
       {3, 2, 1, 0},
       "card:4"},
      {"filtering the selected card out selects the first row",
       false,
       "card:4",
       [](AppState& state, const ReadyRowsTest&) { state.ready_text_filter = "CHARLIE"; },
       {1},
       "card:2"},
      {"filtering every card out clears the selection",
       false,
       "card:4",
       [](AppState& state, const ReadyRowsTest&) { state.ready_text_filter = "zzz"; },
       {},
       std::nullopt},
      {"no selection takes the first row",
       false,
       std::nullopt,
       sort_by_prompt,
       {3, 2, 1, 0},
       "card:4"},
      {"a selected reverse item keeps its selection",
       true,
       "card:1:reverse",
       sort_by_prompt,
       {4, 3, 2, 0, 1},
       "card:1:reverse"},
      {"without the reversal table the reverse item goes and the first row is selected",
       true,
       "card:1:reverse",
       [](AppState& state, const ReadyRowsTest& test) {
         // The sort would give {3, 2, 1, 0}, but with the reversals unreadable the fronts are
         // expected in plain item order.
         state.ready_card_sort = ReadyCardSort::PromptText;
         test.sql("DROP TABLE card_reversals;");
       },
       {0, 1, 2, 3},
       "card:1"},
      {"without schedules every matching item of the full list shows, in item order",
       true,
       "card:1:reverse",
       [](AppState& state, const ReadyRowsTest& test) {
         // No card is suspended, so this filter would empty the list if it still applied. Only the
         // text filter is expected to count, and "r" occurs in all five items, for example in
         // delta's response r1.
         state.ready_card_filter = ReadyCardFilter::Suspended;
         state.ready_card_sort = ReadyCardSort::PromptText;
         state.ready_text_filter = "r";
         test.sql("DROP TABLE card_schedules;");
       },
       {0, 1, 2, 3, 4},
       "card:1:reverse"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The database of the case before may hold a reversal or lack a table, so each case starts
    // without one.
    std::filesystem::remove(database());
    if (c.reversed) {
      reverse_first_card();
    }
    AppState state = opened();
    state.selected_key = c.selected;
    c.change(state, *this);
    refresh_rows_and_selection(state);
    EXPECT_EQ(*state.visible_rows.read(), c.rows);
    EXPECT_EQ(state.selected_key, c.selected_after);
    EXPECT_EQ(selected_card_is_listed(state), c.selected_after.has_value());
  }
}

TEST_F(ReadyRowsTest, AListRowSelectsItsItemOnlyWhenThatChangesTheSelection) {
  reverse_first_card();
  const SharedAppState shared = make_shared_app_state(opened());
  refresh_rows_and_selection(*shared->write());
  struct RowCase {
    const char* name;
    std::int64_t row;
    bool refilling;
    bool changed;
    std::optional<DatumKey> selected;
  };
  // The cases run in order on one state: the first four must leave card:1 selected, and the last
  // two each start from the selection before them. With five items the valid rows are 0 to 4, so
  // -1 and 5 lie just outside.
  const RowCase cases[] = {
      {"a negative row", -1, false, false, "card:1"},
      {"a row past the list", 5, false, false, "card:1"},
      {"the row already selected", 0, false, false, "card:1"},
      {"a row while the list is refilled", 2, true, false, "card:1"},
      {"another row", 1, false, true, "card:1:reverse"},
      {"the last row", 4, false, true, "card:4"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool changed = false;
    if (c.refilling) {
      // The result of raise() is kept in a local so that the refill still counts as running during
      // the call below. The next case expects a change again, so it must have ended with this
      // branch.
      const auto refill = shared->read()->list_refresh_in_progress.raise();
      changed = select_ready_row(shared, c.row);
    } else {
      changed = select_ready_row(shared, c.row);
    }
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(shared->read()->selected_key, c.selected);
    EXPECT_FALSE(shared->is_borrowed());
  }
}

TEST_F(ReadyRowsTest, AListedSelectionMustBeAmongTheRowsShown) {
  AppState state = opened();
  state.selected_key.reset();
  EXPECT_FALSE(selected_card_is_listed(state));
  state.selected_key = "card:2";
  EXPECT_TRUE(selected_card_is_listed(state));
  *state.visible_rows.write() = {0, 2};
  // The rows 0 and 2 leave out index 1, where card:2 stands, so being in the deck is not enough.
  EXPECT_FALSE(selected_card_is_listed(state));
  state.selected_key = "card:9";
  EXPECT_FALSE(selected_card_is_listed(state));
}

TEST_F(ReadyRowsTest, AnEmptyDeckHasNoRowsNoSelectionAndNothingDue) {
  write_deck("");
  AppState state = opened();
  refresh_rows_and_selection(state);
  EXPECT_TRUE(state.visible_rows.read()->empty());
  EXPECT_FALSE(state.selected_key);
  EXPECT_FALSE(deck_has_study_items(state));
  EXPECT_EQ(compute_ready_due_count(state), (ReadyDueCount{0, 0}));
}

// Keeps the times consistent with the three-day interval: a card due at kNow + kDay was last
// reviewed at kNow - 2 * kDay.
CardSchedule review_schedule(DatumKey key, std::int64_t due) {
  CardSchedule schedule = blank_card_schedule(std::move(key));
  schedule.memory_state = MemoryState::Review;
  schedule.due_at_unix_seconds = due;
  schedule.stability_days = 3;
  schedule.difficulty = 5;
  schedule.scheduled_days = 3;
  schedule.interval_seconds = 3 * kDay;
  schedule.repetitions = 1;
  schedule.last_reviewed_at_unix_seconds = due - 3 * kDay;
  schedule.last_recall_feedback = RecallFeedback::Good;
  return schedule;
}

struct DueCase {
  const char* name;
  std::uint64_t minimum;
  std::function<void(ReviewStore&)> plant;
  ReadyDueCount count;
};

TEST_F(ReadyRowsTest, TheDueCountIsTheQueueAScheduledPassWouldTake) {
  // Card 3 is due exactly now and card 4 has no schedule, so two cards are due. A minimum of 3
  // adds one of the other two, giving {3, 2}: the queue's size, then the due cards in it.
  const auto two_not_yet_due = [](ReviewStore& store) {
    ASSERT_TRUE(upsert_card_schedule(store, review_schedule("card:1", kNow + kDay)));
    ASSERT_TRUE(upsert_card_schedule(store, review_schedule("card:2", kNow + 2 * kDay)));
    ASSERT_TRUE(upsert_card_schedule(store, review_schedule("card:3", kNow)));
  };
  const DueCase cases[] = {
      {"every card new", 0, [](ReviewStore&) {}, {4, 4}},
      {"not-yet-due cards top the queue up to the minimum", 3, two_not_yet_due, {3, 2}},
      {"a minimum above every card takes them all", 10, two_not_yet_due, {4, 2}},
      {"no minimum takes only what is due", 0, two_not_yet_due, {2, 2}},
      {"suspended and deferred cards are left out",
       10,
       [](ReviewStore& store) {
         ASSERT_TRUE(set_card_suspended(store, "card:1", true));
         // A deferral that ends after now hides the card, while one ending exactly now, as for
         // card 3, no longer does. The minimum of 10 must not bring hidden cards back.
         ASSERT_TRUE(defer_card_until(store, "card:2", kNow + 60));
         ASSERT_TRUE(defer_card_until(store, "card:3", kNow));
       },
       {2, 2}},
      {"every card suspended",
       10,
       [](ReviewStore& store) {
         for (const char* key : {"card:1", "card:2", "card:3", "card:4"}) {
           ASSERT_TRUE(set_card_suspended(store, key, true));
         }
       },
       {0, 0}},
  };
  for (const DueCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(database());
    {
      ReviewStore store = this->store();
      c.plant(store);
    }
    EffectiveSettings settings;
    settings.minimum_cards_per_session = c.minimum;
    const AppState state = opened(settings);
    EXPECT_EQ(compute_ready_due_count(state), c.count);
    // The count read straight from the store must agree with the state's own answer.
    EXPECT_EQ(compute_ready_due_count_from_store(state, kNow), c.count);
  }
}

TEST_F(ReadyRowsTest, TheDueCountReportsTheClockAndTheDatabase) {
  const AppState state = opened();
  {
    // The override lasts for this block only, so the database error below is met with the usual
    // clock.
    const platform::ScopedClockOverride before_1970(ClockReading{-1, 0});
    EXPECT_EQ(compute_ready_due_count(state),
              std::unexpected(std::string("second time provided was later than self")));
  }
  sql("DROP TABLE card_states;");
  EXPECT_EQ(compute_ready_due_count(state),
            std::unexpected(std::string(
                "Could not build the review queue: review database error: no such table: "
                "card_states")));
}

}  // namespace
}  // namespace velmor
