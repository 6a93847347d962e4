/*
 * Plants rows with small SQL builders, runs the database check against a deck and compares the
 * resulting message word for word. The cases sit in a table and share one database, which is
 * emptied before each. Because the check stops at the first broken rule, several cases break two
 * rules at once to pin down which is reported. Two further tests cover the check leaving the
 * file's bytes alone and the nested-key rule called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/study_item.hpp"
#include "store/verify.hpp"
#include "store_fixture.hpp"

namespace velmor {
namespace {

// With an id the datum key has the form card:1. Without one the key cannot come from an id, which
// lets two cards with equal texts collide.
DeckCard card(std::optional<std::uint64_t> id, std::string prompt, std::string response) {
  return DeckCard{id, std::move(prompt), std::move(response), false};
}

// The key is put in quotes, but guess and feedback go in as raw SQL. A case can therefore pass 9
// for an out-of-range number or 'x', with its own quotes, for a value of the wrong type.
std::string event(std::string_view key, std::string_view guess, std::string_view feedback) {
  return "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
         "recall_feedback) VALUES ('" +
         std::string(key) + "', 100, " + std::string(guess) + ", " + std::string(feedback) + ");";
}

// The INSERT names no columns, so the twelve values must follow the table's column order, and a
// change to the table must be matched here. The last two are raw SQL, so that "NULL" becomes a
// real NULL; the numbers between are filler that the cases do not vary.
std::string schedule(std::string_view key, std::string_view state, std::string_view last_review,
                     std::string_view last_feedback) {
  return "INSERT INTO card_schedules VALUES ('" + std::string(key) + "', '" + std::string(state) +
         "', 900, 3.5, 5, 1, 3, 259200, 2, 0, " + std::string(last_review) + ", " +
         std::string(last_feedback) + ");";
}

// The end time is raw SQL: "NULL" for none, or a number such as -5 to break the rule on negative
// times.
std::string state(std::string_view key, std::string_view type, std::string_view ended) {
  return "INSERT INTO card_states VALUES ('" + std::string(key) + "', '" + std::string(type) +
         "', " + std::string(ended) + ");";
}

// Only the key varies, because the reversal cases are about which keys may be reversed.
std::string reversal(std::string_view key) {
  return "INSERT INTO card_reversals VALUES ('" + std::string(key) + "', 'manual', NULL, NULL);";
}

// Pass 1 exists, but its item points at event 99, which is never inserted. The row can be planted
// because foreign keys are off on the planting connection.
const std::string kDanglingPassItem =
    "INSERT INTO review_passes VALUES (1, 10, 20, 1, 0, 1, 1, 1);"
    "INSERT INTO review_pass_items VALUES (1, 99, 1, 0);";

const std::vector<DeckCard> kTwoCards = {card(1, "uno", "one"), card(2, "dos", "two")};
// Equal texts and no ids, so both cards get the same datum key.
const std::vector<DeckCard> kTwinsWithoutIds = {card({}, "same", "text"), card({}, "same", "text")};
// The responses differ as raw strings but are both "cat" once surrounding white space and line
// ends are dropped. This matters only when one of the cards is reversible.
const std::vector<DeckCard> kSharedResponse = {card(1, "gato", " cat"), card(2, "chat", "cat\r\n")};

// One run of the check: SQL to plant (may be empty), the deck to compare with, and the exact
// message expected.
struct VerifyCase {
  std::string name;
  std::string planted;
  std::vector<DeckCard> cards;
  std::string failure;  // empty: the check passes
};

// Starts the messages about broken rules. Values that cannot be decoded give messages without this
// prefix.
const std::string kConsistency = "review database consistency check failed: ";

// Cases with two faults fix the order of the checks. Feedback 0 on a nested key reports the
// feedback, so values are decoded before keys are checked; guess 9 with feedback 0 reports the
// guess. "Review" beside "Flag" shows schedules coming before states, and the dangling pass item
// beats the duplicate deck key. The passing cases matter as much: a reversal for card:77, which is
// not in the deck, is accepted, and so is a response shared by cards that are not reversed.
const VerifyCase kCases[] = {
    {"empty database and deck", "", {}, ""},
    {"reverse keys, complete schedules, known states",
     event("card:1:reverse", "0", "1") + schedule("card:1", "review", "200", "4") +
         schedule("card:2", "new", "NULL", "NULL") + state("card:1:reverse", "flag", "NULL") +
         state("card:2", "deferred", "0") + reversal("card:1") + reversal("card:77"),
     kTwoCards, ""},
    {"equal texts under different ids", "", {card(1, "same", "text"), card(2, "same", "text")}, ""},
    {"shared response without reversal", "", kSharedResponse, ""},

    {"nested event key", event("card:1:reverse:reverse", "2", "3"), kTwoCards,
     kConsistency + "review_events contains nested reverse key card:1:reverse:reverse"},
    {"recall feedback 0 before the nested key", event("card:1:reverse:reverse", "2", "0"),
     kTwoCards, "invalid stored recall feedback: rating value must be between 1 and 4, got 0"},
    {"prompt guess before recall feedback", event("card:1", "9", "0"), kTwoCards,
     "invalid stored prompt guess: rating value must be between 0 and 4, got 9"},
    {"event guess that is not an integer", event("card:1", "'x'", "3"), kTwoCards,
     "review database error: column 3 (prompt_guess) holds a TEXT value where an unsigned 8-bit "
     "integer was expected"},
    {"unknown memory state",
     schedule("card:1", "Review", "200", "4") + state("card:1", "Flag", "NULL"), kTwoCards,
     "invalid stored memory state: Review"},
    {"last recall feedback out of range", schedule("card:1", "review", "200", "7"), kTwoCards,
     "invalid stored recall feedback: rating value must be between 1 and 4, got 7"},
    {"nested schedule key", schedule("card:2:reverse:reverse", "new", "NULL", "NULL"), kTwoCards,
     kConsistency + "card_schedules contains nested reverse key card:2:reverse:reverse"},
    {"last review time without feedback", schedule("card:1", "review", "200", "NULL"), kTwoCards,
     kConsistency + "card schedule card:1 has incomplete last-review metadata"},
    {"last feedback without review time", schedule("card:1", "review", "NULL", "3"), kTwoCards,
     kConsistency + "card schedule card:1 has incomplete last-review metadata"},
    {"nested state key", state("card:1:reverse:reverse", "flag", "NULL"), kTwoCards,
     kConsistency + "card_states contains nested reverse key card:1:reverse:reverse"},
    {"state type in capitals", state("card:1", "Flag", "NULL"), kTwoCards,
     kConsistency + "card_states contains unknown state type Flag"},
    {"negative end time", state("card:1", "suspended", "-5"), kTwoCards,
     kConsistency + "card_states contains negative end time for card:1"},
    {"pass item of a missing event, before the deck's keys", kDanglingPassItem, kTwinsWithoutIds,
     kConsistency + "review_pass_items row 1 refers to missing review_events"},
    {"pass item of a missing pass",
     "INSERT INTO review_events VALUES (5, 'card:1', 100, 2, 3);"
     "INSERT INTO review_pass_items VALUES (7, 5, 1, 0);",
     kTwoCards, kConsistency + "review_pass_items row 1 refers to missing review_passes"},
    {"duplicate deck key", "", kTwinsWithoutIds,
     kConsistency + "deck contains duplicate datum key " + datum_key_of(kTwinsWithoutIds[0])},
    {"generated reverse key as a reversal", reversal("card:1:reverse"), kTwoCards,
     kConsistency + "card_reversals contains generated reverse key card:1:reverse; expected "
                    "parent card key"},
    {"nested reverse key as a reversal", reversal("card:1:reverse:reverse"), kTwoCards,
     kConsistency + "card_reversals contains nested reverse key card:1:reverse:reverse"},
    {"reversed card whose normalised response is shared", reversal("card:1"), kSharedResponse,
     kConsistency + "reversible card card:1 has a duplicate response"},
};

class VerifyTest : public testing::ReviewStoreTest {};

TEST_F(VerifyTest, ReportsTheFirstBrokenRuleWithItsText) {
  for (const VerifyCase& c : kCases) {
    // Clears all six tables in the same batch that plants the case, so no row of an earlier case
    // can be the first fault found.
    plant(
        "DELETE FROM review_pass_items; DELETE FROM review_passes; DELETE FROM review_events;"
        "DELETE FROM card_schedules; DELETE FROM card_states; DELETE FROM card_reversals;" +
        c.planted);
    const auto verified = verify_review_database(store_, c.cards);
    // Success is turned into an empty string, so one comparison covers passing and failing cases.
    EXPECT_EQ(verified ? std::string() : display_text(verified.error()), c.failure) << c.name;
  }
}

// The schedule has a review time but no feedback, so the check ends in a failure. Comparing the
// bytes before and after shows that even then it repairs and records nothing.
TEST_F(VerifyTest, ChangesNothingInTheDatabase) {
  plant(event("card:1", "2", "3") + schedule("card:1", "review", "200", "NULL") +
        state("card:1", "flag", "NULL"));
  const std::string before = testing::read_file(path_);
  EXPECT_FALSE(verify_review_database(store_, kTwoCards));
  EXPECT_EQ(testing::read_file(path_), before);
}

struct NestedKeyCase {
  std::string_view key;
  bool nested;
};

// A key counts as nested when it ends in at least two ":reverse" suffixes, even with nothing in
// front of them. One suffix is an ordinary reverse key, and ":reversed" is not the suffix at all.
constexpr NestedKeyCase kNestedKeys[] = {
    {":reverse", false},
    {"card:1:reverse", false},
    {":reverse:reverse", true},
    {"card:1:reverse:reverse", true},
    {"card:1:reverse:reverse:reverse", true},
    {"card:1:reversed", false},
    {"card:1", false},
};

TEST(CheckNestedReverseKey, RefusesOnlyASecondReverseSuffix) {
  for (const NestedKeyCase& c : kNestedKeys) {
    const auto checked = check_nested_reverse_key("review_events", c.key);
    EXPECT_EQ(!checked, c.nested) << c.key;
    // Only a refusal carries an error to read. Its message must name the table passed in and the
    // whole key, suffixes included.
    if (!checked) {
      EXPECT_EQ(display_text(checked.error()),
                "review database consistency check failed: review_events contains nested "
                "reverse key " +
                    std::string(c.key));
    }
  }
}

}  // namespace
}  // namespace velmor
