/*
 * Runs the review records functions against a real SQLite file in a temporary directory and checks
 * both what they return and what the file holds afterwards. Writes mostly go through the fixture's
 * open store, while raw SQL by path sets up damaged or hand-made rows and reads back what was
 * committed. Expected schedules come from calling fsrs_next_schedule directly, so the tests check
 * how a stored schedule is chained and not the formula itself. The reads that take many keys are
 * compared with the reads that take one key, which serve as the reference. Failures are compared
 * by their full display text, so changing a message or a table constraint means changing the
 * expected strings here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/fsrs.hpp"
#include "engine/stored_rows.hpp"
#include "platform/clock.hpp"
#include "store/records.hpp"
#include "store/store.hpp"
#include "store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::query_rows;
using testing::run_sql;
using testing::TempDir;
using Rows = std::vector<std::string>;

constexpr std::int64_t kDay = 86400;

// Gives each test its own new file and one open store on it. gtest builds a fresh fixture object
// for each test, so ids start at 1 again and planted rows don't reach the next test.
class RecordsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, which is why store() can dereference the
  // optional without a check.
  void SetUp() override {
    auto opened = open_review_store(path_);
    ASSERT_TRUE(opened.has_value()) << display_text(opened.error());
    store_.emplace(std::move(*opened));
  }

  ReviewStore& store() { return *store_; }
  // Goes by path and not through the store's connection, so it shows committed data. A row comes
  // back as one string with its columns joined by '|', such as "2|card:2".
  Rows rows(std::string_view sql) const { return query_rows(path_, sql); }
  // Writes behind the store's back, with the table checks off, as a damaged file would hold.
  void plant(std::string_view sql) const {
    run_sql(path_, "PRAGMA ignore_check_constraints = ON;" + std::string(sql));
  }

  // The order of these members matters: path_ is built from dir_, and destruction runs in reverse,
  // so the store is gone before its directory object is.
  const TempDir dir_;
  const std::filesystem::path path_ = dir_ / "deck.reviews.sqlite3";
  std::optional<ReviewStore> store_;
};

// Turns success into the word "succeeded", so one string comparison covers both outcomes and a
// failed check prints the actual error.
std::string error_text(const auto& result) {
  return result ? "succeeded" : display_text(result.error());
}

TEST_F(RecordsTest, EachReviewAddsAnEventAndStepsTheStoredSchedule) {
  const auto first =
      record_review(store(), "card:1", RecallFeedback::Good, PromptGuess::ProbablyKnow, 1000);
  ASSERT_TRUE(first.has_value()) << error_text(first);
  EXPECT_EQ(*first,
            (ReviewEvent{1, "card:1", 1000, PromptGuess::ProbablyKnow, RecallFeedback::Good}));
  // A key with no stored row must step from the blank schedule; the second review below must step
  // from this result instead.
  const CardSchedule after_first =
      fsrs_next_schedule(blank_card_schedule("card:1"), RecallFeedback::Good, 1000);
  EXPECT_EQ(schedule_for_key(store(), "card:1").value(), after_first);

  // Three days after the first review, so the second step has elapsed time to work with.
  const std::int64_t later = 1000 + 3 * kDay;
  const auto second =
      record_review(store(), "card:1", RecallFeedback::Again, PromptGuess::NoGuess, later);
  ASSERT_TRUE(second.has_value()) << error_text(second);
  EXPECT_EQ(second->id, 2);
  const CardSchedule after_second = fsrs_next_schedule(after_first, RecallFeedback::Again, later);
  // If both steps gave the same schedule, the next check would pass even when the second review
  // had not been stored.
  ASSERT_NE(after_second, after_first);
  EXPECT_EQ(schedule_for_key(store(), "card:1").value(), after_second);
  // The second review replaces the key's schedule row, while the events below keep both reviews.
  EXPECT_EQ(rows("SELECT count(*) FROM card_schedules"), Rows{"1"});
  EXPECT_EQ(review_events_for_key(store(), "card:1").value(),
            (std::vector<ReviewEvent>{*first, *second}));
}

TEST_F(RecordsTest, AnUnreadableStoredScheduleRecordsNothing) {
  // The state is spelled with a capital, where readable rows in these tests use 'review'.
  // Recording needs the old schedule to step from, so it has to fail on this row and must not fall
  // back to a blank one.
  plant("INSERT INTO card_schedules VALUES ('card:1', 'Review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 3)");
  const auto recorded =
      record_review(store(), "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000);
  EXPECT_EQ(error_text(recorded), "invalid stored memory state: Review");
  EXPECT_EQ(rows("SELECT count(*) FROM review_events"), Rows{"0"});
  // An early return that skipped the rollback would leave the connection inside a transaction, and
  // later writes would join it instead of committing by themselves.
  EXPECT_FALSE(store().connection().in_transaction());
}

TEST_F(RecordsTest, AFailedScheduleWriteTakesTheEventBackToo) {
  ASSERT_TRUE(record_review(store(), "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000));
  // Taken before the triggers exist, as the state both refused recordings must leave untouched.
  const Rows schedules = rows("SELECT * FROM card_schedules");
  // RAISE(ABORT) undoes the failing statement but keeps the transaction open with its earlier
  // changes. An event already inserted in it therefore disappears only if record_review rolls
  // back.
  run_sql(path_,
          "CREATE TRIGGER no_new BEFORE INSERT ON card_schedules BEGIN SELECT RAISE(ABORT, "
          "'schedule writes are closed'); END;"
          "CREATE TRIGGER no_change BEFORE UPDATE ON card_schedules BEGIN SELECT RAISE(ABORT, "
          "'schedule writes are closed'); END;");
  // A key without a schedule takes the insert; a key with one the update of the upsert.
  for (const std::string_view key : {"card:2", "card:1"}) {
    const auto recorded =
        record_review(store(), key, RecallFeedback::Easy, PromptGuess::CertainlyKnow, 5000);
    EXPECT_EQ(error_text(recorded), "review database error: schedule writes are closed") << key;
    EXPECT_EQ(rows("SELECT id FROM review_events"), Rows{"1"}) << key;
    EXPECT_EQ(rows("SELECT * FROM card_schedules"), schedules) << key;
  }
  // The connection was left clean: a later write commits by itself.
  run_sql(path_, "DROP TRIGGER no_new; DROP TRIGGER no_change");
  ASSERT_TRUE(record_review(store(), "card:2", RecallFeedback::Easy, PromptGuess::NoGuess, 6000));
  // The new event gets id 2, so the two refused recordings used up no ids.
  EXPECT_EQ(rows("SELECT id, datum_key FROM review_events"), (Rows{"1|card:1", "2|card:2"}));
}

// Each clock override lives in its own block, so the first has ended before the second begins.
TEST_F(RecordsTest, RecordingNowUsesTheWholeSecondOfTheClock) {
  {
    // The time is 0.9 s past the second; the fraction must be dropped, since rounding would store
    // 1700000001.
    const platform::ScopedClockOverride clock({1'700'000'000, 900'000'000});
    const auto recorded =
        record_review_now(store(), "card:1", RecallFeedback::Hard, PromptGuess::DontKnow);
    ASSERT_TRUE(recorded.has_value()) << error_text(recorded);
    EXPECT_EQ(recorded->reviewed_at_unix_seconds, 1'700'000'000);
  }
  {
    // Nanoseconds count forward from the negative second: -2 s + 0.5 s is 1.5 s before the epoch,
    // which the error below reports as 1 s and 500'000'000 ns.
    const platform::ScopedClockOverride clock({-2, 500'000'000});  // 1969-12-31 23:59:58.5
    const auto recorded =
        record_review_now(store(), "card:1", RecallFeedback::Hard, PromptGuess::DontKnow);
    EXPECT_EQ(error_text(recorded),
              "review time is before the Unix epoch: second time provided was later than self");
    // The display text does not show the span, so the typed error is checked too. The ASSERT on
    // the pointer keeps the lines after it from dereferencing null.
    const auto* early = std::get_if<store_error::TimeBeforeEpoch>(&recorded.error());
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->span.seconds, 1u);
    EXPECT_EQ(early->span.nanoseconds, 500'000'000u);
  }
  // One row in each table: the refused early review left neither an event nor a changed schedule.
  EXPECT_EQ(rows("SELECT reviewed_at_unix_seconds FROM review_events"), Rows{"1700000000"});
  EXPECT_EQ(rows("SELECT last_reviewed_at_unix_seconds FROM card_schedules"), Rows{"1700000000"});
}

TEST_F(RecordsTest, ReadsRefuseStoredValuesOutsideTheirRange) {
  // Some rows hold two bad values to pin which is reported first: guess 9 wins over feedback 0,
  // and state 'later' wins over feedback 9. Others separate two range checks: guess 7 fits 8 bits
  // and fails as a rating, while 300 already fails as an 8-bit integer.
  const struct {
    std::string_view plant;
    std::string_view text;
  } cases[] = {
      {"INSERT INTO review_events VALUES (1, 'k', 1, 7, 3)",
       "invalid stored prompt guess: rating value must be between 0 and 4, got 7"},
      {"INSERT INTO review_events VALUES (1, 'k', 1, 2, 0)",
       "invalid stored recall feedback: rating value must be between 1 and 4, got 0"},
      {"INSERT INTO review_events VALUES (1, 'k', 1, 9, 0)",
       "invalid stored prompt guess: rating value must be between 0 and 4, got 9"},
      {"INSERT INTO review_events VALUES (1, 'k', 1, 300, 1)",
       "review database error: column 3 (prompt_guess) value 300 is out of range for an "
       "unsigned 8-bit integer"},
      {"INSERT INTO review_events VALUES (1, 'k', 'noon', 1, 1)",
       "review database error: column 2 (reviewed_at_unix_seconds) holds a TEXT value where a "
       "signed 64-bit integer was expected"},
      {"INSERT INTO card_schedules VALUES ('k', 'review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 9)",
       "invalid stored recall feedback: rating value must be between 1 and 4, got 9"},
      {"INSERT INTO card_schedules VALUES ('k', 'later', 0, 1, 1, 0, 0, 0, 1, 0, 10, 9)",
       "invalid stored memory state: later"},
      {"INSERT INTO card_schedules VALUES ('k', 'review', 0, 1, 1, 0, 0, 0, -1, 0, 10, 3)",
       "review database error: column 8 (repetitions) value -1 is out of range for an unsigned "
       "32-bit integer"},
      {"INSERT INTO card_schedules VALUES ('k', 'review', 0, 'x', 1, 0, 0, 0, 1, 0, 10, 3)",
       "review database error: column 3 (stability_days) holds a TEXT value where a real was "
       "expected"},
      {"INSERT INTO card_schedules VALUES ('k', 'review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 256)",
       "review database error: column 11 (last_recall_feedback) value 256 is out of range for "
       "an unsigned 8-bit integer"},
  };
  for (const auto& c : cases) {
    plant(c.plant);
    const std::string events = error_text(review_events_for_key(store(), "k"));
    const std::string schedule = error_text(schedule_for_key(store(), "k"));
    // Both reads run for each row, but the one compared is chosen by the table named in the
    // planted SQL. A case that mentions review_events anywhere is judged by the event read.
    EXPECT_EQ(c.plant.find("review_events") != std::string_view::npos ? events : schedule, c.text)
        << c.plant;
    // The cases reuse id 1 and key 'k', so a row left behind would make the next insert collide.
    run_sql(path_, "DELETE FROM review_events; DELETE FROM card_schedules");
  }
}

TEST_F(RecordsTest, SchedulesOfManyKeysMatchTheOneByOneReads) {
  // "A" is reviewed twice, so its schedule is the result of two steps and differs in history from
  // those of "B" and "C".
  for (const std::string_view key : {"A", "B", "C", "A"}) {
    ASSERT_TRUE(record_review(store(), key, RecallFeedback::Good, PromptGuess::NoGuess, 700));
  }
  // A damaged row of a key nobody asks for is not read.
  plant("INSERT INTO card_schedules VALUES ('Z', 'Review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 3)");
  const auto schedules = schedules_for_keys(store(), {"A", "C", "D"});
  ASSERT_TRUE(schedules.has_value()) << error_text(schedules);
  // "D" has no schedule and is left out of the map, with no blank entry in its place.
  EXPECT_EQ(*schedules, (CardScheduleMap{{"A", *schedule_for_key(store(), "A").value()},
                                         {"C", *schedule_for_key(store(), "C").value()}}));
  // Asking for no keys succeeds with an empty map even though the damaged 'Z' row is in the table.
  EXPECT_TRUE(schedules_for_keys(store(), {}).value().empty());
  EXPECT_EQ(error_text(schedules_for_keys(store(), {"B", "Z"})),
            "invalid stored memory state: Review");
}

// Enough rows that the table is read in several runs: every asked key is kept, and the first
// asked row (in table order) that cannot be read is the failure, whichever run it falls in.
TEST_F(RecordsTest, SchedulesOfAManyRowTableKeepEveryAskedKeyAndTheFirstFailure) {
  // Makes keys card:0 to card:299. The last column, 1 + i % 4, stays within the valid feedback
  // values 1 to 4, so each row is readable.
  run_sql(path_,
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
          "INSERT INTO card_schedules SELECT 'card:' || i, 'review', 1000 + i, 2.5, 5.0, 1, 3, "
          "259200, 2, i % 3, 500, 1 + i % 4 FROM n");
  // Even numbers give 150 keys with a row, and card:missing makes 151 asked. The map must
  // therefore have 150 entries, with alternate rows of the table passed over.
  DatumKeySet asked;
  for (int i = 0; i < 300; i += 2)
    asked.insert("card:" + std::to_string(i));
  asked.insert("card:missing");
  const auto schedules = schedules_for_keys(store(), asked);
  ASSERT_TRUE(schedules.has_value()) << error_text(schedules);
  ASSERT_EQ(schedules->size(), 150u);
  for (const auto& [key, schedule] : *schedules) {
    EXPECT_TRUE(asked.contains(key));
    EXPECT_EQ(schedule, *schedule_for_key(store(), key).value());
  }

  // Each case is added on top of the 300 good rows and cleared before the next. In the second, 100
  // filler rows separate the two bad ones, so that they fall into different runs.
  const struct {
    std::string_view plant;
    std::string text;
  } cases[] = {
      // A bad row of a key nobody asks for, far into the table, is passed over.
      {"INSERT INTO card_schedules VALUES ('odd', 'Review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 3)",
       "succeeded"},
      // Two bad asked rows in different runs: the earlier one is reported.
      {"INSERT INTO card_schedules VALUES ('card:bad1', 'Learning', 0, 1, 1, 0, 0, 0, 1, 0, 10, "
       "3); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
       "INSERT INTO card_schedules SELECT 'pad:' || i, 'new', 0, 0, 0, 0, 0, 0, 0, 0, NULL, "
       "NULL FROM n; INSERT INTO card_schedules VALUES "
       "('card:bad2', 'review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 9)",
       "invalid stored memory state: Learning"},
      // A key that is not text fails however late it comes, after the asked rows before it.
      {"INSERT INTO card_schedules VALUES (X'00', 'review', 0, 1, 1, 0, 0, 0, 1, 0, 10, 3)",
       "review database error: column 0 (datum_key) holds a BLOB value where text was expected"},
  };
  for (const auto& c : cases) {
    plant(c.plant);
    DatumKeySet with_bad = asked;
    // Both bad keys are asked in each case, including those where they have no row; there they
    // count as missing and cause no error.
    with_bad.insert({"card:bad1", "card:bad2"});
    EXPECT_EQ(error_text(schedules_for_keys(store(), with_bad)), c.text) << c.plant;
    // Restores the 300 good rows: the first condition removes 'odd' and the 'pad:' rows, the
    // second the bad asked keys, and the typeof test the BLOB key.
    run_sql(path_,
            "DELETE FROM card_schedules WHERE datum_key NOT LIKE 'card:%' OR "
            "datum_key LIKE 'card:bad%' OR typeof(datum_key) != 'text'");
  }
}

TEST_F(RecordsTest, SchedulesAndEventsOfKeysWithoutHistory) {
  // The result holds an optional inside an expected: a key without a schedule is a success with
  // nullopt, not an error.
  EXPECT_EQ(schedule_for_key(store(), "card:404").value(), std::nullopt);
  EXPECT_TRUE(review_events_for_key(store(), "card:404").value().empty());
}

TEST_F(RecordsTest, EventsComeByTimeThenId) {
  run_sql(path_,
          "INSERT INTO review_events VALUES (5, 'k', 300, 1, 1), (6, 'k', 100, 2, 2), "
          "(7, 'k', 300, 3, 3), (8, 'other', 50, 4, 4), (9, 'k', 100, 0, 4)");
  const auto events = review_events_for_key(store(), "k");
  ASSERT_TRUE(events.has_value());
  std::vector<std::int64_t> ids;
  for (const ReviewEvent& event : *events) {
    ids.push_back(event.id);
  }
  // Events 6 and 9 share time 100, and 5 and 7 share time 300, so ids decide within each pair.
  // Event 8 is the earliest but belongs to another key.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{6, 9, 5, 7}));
}

TEST_F(RecordsTest, EventsOfManyKeysMatchTheOneByOneReads) {
  // Ids out of time order, a key nobody asks for with a damaged row, and a key stored as a BLOB
  // whose bytes spell an asked key: none of them may change the asked lists.
  run_sql(path_,
          "INSERT INTO review_events VALUES (5, 'k', 300, 1, 1), (6, 'k', 100, 2, 2), "
          "(7, 'j', 300, 3, 3), (8, 'other', 50, 4, 4), (9, 'k', 100, 0, 4), "
          "(10, X'6B', 1, 1, 1)");
  plant("INSERT INTO review_events VALUES (11, 'odd', 1, 9, 1)");
  const DatumKeySet asked{"k", "j", "none"};
  const auto history = review_events_for_keys(store(), asked);
  ASSERT_TRUE(history.has_value()) << error_text(history);
  // "none" has no events but still gets an entry with an empty list. This differs from
  // schedules_for_keys, which leaves such keys out.
  ASSERT_EQ(history->size(), asked.size());
  for (const DatumKey& key : asked) {
    EXPECT_EQ(history->at(key), review_events_for_key(store(), key).value()) << key;
  }
  // Events 5, 6 and 9. Event 10 would make four if its BLOB key were taken for the text 'k'.
  EXPECT_EQ(history->at("k").size(), 3u);
  EXPECT_TRUE(review_events_for_keys(store(), {}).value().empty());
  EXPECT_EQ(error_text(review_events_for_keys(store(), {"k", "odd"})),
            error_text(review_events_for_key(store(), "odd")));
  // Without this, the comparison above would also hold if both reads wrongly succeeded.
  EXPECT_NE(error_text(review_events_for_key(store(), "odd")), "succeeded");
}

// The ratings side by side, against the one-by-one reads: each key's run, and whether any event
// lies outside the keys.
TEST_F(RecordsTest, RatingsOfManyKeysMatchTheOneByOneReads) {
  run_sql(path_,
          "INSERT INTO review_events VALUES (5, 'k', 300, 1, 1), (6, 'k', 100, 2, 2), "
          "(7, 'j', 300, 3, 3), (9, 'k', 100, 0, 4)");
  // Builds the expected run from the one-key read, keeping its order, so the order of ratings
  // within a run is checked as well.
  const auto ratings_of = [&](std::string_view key) {
    std::vector<std::tuple<std::int64_t, PromptGuess, RecallFeedback>> ratings;
    const std::vector<ReviewEvent> events = review_events_for_key(store(), key).value();
    for (const ReviewEvent& event : events) {
      ratings.emplace_back(event.reviewed_at_unix_seconds, event.prompt_guess,
                           event.recall_feedback);
    }
    return ratings;
  };
  // Expects `outside` to be true when the table holds an event whose key is not in `keys`. The
  // ASSERTs in here leave this lambda only, so the later checks of the test still run.
  const auto check = [&](std::vector<std::string_view> keys, bool outside) {
    const auto read = review_ratings_for_keys(store(), keys);
    ASSERT_TRUE(read.has_value()) << error_text(read);
    EXPECT_EQ(read->outside_keys, outside) << keys.size();
    // Runs are matched to keys by position, so a key without events must still have its own empty
    // run; otherwise the runs after it would shift.
    ASSERT_EQ(read->runs.runs.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::vector<std::tuple<std::int64_t, PromptGuess, RecallFeedback>> run;
      for (const ReviewRating& rating : read->runs.of(i)) {
        run.emplace_back(rating.reviewed_at_unix_seconds, rating.prompt_guess,
                         rating.recall_feedback);
      }
      EXPECT_EQ(run, ratings_of(keys[i])) << keys[i];
    }
  };
  // "k" and "j" cover the three stored events, so nothing lies outside. The next call leaves out
  // "j" and puts the empty key first, and the one after asks for nothing, which puts each event
  // outside.
  check({"k", "j", "none"}, false);
  check({"none", "k"}, true);
  check({}, true);
  // A key nobody asks for with a damaged row, and a key stored as a BLOB whose bytes spell an
  // asked key: outside the keys, and the asked runs stay as they were.
  run_sql(path_, "INSERT INTO review_events VALUES (8, 'other', 50, 4, 4), (10, X'6B', 1, 1, 1)");
  plant("INSERT INTO review_events VALUES (11, 'odd', 1, 9, 1)");
  check({"k", "j"}, true);
  const std::vector<std::string_view> with_odd = {"k", "odd"};
  // Once the damaged row's key is asked for, the read must fail with the same error as the one-key
  // read, where the call above merely reported it as outside.
  EXPECT_EQ(error_text(review_ratings_for_keys(store(), with_odd)),
            error_text(review_events_for_key(store(), "odd")));
}

// Card keys that parse to one id are still different keys, each with its own events.
TEST_F(RecordsTest, EventsOfCardKeysGoByTheirWholeText) {
  // 'card:5', 'card:05' and 'card:+5' have the same numeric value, and 123456789012 does not fit
  // in 32 bits. A read that matched by a parsed number could merge the first three or cut the last
  // one short.
  run_sql(path_,
          "INSERT INTO review_events VALUES (1, 'card:5', 10, 1, 1), (2, 'card:05', 20, 1, 2), "
          "(3, 'card:+5', 30, 1, 3), (4, 'card:5:reverse', 40, 1, 4), (5, 'card:05', 50, 2, 1), "
          "(6, 'card:7', 60, 1, 1), (7, 'card:123456789012', 70, 1, 1)");
  // card:7:reverse is asked while only card:7 is stored, so its list must be empty.
  const DatumKeySet asked{"card:05", "card:5:reverse", "card:7:reverse", "card:123456789012"};
  const auto history = review_events_for_keys(store(), asked);
  ASSERT_TRUE(history.has_value()) << error_text(history);
  ASSERT_EQ(history->size(), asked.size());
  for (const DatumKey& key : asked) {
    EXPECT_EQ(history->at(key), review_events_for_key(store(), key).value()) << key;
  }
  // Events 2 and 5; the events of card:5 and card:+5 must not be added.
  EXPECT_EQ(history->at("card:05").size(), 2u);
  EXPECT_EQ(history->at("card:123456789012").size(), 1u);
}

TEST_F(RecordsTest, APassIsStoredWithAllItsItemsOrNotAtAll) {
  // Creates events 1 to 3, which the pass items below refer to by id. "card:1" comes twice because
  // items point to events, not to cards.
  for (const std::string_view key : {"card:1", "card:2", "card:1"}) {
    ASSERT_TRUE(record_review(store(), key, RecallFeedback::Again, PromptGuess::NoGuess, 100));
  }
  // The two flags come last in the record but right after the times in the table, hence the stored
  // row 1|100|200|1|0|2|3|2.
  const ReviewPassRecord base{{}, 100, 200, 2, 3, 2, true, false};
  const auto empty = record_review_pass(store(), base);
  ASSERT_TRUE(empty.has_value()) << error_text(empty);
  EXPECT_EQ(rows("SELECT * FROM review_passes"), Rows{"1|100|200|1|0|2|3|2"});
  EXPECT_EQ(rows("SELECT count(*) FROM review_pass_items"), Rows{"0"});

  ReviewPassRecord full = base;
  full.items = {{1, 1, false}, {2, 2, false}, {3, 3, true}};
  EXPECT_EQ(record_review_pass(store(), full).value(), 2);
  // The columns are pass id, event id, position and the item's flag.
  EXPECT_EQ(rows("SELECT * FROM review_pass_items ORDER BY position"),
            (Rows{"2|1|1|0", "2|2|2|0", "2|3|3|1"}));

  // Starts from a record that would be accepted and applies one change, so each refusal below
  // comes from the single rule its case breaks.
  const auto with = [&](auto change) {
    ReviewPassRecord record = base;
    record.items = {{1, 1, false}, {2, 2, false}};
    change(record);
    return record;
  };
  // The numbers sit just past each limit: the pass starts at 100 and finishes at 99, or has 4
  // unique cards for 3 questions. Event 99 does not exist, as the ids end at 3.
  const struct {
    ReviewPassRecord record;
    std::string_view text;
  } refusals[] = {
      {with([](ReviewPassRecord& r) { r.items[1].review_event_id = 99; }),
       "review database error: FOREIGN KEY constraint failed"},
      {with([](ReviewPassRecord& r) { r.items[1].position = 0; }),
       "review database error: CHECK constraint failed: position > 0"},
      {with([](ReviewPassRecord& r) { r.items[1].position = 1; }),
       "review database error: UNIQUE constraint failed: review_pass_items.pass_id, "
       "review_pass_items.position"},
      {with([](ReviewPassRecord& r) { r.items[1].review_event_id = 1; }),
       "review database error: UNIQUE constraint failed: review_pass_items.pass_id, "
       "review_pass_items.review_event_id"},
      {with([](ReviewPassRecord& r) { r.finished_at = 99; }),
       "review database error: CHECK constraint failed: finished_at_unix_seconds >= "
       "started_at_unix_seconds"},
      {with([](ReviewPassRecord& r) { r.unique_cards_reviewed = 4; }),
       "review database error: CHECK constraint failed: unique_cards_reviewed <= "
       "total_questions"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(error_text(record_review_pass(store(), refusal.record)), refusal.text);
    // The counts stay at the two passes and three items stored above. In the first four cases the
    // pass itself and its first item are valid, so they must be undone along with the bad item.
    EXPECT_EQ(rows("SELECT count(*) FROM review_passes"), Rows{"2"}) << refusal.text;
    EXPECT_EQ(rows("SELECT count(*) FROM review_pass_items"), Rows{"3"}) << refusal.text;
  }
}

TEST_F(RecordsTest, PassesAreReadForTheKeysTheyAnswered) {
  // Pass 1 answers A and B, pass 2 answers C and pass 4 answers B. Pass 3 has no items, so no set
  // of keys can bring it up.
  run_sql(path_,
          "INSERT INTO review_events VALUES (1, 'A', 1, 1, 1), (2, 'B', 1, 1, 1), "
          "(3, 'C', 1, 1, 1);"
          "INSERT INTO review_passes VALUES (1, 500, 600, 1, 0, 2, 2, 2), "
          "(2, 100, 150, 0, 1, 1, 1, 1), (3, 50, 60, 1, 1, 0, 0, 0), (4, 500, 500, 0, 0, 1, 3, 1);"
          "INSERT INTO review_pass_items VALUES (1, 1, 1, 0), (1, 2, 2, 0), (2, 3, 1, 0), "
          "(4, 2, 1, 0);");
  const StoredReviewPass first{500, 600, 2, 2, 2, true, false};
  const StoredReviewPass second{100, 150, 1, 1, 1, false, true};
  const StoredReviewPass fourth{500, 500, 1, 3, 1, false, false};
  // For {"C", "A"} pass 2 comes first because it started at 100, before pass 1 at 500. For {"B"}
  // passes 1 and 4 both started at 500, and pass 1 leads although it finished later. Pass 1 also
  // appears once in the three-key read below, though two of its items match.
  const struct {
    DatumKeySet keys;
    std::vector<StoredReviewPass> passes;
  } cases[] = {
      {{}, {}},    {{"B"}, {first, fourth}}, {{"A"}, {first}}, {{"C", "A"}, {second, first}},
      {{"D"}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(review_passes_for_keys(store(), c.keys).value(), c.passes) << c.keys.size();
  }
  // With every event's key asked, the passes that answered a stored event are the same passes.
  EXPECT_EQ(review_passes_with_events(store()).value(),
            review_passes_for_keys(store(), {"A", "B", "C"}).value());
  // A key that cannot be read fails the read, even in a pass an earlier item already matched.
  run_sql(path_,
          "INSERT INTO review_events VALUES (4, X'41', 1, 1, 1);"
          "INSERT INTO review_pass_items VALUES (1, 4, 3, 0);");
  EXPECT_FALSE(review_passes_for_keys(store(), {"A"}).has_value());
}

TEST_F(RecordsTest, AFailedCommitIsReportedAndLeavesNoTransactionOpen) {
  // The commit is meant to fail, so a short wait keeps the test quick.
  ASSERT_TRUE(store().connection().set_busy_timeout(std::chrono::milliseconds(20)));
  sqlite::Connection reader = testing::raw_connection(path_);
  // The SELECT inside an open transaction keeps a read lock on the file. The recording can still
  // make its changes, but it cannot commit while that lock is held.
  ASSERT_TRUE(reader.execute_batch("BEGIN; SELECT count(*) FROM review_events"));
  const auto recorded =
      record_review(store(), "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000);
  EXPECT_EQ(error_text(recorded), "review database error: database is locked");
  // SQLite keeps a transaction open when its commit fails as busy, so record_review has to roll it
  // back itself.
  EXPECT_FALSE(store().connection().in_transaction());
  ASSERT_TRUE(reader.execute_batch("COMMIT"));
  EXPECT_EQ(rows("SELECT count(*) FROM review_events"), Rows{"0"});

  // A single statement commits by itself only outside a transaction. Reading the row back through
  // the file shows that it was committed.
  ASSERT_TRUE(execute(store(), "INSERT INTO card_states VALUES ('card:1', 'flag', NULL)"));
  EXPECT_EQ(rows("SELECT datum_key FROM card_states"), Rows{"card:1"});
}

// Another copy of the program reviews the same key while this one waits for the write lock:
// the step must start from the schedule that copy stored, not from the one before it.
TEST_F(RecordsTest, AReviewWaitingForTheLockStepsFromTheLatestSchedule) {
  ASSERT_TRUE(record_review(store(), "card:1", RecallFeedback::Good, PromptGuess::NoGuess, 1000));
  const CardSchedule first = schedule_for_key(store(), "card:1").value().value();
  auto other = open_review_store(path_);
  ASSERT_TRUE(other.has_value());
  const CardSchedule others = fsrs_next_schedule(first, RecallFeedback::Easy, 1000 + 2 * kDay);
  // Immediate takes the write lock at once, and the upsert stays uncommitted, so the reviewer
  // thread has to wait and cannot yet see the new schedule.
  ASSERT_TRUE(begin_transaction(*other, TransactionBegin::Immediate));
  ASSERT_TRUE(upsert_card_schedule(*other, others));

  const std::int64_t now = 1000 + 3 * kDay;
  // Starts as an error, so the check after the join passes only if the thread stored a success.
  std::expected<RecordedReview, StoreError> recorded = std::unexpected(StoreError());
  // Until the join, store() and `recorded` belong to this thread; the main thread works on `other`
  // alone.
  std::thread reviewer([&] {
    recorded = record_review(store(), "card:1", RecallFeedback::Hard, PromptGuess::NoGuess, now);
  });
  // Gives the reviewer time to reach the lock before the commit. The store's own wait for the lock
  // must last longer than this, or the recording fails as locked.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(other->connection().commit());
  reviewer.join();
  ASSERT_TRUE(recorded.has_value()) << error_text(recorded);
  // The expected chain is Good at 1000, Easy two days later, then Hard on day three. A schedule
  // read before the lock was obtained would skip the Easy step.
  EXPECT_EQ(schedule_for_key(store(), "card:1").value(),
            fsrs_next_schedule(others, RecallFeedback::Hard, now));
}

}  // namespace
}  // namespace velmor
