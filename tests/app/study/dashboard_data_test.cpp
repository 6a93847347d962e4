/*
 * Checks the learning dashboard and the card details against the same texts built the slow way,
 * with separate store reads for each study item. The tests open a small deck, plant review rows
 * with SQL, then compose the text from the state and compare it with the reference. Both routes
 * end in the same rendering functions, so a difference points at how the data was gathered.
 * Damaged tables are planted as well, to show which reads happen and how their errors come back.
 */
#include "app/study/dashboard_data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/card_operations_fixture.hpp"
#include "store/store.hpp"
#include "texts/card_details.hpp"
#include "texts/learning_dashboard_model.hpp"
#include "texts/learning_dashboard_text.hpp"

namespace velmor {
namespace {

using testing::kTestNow;
using testing::numbered_cards;

class DashboardDataTest : public testing::CardOperationsTest {
 protected:
  // Three cards, the second non-reversible, the first reversed, with answers, schedules, marks
  // and passes on both sides of the first card.
  void open_studied_deck() {
    std::vector<DeckCard> cards = numbered_cards(3);
    cards[1].non_reversible = true;
    open_deck(cards);
    // Event 5 belongs to card:9, which is not in the deck, and pass 2 has no other item. The
    // dashboard must leave both out, so this data catches a read that takes the whole store
    // instead of the deck's own keys.
    sql("INSERT INTO card_reversals VALUES ('card:1', 'manual', NULL, NULL);"
        "INSERT INTO review_events VALUES (1, 'card:1', 100, 3, 2), (2, 'card:1:reverse', 90, 4, "
        "2), (3, 'card:1', 50, 1, 3), (4, 'card:3', 200, 2, 1), (5, 'card:9', 300, 4, 4);"
        "INSERT INTO card_schedules VALUES ('card:1', 'review', 2500100000, 3.5, 5.1, 2, 4, "
        "345600, 2, 0, 100, 2), ('card:1:reverse', 'learning', 2400000000, 1.5, 6, 0, 1, 600, 1, "
        "0, 90, 2);"
        "INSERT INTO card_states VALUES ('card:1:reverse', 'suspended', NULL), "
        "('card:1', 'flag', NULL), ('card:3', 'deferred', 2500086400);"
        "INSERT INTO review_passes VALUES (1, 40, 120, 1, 0, 2, 2, 2), (2, 300, 310, 0, 1, 1, 1, "
        "1);"
        "INSERT INTO review_pass_items VALUES (1, 3, 1, 0), (1, 1, 2, 0), (2, 5, 1, 0)");
  }

  // The dashboard as one read per study item gives it.
  std::string dashboard_read_key_by_key(bool strict) {
    // This is the reference for compose_learning_dashboard, so it should stay simple and keep
    // reading item by item; sharing the combined reads would let one mistake hide in both texts.
    ReviewStore& store = state().review_store;
    const std::vector<StudyItem> items = load_study_items(state()).value();
    std::vector<DashboardItemKey> keys;
    DatumKeySet key_set;
    CardScheduleMap schedules;
    DashboardHistory history;
    // The store returns suspended keys for everything it holds. The loop keeps those of the deck's
    // items only, so a suspended card that has left the deck is not counted.
    const DatumKeySet all_suspended = suspended_keys(store).value();
    DatumKeySet suspended;
    for (const StudyItem& item : items) {
      keys.push_back({item.datum_key, item.reversed});
      key_set.insert(item.datum_key);
      if (auto schedule = schedule_for_key(store, item.datum_key).value()) {
        schedules.emplace(item.datum_key, *schedule);
      }
      // An entry is made even for an item without events, whereas an item without a schedule gets
      // no entry in schedules.
      history[item.datum_key] = review_events_for_key(store, item.datum_key).value();
      if (all_suspended.contains(item.datum_key)) {
        suspended.insert(item.datum_key);
      }
    }
    const auto passes = review_passes_for_keys(store, key_set).value();
    return render_learning_dashboard_text(
        Language::English, build_learning_dashboard_model(keys, schedules, suspended, history,
                                                          passes, kTestNow, strict));
  }

  // The dashboard under the rule, checked against one read per item.
  std::string dashboard_checked(bool strict) {
    // The composed text takes the rule from the settings, while the reference gets it as an
    // argument, so a setting that was ignored would show as a difference under one of the rules.
    state().settings.calibration_recall_rule =
        strict ? CalibrationRecallRule::Strict : CalibrationRecallRule::Lenient;
    const auto text = compose_learning_dashboard(state());
    // A fatal ASSERT cannot be used in a function that returns a value. On an error the text
    // becomes empty instead, and the comparison below fails too without touching a missing value.
    EXPECT_TRUE(text.has_value()) << text.error();
    const std::string shown = text.value_or("");
    EXPECT_EQ(shown, dashboard_read_key_by_key(strict)) << strict;
    return shown;
  }
};

TEST_F(DashboardDataTest, TheDashboardEqualsOneReadPerItemUnderEitherRecallRule) {
  open_studied_deck();
  // Index 0 holds the lenient text and index 1 the strict one. Their difference proves that the
  // planted answers can tell the two rules apart.
  std::string texts[2];
  for (const bool strict : {false, true}) {
    texts[strict ? 1 : 0] = dashboard_checked(strict);
  }
  // Hard answers count as recalled only under the lenient rule.
  EXPECT_NE(texts[0], texts[1]);
}

// Every stored event belongs to a study item: the passes are read without looking at the key of
// each pass item, and still only those that answered an event count.
TEST_F(DashboardDataTest, TheDashboardOfADeckWhoseEventsAreAllItsOwnEqualsOneReadPerItem) {
  std::vector<DeckCard> cards = numbered_cards(3);
  open_deck(cards);
  // The reversal makes card:2:reverse a study item, so event 2 belongs to the deck as well. Pass 2
  // has no pass items and must not count, while passes 1 and 3 answered events 3, 1 and 4.
  sql("INSERT INTO card_reversals VALUES ('card:2', 'manual', NULL, NULL);"
      "INSERT INTO review_events VALUES (1, 'card:1', 100, 3, 2), (2, 'card:2:reverse', 90, 4, "
      "1), (3, 'card:1', 50, 1, 3), (4, 'card:3', 86400 * 3, 2, 1), (5, 'card:2', 40, 0, 4);"
      "INSERT INTO review_passes VALUES (1, 40, 120, 1, 0, 2, 2, 2), (2, 300, 310, 0, 1, 1, 1, "
      "1), (3, 400, 460, 0, 0, 3, 3, 3);"
      "INSERT INTO review_pass_items VALUES (1, 3, 1, 0), (1, 1, 2, 0), (3, 4, 1, 0)");
  for (const bool strict : {false, true}) {
    dashboard_checked(strict);
  }
}

TEST_F(DashboardDataTest, TheDashboardWorksDuringAPassAndReportsStoreErrors) {
  open_studied_deck();
  start_pass({0});
  EXPECT_TRUE(compose_learning_dashboard(state()).has_value());
  // The damage goes in after the successful call, since from here on reading the reversals fails.
  // The message must carry the store's prefix and not turn into a dashboard without reversals.
  plant_blob_key("card_reversals");
  EXPECT_TRUE(compose_learning_dashboard(state()).error().starts_with("review database error: "));
}

TEST_F(DashboardDataTest, CardDetailsCarryTheItemsOwnMarksAndItsCardsMark) {
  open_studied_deck();
  // A reversal planted after the open on the non-reversible card, as a damaged file could hold.
  sql("INSERT INTO card_reversals VALUES ('card:2', 'manual', NULL, NULL)");
  // Flagged, suspended and deferred belong to one item: card:1 is flagged and only its reverse is
  // suspended. Non-reversible belongs to the card, so both items of card:2 carry it. has_reverse
  // marks the forward item and reverse the other one.
  const struct {
    std::string key;
    CardStateFlags flags;
  } cases[] = {
      {"card:1", {.flagged = true, .has_reverse = true}},
      {"card:1:reverse", {.suspended = true, .reverse = true}},
      {"card:2", {.non_reversible = true, .has_reverse = true}},
      {"card:2:reverse", {.non_reversible = true, .reverse = true}},
      {"card:3", {.deferred = true}},
  };
  ReviewStore& store = state().review_store;
  for (const auto& c : cases) {
    state().selected_key = c.key;
    // The items are loaded from the store again, which is how card:2:reverse is found although its
    // reversal was planted after the deck was opened.
    const StudyItem item = find_item_by_key(load_study_items(state()).value(), c.key).value();
    const std::string expected = card_details_text(
        Language::English, c.key, item, review_events_for_key(store, c.key).value(),
        schedule_for_key(store, c.key).value(), c.flags, kTestNow);
    const auto details = compose_card_details(state());
    ASSERT_TRUE(details.has_value()) << details.error();
    // Having no details is a valid result separate from an error; the placeholder turns it into a
    // readable mismatch.
    EXPECT_EQ(details->value_or("(none)"), expected) << c.key;
  }
}

TEST_F(DashboardDataTest, CardDetailsOfNothingSelectedReadNothing) {
  open_studied_deck();
  // The damaged table serves as a probe: with nothing selected the answer is empty and no error
  // appears, so the table was not read. Selecting card:1 afterwards gives the error, which proves
  // that the damage is real.
  plant_blob_key("card_reversals");
  state().selected_key.reset();
  EXPECT_EQ(compose_card_details(state()).value(), std::nullopt);
  state().selected_key = "card:1";
  EXPECT_TRUE(compose_card_details(state()).error().starts_with("review database error: "));
}

}  // namespace
}  // namespace velmor
