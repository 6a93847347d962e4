/*
 * Follows a review pass from its start to its stored record. A start builds a queue of study item
 * indices and puts the pass in state.session; each card then needs a guess before its grade, and
 * the grade writes an event and a schedule. A pass ends with its last answer, with a deferral that
 * empties the queue, or early on request. The tests check the status text, the pass and the
 * database rows together, and break single tables to see what survives a failure.
 */
#include "app/study/review_passes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "store/records.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

using testing::kDay;
using testing::kNow;
using Rows = std::vector<std::string>;

// Without reversals the study items are the cards in deck order, so indices 0, 1 and 2 stand for
// card:1, card:2 and card:3.
constexpr std::string_view kThreeCards =
    "deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\nq3\n---\na3\n=3=\n";
constexpr std::string_view kNoCards = "deck_version=2\n:::\n";
// What the clock reports when it reads before 1970.
constexpr std::string_view kClockError = "second time provided was later than self";

EffectiveSettings settings_with(std::uint64_t minimum, ReviewDbBackupPolicy backup) {
  EffectiveSettings settings;
  settings.minimum_cards_per_session = minimum;
  settings.review_db_backup_policy = backup;
  return settings;
}

// The row helpers give each database row as one text with its columns joined by bars, in an order
// fixed by the query, so a test can compare whole tables at once.
class ReviewPassTest : public testing::AppStateTest {
 protected:
  // By default there is no minimum that could add cards which are not due, and no backup that
  // could add a warning to the status.
  AppState open_deck(std::string_view text, std::uint64_t minimum = 0,
                     ReviewDbBackupPolicy backup = ReviewDbBackupPolicy::Off) {
    write_deck(text);
    return opened(settings_with(minimum, backup));
  }

  // Plays the current card: a guess, then the grade.
  static std::optional<ReviewPassSummary> answer(AppState& state, RecallFeedback grade,
                                                 PromptGuess guess = PromptGuess::ProbablyKnow) {
    // The guess must come first, since a grade without one is refused. The result holds a summary
    // only when this answer ends the pass.
    show_response_after_guess(state, guess);
    return record_current_feedback(state, grade);
  }

  // A pass over exactly these study items, in this order.
  static void hold_pass(AppState& state, std::vector<std::size_t> queue, std::size_t items) {
    // Going around the normal start means no shuffle and no due check, so the tests can rely on
    // the order of the queue. The caller must give the number of study items in the open deck,
    // reverses included.
    auto pass = start_review_pass(std::move(queue), items, false, 7, kNow);
    ASSERT_TRUE(pass);
    state.session = std::move(*pass);
  }

  std::string current_key(const AppState& state) const {
    const auto item = current_session_item(state);
    return item ? item->datum_key : "none";
  }

  // The guess and the grade are stored as numbers: ProbablyKnow followed by Good on card 1 reads
  // card:1|3|3.
  Rows events() const {
    return rows("SELECT datum_key, prompt_guess, recall_feedback FROM review_events ORDER BY id");
  }
  // The last column is the length of the pass in seconds. It is 0 in these tests because the clock
  // stands still at kNow.
  Rows passes() const {
    return rows(
        "SELECT was_scheduled, ended_early, initial_questions, total_questions, "
        "unique_cards_reviewed, finished_at_unix_seconds - started_at_unix_seconds "
        "FROM review_passes ORDER BY id");
  }
  Rows pass_items() const {
    return rows(
        "SELECT review_event_id, position, was_repeat FROM review_pass_items ORDER "
        "BY pass_id, position");
  }
  std::string review_db_text() const { return database().string(); }
};

// The expected orders are written out in full, so a change of generator or of the way it is used
// shows up here even if the result is still a valid shuffle. A list of one stays as it is.
TEST(ShuffleIndices, IsTheSeededShuffleOfTheList) {
  const std::vector<std::size_t> start = {0, 1, 2, 3, 4};
  std::vector<std::size_t> seed_0 = start;
  shuffle_indices(seed_0, 0);
  EXPECT_EQ(seed_0, (std::vector<std::size_t>{2, 3, 0, 4, 1}));
  std::vector<std::size_t> seed_1 = start;
  shuffle_indices(seed_1, 1);
  EXPECT_EQ(seed_1, (std::vector<std::size_t>{0, 3, 1, 2, 4}));
  std::vector<std::size_t> one = {9};
  shuffle_indices(one, 5);
  EXPECT_EQ(one, (std::vector<std::size_t>{9}));
}

enum class Kind { Scheduled, Unscheduled, Flagged };

void start(AppState& state, Kind kind) {
  switch (kind) {
    case Kind::Scheduled:
      return start_scheduled_pass(state);
    case Kind::Unscheduled:
      return start_unscheduled_pass(state);
    case Kind::Flagged:
      return start_flagged_pass(state);
  }
}

// One row describes a start and what it must leave behind: a new pass with a queue of the given
// length, the older pass untouched, or an empty slot. The last field matters only when queue is 0.
struct StartCase {
  std::string_view what;
  Kind kind;
  std::string_view deck;
  std::uint64_t minimum;
  // Done to the deck's store before the start (suspending, flagging, breaking a table).
  std::function<void(testing::AppStateTest&)> prepare;
  bool clock_before_1970;
  std::string status;    // the status, or its beginning for store errors
  std::size_t queue;     // 0: no new pass
  bool older_pass_kept;  // on failure: the pass held before the start is still there
};

void suspend_all(testing::AppStateTest& t) {
  ReviewStore store = t.store();
  for (const char* key : {"card:1", "card:2", "card:3"}) {
    ASSERT_TRUE(set_card_suspended(store, key, true));
  }
}
void flag_card_2(testing::AppStateTest& t) {
  ReviewStore store = t.store();
  ASSERT_TRUE(set_card_flag(store, "card:2", true));
}
// Stands in for a preparation with nothing to do, because calling an empty std::function would
// throw.
void nothing(testing::AppStateTest&) {}

TEST_F(ReviewPassTest, EachStartReportsItsOutcomeAndLeavesTheSlotAsItSays) {
  const std::string queue_failed = "Could not build the review queue: ";
  // The rows show when a failed start costs the older pass. A clock before 1970 or a deck without
  // cards keeps it in all three kinds of start, and a failed purge drops it in all three. With
  // unreadable reversals or no card to offer, the scheduled start drops it while the other two
  // keep it.
  const std::vector<StartCase> cases = {
      {"scheduled", Kind::Scheduled, kThreeCards, 0, nothing, false,
       "Started a pass through 3 cards.", 3, false},
      {"unscheduled", Kind::Unscheduled, kThreeCards, 0, nothing, false,
       "Force started a pass through all 3 cards.", 3, false},
      {"flagged", Kind::Flagged, kThreeCards, 0, flag_card_2, false,
       "Started an unscheduled pass through 1 flagged card.", 1, false},
      {"scheduled, no cards", Kind::Scheduled, kNoCards, 0, nothing, false,
       "No cards are available to start a pass.", 0, true},
      {"unscheduled, no cards", Kind::Unscheduled, kNoCards, 0, nothing, false,
       "No cards are available to start a pass.", 0, true},
      {"flagged, no cards", Kind::Flagged, kNoCards, 0, nothing, false,
       "No flagged cards are available to review.", 0, true},
      {"scheduled, all suspended, no minimum", Kind::Scheduled, kThreeCards, 0, suspend_all, false,
       "No cards are currently due. Increase the minimum cards per session in Options to review "
       "extra cards.",
       0, false},
      {"scheduled, all suspended, a minimum", Kind::Scheduled, kThreeCards, 2, suspend_all, false,
       "No cards could be scheduled for this session. Minimum cards per session is 2.", 0, false},
      {"unscheduled, all suspended", Kind::Unscheduled, kThreeCards, 0, suspend_all, false,
       "No cards are available to start a pass.", 0, true},
      {"flagged, none flagged", Kind::Flagged, kThreeCards, 0, nothing, false,
       "No flagged cards are available to review.", 0, true},
      {"scheduled, clock before 1970", Kind::Scheduled, kThreeCards, 0, nothing, true,
       "Could not start the scheduled pass: " + std::string(kClockError), 0, true},
      {"unscheduled, clock before 1970", Kind::Unscheduled, kThreeCards, 0, nothing, true,
       "Could not start the scheduled pass: " + std::string(kClockError), 0, true},
      {"flagged, clock before 1970", Kind::Flagged, kThreeCards, 0, nothing, true,
       queue_failed + std::string(kClockError), 0, true},
      {"scheduled, purge fails", Kind::Scheduled, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_states RENAME TO moved_states;"); }, false,
       queue_failed, 0, false},
      {"unscheduled, purge fails", Kind::Unscheduled, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_states RENAME TO moved_states;"); }, false,
       queue_failed, 0, false},
      {"flagged, purge fails", Kind::Flagged, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_states RENAME TO moved_states;"); }, false,
       queue_failed, 0, false},
      {"scheduled, reversals unreadable", Kind::Scheduled, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_reversals RENAME TO moved_reversals;"); }, false,
       queue_failed, 0, false},
      {"unscheduled, reversals unreadable", Kind::Unscheduled, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_reversals RENAME TO moved_reversals;"); }, false,
       queue_failed, 0, true},
      {"flagged, reversals unreadable", Kind::Flagged, kThreeCards, 0,
       [](auto& t) { t.sql("ALTER TABLE card_reversals RENAME TO moved_reversals;"); }, false,
       queue_failed, 0, true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh database for each row, so that suspensions, flags and renamed tables from the row
    // before do not carry over.
    std::filesystem::remove(database());
    AppState state = open_deck(c.deck, c.minimum);
    // An older pass in the slot, to see what a failed start does with it.
    hold_pass(state, {0}, 1);
    // Kept only to compare identities; it must not be dereferenced, because the start may have
    // destroyed the pass.
    const ReviewPass* older = state.session.get();
    // A successful start clears this count, and a failed one must leave the 4 in place.
    state.last_due_count = 4;
    // This comes after the deck was opened and the older pass was set, so the start meets the
    // change in a database already in use.
    c.prepare(*this);
    {
      // The override is made only for the rows that need it, and it ends with the block, before
      // the results are checked.
      std::optional<platform::ScopedClockOverride> early;
      if (c.clock_before_1970) {
        early.emplace(ClockReading{-5, 0});
      }
      start(state, c.kind);
    }
    // Store errors end in the database's own text, so only as many characters as the row gives are
    // compared.
    EXPECT_EQ(state.status_message.substr(0, c.status.size()), c.status);
    if (c.queue > 0) {
      ASSERT_TRUE(state.session);
      EXPECT_NE(state.session.get(), older);
      EXPECT_EQ(state.session->queue.size(), c.queue);
      EXPECT_EQ(state.session->was_scheduled, c.kind == Kind::Scheduled);
      EXPECT_EQ(state.session->started_at, kNow);
      EXPECT_FALSE(state.last_due_count);
    } else {
      // The null check keeps two empty pointers from passing as an older pass that was kept.
      EXPECT_EQ(state.session.get() == older && older != nullptr, c.older_pass_kept);
      if (!c.older_pass_kept) {
        EXPECT_FALSE(state.session);
      }
      EXPECT_EQ(state.last_due_count, std::optional<std::uint64_t>(4));
    }
  }
}

// Each group holds a single card, so the expected order depends on the order of the groups alone.
// Card 2 is learning and due, card 1 is in review and due, card 3 has no schedule and is new, and
// card 4 is not due for five days.
TEST_F(ReviewPassTest, ScheduledQueueTakesLearningThenReviewThenNewThenTopUp) {
  write_deck(
      "deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\nq3\n---\na3\n=3=\nq4\n---\na4\n"
      "=4=\n");
  {
    ReviewStore store = this->store();
    // Writes a schedule that differs only in its state and due time; the other values just
    // describe a card answered once, a day before it falls due.
    const auto plant = [&](std::string key, MemoryState memory, std::int64_t due) {
      CardSchedule schedule = blank_card_schedule(std::move(key));
      schedule.memory_state = memory;
      schedule.due_at_unix_seconds = due;
      schedule.stability_days = 2.0;
      schedule.difficulty = 5.0;
      schedule.repetitions = 1;
      schedule.last_reviewed_at_unix_seconds = due - kDay;
      schedule.last_recall_feedback = RecallFeedback::Good;
      ASSERT_TRUE(upsert_card_schedule(store, schedule));
    };
    plant("card:1", MemoryState::Review, kNow - 100);
    plant("card:2", MemoryState::Learning, kNow - 100);
    plant("card:4", MemoryState::Review, kNow + 5 * kDay);
  }
  // Three cards are due or new, so a minimum of 4 brings in card 4 as the last entry, index 3.
  AppState state = opened(settings_with(4, ReviewDbBackupPolicy::Off));
  start_scheduled_pass(state);
  ASSERT_TRUE(state.session) << state.status_message;
  EXPECT_EQ(state.session->queue, (std::vector<std::size_t>{1, 0, 2, 3}));
  EXPECT_EQ(state.status_message, "Started a pass through 4 cards.");
  // Without the minimum the card that is not due stays out.
  state.settings.minimum_cards_per_session = 0;
  // The second start replaces the pass that is still in the slot; no end is needed in between.
  start_scheduled_pass(state);
  ASSERT_TRUE(state.session);
  EXPECT_EQ(state.session->queue, (std::vector<std::size_t>{1, 0, 2}));
}

TEST_F(ReviewPassTest, OneClockReadingGivesTheStartTimeAndTheOrder) {
  std::string text = "deck_version=2\n:::\n";
  for (int id = 1; id <= 12; ++id) {
    text += "q" + std::to_string(id) + "\n---\na" + std::to_string(id) +
            "\n=" + std::to_string(id) + "=\n";
  }
  AppState state = open_deck(text);
  // The nanoseconds are not zero, so an order seeded from whole seconds alone would not fit the
  // expected one.
  const platform::ScopedClockOverride clock(ClockReading{kNow + 7, 123'456'789});
  std::vector<std::size_t> expected(12);
  std::iota(expected.begin(), expected.end(), 0);
  // The seed is the whole reading in nanoseconds: the seconds times 1,000,000,000 plus the rest.
  // The cast comes first so that the product is computed without a sign. The same reading must
  // also appear as the start time.
  shuffle_indices(expected, static_cast<std::uint64_t>(kNow + 7) * 1'000'000'000 + 123'456'789);
  start_unscheduled_pass(state);
  ASSERT_TRUE(state.session);
  EXPECT_EQ(state.session->queue, expected);
  EXPECT_EQ(state.session->started_at, kNow + 7);
}

TEST_F(ReviewPassTest, AStudyCycleRecordsEachAnswerRequeuesAgainOnceAndStoresThePass) {
  AppState state = open_deck("deck_version=2\n:::\nq1\n---\na1\n=1=\nq2\n---\na2\n=2=\n");
  hold_pass(state, {0, 1}, 2);

  // An empty result means only that the pass did not end, and it looks the same for a refused
  // grade and a recorded one. The status and the event rows tell the two apart.
  EXPECT_FALSE(record_current_feedback(state, RecallFeedback::Good));
  EXPECT_EQ(state.status_message, "Prompt guess required before feedback.");
  EXPECT_EQ(events(), Rows{});

  show_response_after_guess(state, PromptGuess::ProbablyKnow);
  EXPECT_EQ(state.status_message, "Response shown.");
  // The phase after a guess equals the number stored for that guess, here 3 for ProbablyKnow. A
  // recorded grade sets it back to the prompt phase for the next card.
  EXPECT_EQ(state.session->phase, 3);
  EXPECT_FALSE(record_current_feedback(state, RecallFeedback::Good));
  EXPECT_EQ(state.status_message, "Recorded review 1 for card 1 of 2.");
  EXPECT_EQ(state.session->phase, kPromptShownPhase);

  // Again on the last card of the queue: it comes back once, and the queue grows.
  EXPECT_FALSE(answer(state, RecallFeedback::Again, PromptGuess::DontKnow));
  // The total in the text is already 3, because the card was put back in the queue before the
  // message was made.
  EXPECT_EQ(state.status_message, "Recorded review 2 for card 2 of 3.");
  // This is the repeated entry of card 2 at position 3, not the one just answered.
  EXPECT_EQ(current_key(state), "card:2");

  // A second Again on the same card does not bring it back once more; otherwise the pass could go
  // on without end. Both still count in again_count.
  const auto summary = answer(state, RecallFeedback::Again, PromptGuess::NoGuess);
  ASSERT_TRUE(summary);
  EXPECT_EQ(state.status_message, "Recorded review 3 and completed all 3 cards.");
  EXPECT_TRUE(state.session) << "a completed pass stays until the window drops it";
  EXPECT_EQ(summary->reviewed_cards, 3u);
  EXPECT_EQ(summary->again_count, 2u);
  EXPECT_EQ(events(), (Rows{"card:1|3|3", "card:2|1|1", "card:2|0|1"}));
  // Events grow by one row per answer, while a card has one schedule row that holds its latest
  // grade.
  EXPECT_EQ(rows("SELECT datum_key, last_recall_feedback FROM card_schedules ORDER BY datum_key"),
            (Rows{"card:1|3", "card:2|1"}));
  // Not scheduled, not ended early, 2 questions at the start, 3 in the end, 2 different cards, 0
  // seconds.
  EXPECT_EQ(passes(), (Rows{"0|0|2|3|2|0"}));
  // The third answer has its own event and position and is marked as a repeat.
  EXPECT_EQ(pass_items(), (Rows{"1|1|0", "2|2|0", "3|3|1"}));
}

TEST_F(ReviewPassTest, AFailedAnswerChangesNothing) {
  AppState state = open_deck(kThreeCards);
  hold_pass(state, {0, 1}, 3);
  // The trigger aborts the insert of the event with a text of its own, which the test then looks
  // for in the status.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON review_events BEGIN SELECT RAISE(ABORT, 'no "
      "answers today'); END;");
  show_response_after_guess(state, PromptGuess::CertainlyKnow);
  EXPECT_FALSE(record_current_feedback(state, RecallFeedback::Easy));
  EXPECT_TRUE(state.status_message.starts_with("Could not record the answer in review database " +
                                               review_db_text() + ": "))
      << state.status_message;
  EXPECT_NE(state.status_message.find("no answers today"), std::string::npos);
  EXPECT_TRUE(state.status_message.ends_with(
      "\n\nThe answer was not recorded and the current card remains in the review pass."));
  // The card, the guess and the queue stay as they were, so the user can give the same grade
  // again.
  EXPECT_EQ(state.session->cursor, 0u);
  EXPECT_EQ(state.session->phase, 4);
  EXPECT_TRUE(state.session->items.empty());
  // The schedule must not move on without its event, so neither of the two is written.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM card_schedules"), Rows{"0"});
}

TEST_F(ReviewPassTest, APassThatCannotBeStoredIsAWarningAfterTheAnswer) {
  AppState state = open_deck(kThreeCards);
  hold_pass(state, {2}, 3);
  // Here the answer itself can be stored and only the summary row of the finished pass is refused.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON review_passes BEGIN SELECT RAISE(ABORT, 'no "
      "passes today'); END;");
  // The summary is still returned, because the pass is complete for the user even though its
  // record is missing.
  ASSERT_TRUE(answer(state, RecallFeedback::Good));
  EXPECT_TRUE(state.status_message.starts_with(
      "Recorded review 1 and completed all 1 cards. Warning: could not record the review pass "
      "summary in " +
      review_db_text() + ": "))
      << state.status_message;
  EXPECT_EQ(events(), Rows{"card:3|3|3"});
  EXPECT_EQ(passes(), Rows{});
}

TEST_F(ReviewPassTest, DeferralsRefuseContinueOrEndThePass) {
  AppState state = open_deck(kThreeCards);
  // Gives a readable text for the other outcomes too, so a failed comparison says what went wrong.
  const auto refused_text = [](const DeferOutcome& outcome) {
    const auto* refused = std::get_if<defer_outcome::Refused>(&outcome);
    return refused ? refused->text : "not refused";
  };
  // No pass is held yet, and the refusal has the same text as for a card whose response is on
  // view.
  EXPECT_EQ(refused_text(defer_current_review_card(state)),
            "Prompt guess required before feedback.");

  hold_pass(state, {0, 1, 2}, 3);
  show_response_after_guess(state, PromptGuess::DontKnow);
  // Once the response is shown, the card waits for its grade and cannot be deferred. The Hard that
  // follows moves the pass to the prompt of card 2, where a deferral is allowed.
  EXPECT_EQ(refused_text(defer_current_review_card(state)),
            "Prompt guess required before feedback.");
  ASSERT_FALSE(record_current_feedback(state, RecallFeedback::Hard));

  // The deferral is written to card_states first, and the card leaves the queue only if that
  // works.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON card_states BEGIN SELECT RAISE(ABORT, 'no "
      "deferrals'); END;");
  EXPECT_NE(refused_text(defer_current_review_card(state)).find("no deferrals"), std::string::npos);
  EXPECT_EQ(state.session->queue.size(), 3u);
  sql("DROP TRIGGER refuse;");

  EXPECT_TRUE(std::holds_alternative<defer_outcome::Continues>(defer_current_review_card(state)));
  EXPECT_EQ(state.status_message, "Card deferred until tomorrow.");
  // Index 1 is taken out and the cursor stays, so the pass now stands on index 2, card 3.
  EXPECT_EQ(state.session->queue, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(rows("SELECT datum_key, state_type, ended_at_unix_seconds FROM card_states"),
            Rows{"card:2|deferred|" + std::to_string(kNow + kDay)});

  // The last card goes: the pass had an answer, so it is stored.
  const DeferOutcome last = defer_current_review_card(state);
  ASSERT_TRUE(std::holds_alternative<defer_outcome::Completed>(last));
  // The summary counts the single Hard answer; the two deferred cards are not reviews.
  EXPECT_EQ(std::get<defer_outcome::Completed>(last).summary.reviewed_cards, 1u);
  // A deferral that ends the pass empties the slot itself, unlike a last answer, which leaves the
  // finished pass there.
  EXPECT_FALSE(state.session);
  EXPECT_EQ(state.status_message, "Card deferred until tomorrow.");
  // Deferred cards come off both question counts: the pass began with 3 cards, lost 2 and is
  // stored as 1 of 1, not as ended early.
  EXPECT_EQ(passes(), (Rows{"0|0|1|1|1|0"}));
  EXPECT_EQ(pass_items(), Rows{"1|1|0"});

  // A pass of one card, deferred before any answer: nothing to store.
  hold_pass(state, {0}, 3);
  EXPECT_TRUE(
      std::holds_alternative<defer_outcome::EndedWithoutAnswers>(defer_current_review_card(state)));
  EXPECT_FALSE(state.session);
  // Still the one row from the pass before, so ending without answers added nothing.
  EXPECT_EQ(passes().size(), 1u);
}

TEST_F(ReviewPassTest, EndingEarlyStoresThePassEvenWithoutAnswers) {
  AppState state = open_deck(kThreeCards);
  EXPECT_FALSE(end_pass_early(state));
  EXPECT_EQ(state.status_message, "No cards are available for review.");

  start_unscheduled_pass(state);
  const auto summary = end_pass_early(state);
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->ended_early);
  EXPECT_FALSE(state.session);
  EXPECT_EQ(state.status_message, "Ended the pass early after reviewing 0 of 3 cards.");
  // Ended early with 3 questions planned and none answered. The row is written even so, whereas a
  // pass emptied by deferrals before any answer leaves none.
  EXPECT_EQ(passes(), Rows{"0|1|3|3|0|0"});
  EXPECT_EQ(pass_items(), Rows{});
}

// The queue holds indices into a list of study items that depends on the reversals in the
// database. If that list changes under a running pass, an index may point to a different card, and
// the grade or deferral must then be refused.
TEST_F(ReviewPassTest, AGradeOrDeferralNeverLandsOnAnotherCard) {
  write_deck(kThreeCards);
  {
    ReviewStore store = this->store();
    ASSERT_TRUE(set_manual_reversal(store, "card:1", true));
  }
  AppState state = opened(settings_with(0, ReviewDbBackupPolicy::Off));
  // Items: card 1, its reverse, card 2, card 3; the pass stands on card 2.
  hold_pass(state, {2, 3}, 4);
  ASSERT_EQ(current_key(state), "card:2");
  // Another program renames the table: without the reversals index 2 would name card 3.
  sql("ALTER TABLE card_reversals RENAME TO moved_reversals;");

  // Each refused deferral leaves the pass as it was, so the second call meets the same state and
  // its text can be checked.
  EXPECT_TRUE(std::holds_alternative<defer_outcome::Refused>(defer_current_review_card(state)));
  EXPECT_EQ(std::get<defer_outcome::Refused>(defer_current_review_card(state)).text,
            "No datum is available to record.");
  show_response_after_guess(state, PromptGuess::ProbablyKnow);
  EXPECT_FALSE(record_current_feedback(state, RecallFeedback::Good));
  EXPECT_EQ(state.status_message, "No datum is available to record.");
  EXPECT_EQ(events(), Rows{});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM card_states"), Rows{"0"});
  // Neither the position nor the queue has moved, so the pass can go on once the list is whole
  // again.
  EXPECT_EQ(state.session->cursor, 0u);
  EXPECT_EQ(state.session->queue.size(), 2u);

  sql("ALTER TABLE moved_reversals RENAME TO card_reversals;");
  // The guess given while the table was away is still held, so the grade is accepted at once and
  // lands on card 2.
  EXPECT_FALSE(record_current_feedback(state, RecallFeedback::Good));
  EXPECT_EQ(events(), Rows{"card:2|3|3"});
}

class BackupTest : public ReviewPassTest {
 protected:
  std::vector<std::string> backup_files() const {
    std::vector<std::string> names;
    // There is no folder before the first backup, and some tests put a regular file in its place.
    // Iterating over either would throw, so both count as no backups.
    if (!std::filesystem::is_directory(backups())) {
      return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(backups())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order, and the tests pick the copy and the index by
    // position.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BackupTest, APassStartCopiesTheDatabaseByPolicyAndWarnsWhenItCannot) {
  AppState off = open_deck(kThreeCards, 0, ReviewDbBackupPolicy::Off);
  start_unscheduled_pass(off);
  EXPECT_EQ(off.status_message, "Force started a pass through all 3 cards.");
  EXPECT_EQ(backup_files(), std::vector<std::string>{});

  AppState on = open_deck(kThreeCards, 0, ReviewDbBackupPolicy::OnSessionStart);
  start_unscheduled_pass(on);
  EXPECT_EQ(on.status_message, "Force started a pass through all 3 cards.");
  const std::vector<std::string> made = backup_files();
  // One start makes two files, the copy of the database and the text index beside it.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], "review-db-index.txt");
  EXPECT_TRUE(made[0].starts_with("review-db-") && made[0].ends_with("-deck.reviews.sqlite3"));
  // Running a query on the copy shows that it is a working database with its tables, not just a
  // file of the right name.
  EXPECT_EQ(testing::query_rows(backups() / made[0], "SELECT COUNT(*) FROM card_schedules"),
            Rows{"0"});

  std::filesystem::remove_all(backups());
  // A regular file under the folder's name makes the next backup fail.
  testing::write_file(backups(), "a file where the folder should be");
  start_scheduled_pass(on);
  // A failed backup does not hold up the review: the pass starts, and the warning is added after
  // the usual status text.
  ASSERT_TRUE(on.session);
  EXPECT_TRUE(on.status_message.starts_with(
      "Started a pass through 3 cards. Warning: could not back up review database " +
      review_db_text() + " to " + backups().string() + ": "))
      << on.status_message;
  EXPECT_TRUE(on.status_message.ends_with(
      "\n\nReview can continue, but the retained database backup was not refreshed."));
}

TEST_F(BackupTest, ABackupBeforeAChangeStopsTheChangeWhenItFails) {
  AppState off = open_deck(kThreeCards, 0, ReviewDbBackupPolicy::Off);
  // With the policy off this succeeds without writing a copy, so a caller may go ahead with its
  // change.
  EXPECT_TRUE(backup_review_db_after_change(off));
  EXPECT_EQ(backup_files(), std::vector<std::string>{});

  AppState on = open_deck(kThreeCards, 0, ReviewDbBackupPolicy::OnSessionStart);
  EXPECT_TRUE(backup_review_db_after_change(on));
  EXPECT_EQ(backup_files().size(), 2u);

  std::filesystem::remove_all(backups());
  testing::write_file(backups(), "a file where the folder should be");
  const auto failed = backup_review_db_after_change(on);
  // Here a failed backup is an error and not a warning. The text says that nothing was changed, so
  // a caller must ask for the backup before its change and give up on this result.
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Could not back up review database " + review_db_text() +
                                         " to " + backups().string() + ": "))
      << failed.error();
  EXPECT_TRUE(failed.error().ends_with(
      "\n\nThe database-changing operation was stopped before making changes."));
}

}  // namespace
}  // namespace velmor
