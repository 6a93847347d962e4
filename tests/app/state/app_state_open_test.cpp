/*
 * Opens decks and databases in many starting conditions and checks what the open leaves in three
 * places: the deck file, the review database and the returned state. Successful opens may add a
 * header, hand out ids, take over legacy exclusions and purge ended marks, and a second open must
 * then change nothing. Failing opens must name their step in the error text. Since ids are written
 * to the file while history is moved in the database, several tests make a late step fail and
 * check that neither side has moved without the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/state/app_state.hpp"
#include "platform/sqlite/connection.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::AppStateTest;
using testing::kDay;
using testing::kNow;
using testing::read_file;
using testing::write_file;

constexpr std::string_view kHeader = "deck_version=2\n:::\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLegacyTable =
    "CREATE TABLE legacy_card_reversal_exclusions (datum_key TEXT PRIMARY KEY);";

DeckCard card(std::optional<std::uint64_t> id, std::string prompt, std::string response,
              bool non_reversible = false) {
  return DeckCard{id, std::move(prompt), std::move(response), non_reversible};
}

// Gives the key of a card without an id, which is derived from its texts. History recorded under
// it has to move to `card:N` when the card gets an id.
DatumKey content_key(std::string prompt, std::string response) {
  return datum_key_of(card(std::nullopt, std::move(prompt), std::move(response)));
}

// The text a rewritten deck must have, byte for byte. The result is dereferenced unchecked, so the
// cards must be ones that the format can hold.
std::string written(const std::vector<DeckCard>& cards) {
  return *write_deck_text({}, DeckVersion::V2, cards);
}

std::string legacy_exclusion(const DatumKey& key) {
  return std::string(kLegacyTable) + "INSERT INTO legacy_card_reversal_exclusions VALUES ('" + key +
         "');";
}

// `backups` and `rewritten` are separate because a backup doesn't imply a new text: a legacy
// exclusion of a card that is already non-reversible makes one backup and leaves the file as it
// was.
struct OpenCase {
  const char* name;
  std::string deck;
  std::function<std::string()> plant;  // SQL run on the database before the open
  std::size_t backups;
  bool rewritten;
  std::vector<DeckCard> cards;
};

const std::vector<OpenCase>& open_cases() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<OpenCase> cases = {
      {"header and ids: nothing to repair",
       std::string(kHeader) + "q1\n---\na1\n=1=\n",
       nullptr,
       0,
       false,
       {card(1, "q1", "a1")}},
      {"no header: backed up and given one",
       "q1\n---\na1\n=1=\n",
       nullptr,
       1,
       true,
       {card(1, "q1", "a1")}},
      {"a card without id gets the smallest id free in deck and database",
       std::string(kHeader) + "q1\n---\na1\n=2=\nq2\n---\na2\n===\n",
       [] {
         // The review occupies id 1 in the database although no card in the deck has it. With 2
         // taken by the deck, the card without an id gets 3; giving it 1 would hand it another
         // card's history.
         return std::string(
             "INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
             "recall_feedback) VALUES ('card:1', 5, 0, 3);");
       },
       1,
       true,
       {card(2, "q1", "a1"), card(3, "q2", "a2")}},
      {"a legacy exclusion of a card already non-reversible rewrites nothing",
       std::string(kHeader) + "q1\n---\na1\n=1i=\n",
       [] { return legacy_exclusion("card:1"); },
       1,
       false,
       {card(1, "q1", "a1", true)}},
      {"a legacy exclusion marks its card",
       std::string(kHeader) + "q1\n---\na1\n=1=\n",
       [] { return legacy_exclusion("card:1"); },
       1,
       true,
       {card(1, "q1", "a1", true)}},
      {"a legacy exclusion under the content key of a card without id",
       std::string(kHeader) + "q1\n---\na1\n===\n",
       [] { return legacy_exclusion(content_key("q1", "a1")); },
       1,
       true,
       {card(1, "q1", "a1", true)}},
      {"an empty deck without header is given one", "", nullptr, 1, true, {}},
      {"a byte-order mark before the header keeps the file as it is",
       std::string(kByteOrderMark) + std::string(kHeader) + "q1\n---\na1\n=1=\n",
       nullptr,
       0,
       false,
       {card(1, "q1", "a1")}},
      {"a byte-order mark before a card without id is not written back",
       std::string(kByteOrderMark) + std::string(kHeader) + "q1\n---\na1\n===\n",
       nullptr,
       1,
       true,
       {card(1, "q1", "a1")}},
  };
  return cases;
}

TEST_F(AppStateTest, OpeningRepairsTheDeckOnceAsNeeded) {
  for (const OpenCase& c : open_cases()) {
    SCOPED_TRACE(c.name);
    // Backups and database go before each case, so that the counts and the ids taken belong to
    // this case alone.
    fs::remove_all(backups());
    fs::remove(database());
    write_deck(c.deck);
    if (c.plant) {
      // Opening the store creates its tables, which the planted SQL needs. The temporary closes at
      // once, before `sql` and `open()` use the database.
      static_cast<void>(store());
      sql(c.plant());
    }
    auto state = open();
    ASSERT_TRUE(state) << state.error();
    EXPECT_EQ(state->cards, c.cards);
    EXPECT_EQ(state->deck_version, DeckVersion::V2);
    EXPECT_EQ(backup_count(), c.backups);
    // A rewrite gives the canonical text, without a byte-order mark; otherwise the file must still
    // hold its exact bytes.
    EXPECT_EQ(deck_text(), c.rewritten ? written(c.cards) : c.deck);
    // The legacy table is dropped even when its content changes nothing in the deck, or the next
    // open would take it up again.
    EXPECT_TRUE(rows("SELECT name FROM sqlite_master WHERE name = "
                     "'legacy_card_reversal_exclusions'")
                    .empty());
    EXPECT_EQ(state->selected_key,
              c.cards.empty() ? std::nullopt : std::optional(datum_key_of(c.cards.front())));
    std::vector<std::size_t> all(c.cards.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    // No case here has a reversal, so there is one row for each card.
    EXPECT_EQ(*state->visible_rows.read(), all);
    EXPECT_EQ(state->status_message, "");
    EXPECT_FALSE(state->session);
    // A second open finds nothing left to repair.
    const std::string repaired = deck_text();
    ASSERT_TRUE(open());
    EXPECT_EQ(deck_text(), repaired);
    EXPECT_EQ(backup_count(), c.backups);
  }
}

// This and the next two texts start with a blank line because they are appended straight after the
// detail of an error.
constexpr std::string_view kReadAdvice =
    "\n\nNo deck data were loaded. Check that the file exists, that you have permission to read "
    "it, and that it is not locked by another program.";
constexpr std::string_view kDatabaseAdvice =
    "\n\nThe deck file was not changed. If the database is locked, close other Velmor windows or "
    "programs using it. If the database does not exist, Velmor normally creates it; check that "
    "the folder is writable.";
constexpr std::string_view kWriteAdvice =
    "\n\nThe requested change was not saved. Check write permission, available disk space, and "
    "whether another program is locking the file.";

TEST_F(AppStateTest, OpeningFailsWithTheTextOfItsStep) {
  const std::string deck_path = deck().native();
  const std::string db_path = database().native();
  struct FailureCase {
    const char* name;
    std::function<void()> arrange;
    std::string text;
  };
  const FailureCase cases[] = {
      {"missing deck", [] {},
       "Could not read deck file " + deck_path + ": No such file or directory (os error 2)" +
           std::string(kReadAdvice)},
      {"deck not UTF-8", [&] { write_deck("q\xff\n---\na\n"); },
       "Could not read deck file " + deck_path + ": stream did not contain valid UTF-8" +
           std::string(kReadAdvice)},
      {"deck that does not parse", [&] { write_deck("q\n---\na\n=0=\n"); },
       "Could not parse deck file " + deck_path +
           ": invalid datum separator `=0=` on line 4; expected `=number=` or `=numberi=`\n\nThe "
           "deck file was not changed. Check the deck text, especially prompt/response "
           "separators and card terminators."},
      {"database that is no database",
       [&] {
         // The deck has its header and id, so nothing in it needs repair and the database is the
         // one thing that can fail.
         write_deck(std::string(kHeader) + "q\n---\na\n=1=\n");
         // These bytes are not an SQLite file header, so SQLite refuses the file when it first
         // reads it.
         write_file(database(), std::string(4096, 'x'));
       },
       "Could not open review database " + db_path +
           ": review database integrity check failed: file is not a database" +
           std::string(kDatabaseAdvice)},
      {"database whose check quotes a table name that is not UTF-8",
       [&] {
         write_deck(std::string(kHeader) + "q\n---\na\n=1=\n");
         // The NULL goes in while the column still allows it. Editing the stored definition to NOT
         // NULL afterwards makes the integrity check report the row and quote the table name. The
         // message must show U+FFFD (EF BF BD) in place of the byte FF, which is not valid UTF-8.
         sql("CREATE TABLE \"t\xFF\" (a); INSERT INTO \"t\xFF\" VALUES (NULL);"
             "PRAGMA writable_schema = ON;"
             "UPDATE sqlite_master SET sql = replace(sql, '(a)', '(a NOT NULL)')");
       },
       "Could not open review database " + db_path +
           ": review database integrity check failed: NULL value in t\xEF\xBF\xBD.a" +
           std::string(kDatabaseAdvice)},
      {"a file where the backups folder should be",
       [&] {
         // The header is missing, so the open has to rewrite the deck and first needs a backup.
         // With a complete deck the file in the way would not matter.
         write_deck("q\n---\na\n=1=\n");
         write_file(backups(), "in the way");
       },
       "Could not write " + deck_path + ": File exists (os error 17)" + std::string(kWriteAdvice)},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the last case arranged, database and backups included, then puts the
    // `program` folder back.
    fs::remove_all(dir_.path());
    fs::create_directories(dir_ / "program");
    c.arrange();
    const auto state = open();
    ASSERT_FALSE(state);
    EXPECT_EQ(state.error(), c.text);
  }
}

// Steps after the ids are handed out that fail, each with a cause that can be taken away.
struct LateFailureCase {
  const char* name;
  std::string deck_name;
  std::string plant;  // SQL that causes the failure
  std::string cure;   // SQL that takes the cause away
  std::string text_begins;
};

TEST_F(AppStateTest, AFailureAfterTheIdsMovesNoHistory) {
  // Short enough for a file name, too long once the temporary name's parts are added; no backup
  // is taken, since its numbered name would be too long as well.
  const std::string long_name = std::string(248, 'd') + ".d";
  // The long name has 248 + 2 = 250 characters, which leaves 5 of the usual 255 bytes of a file
  // name for the parts of a temporary name.
  EffectiveSettings no_backups;
  no_backups.deck_backup_policy = DeckBackupPolicy::None;
  // The first card's history is stored under this key before the open; it must still be there
  // after a failure.
  const DatumKey fresh_key = content_key("q1", "a1");
  const LateFailureCase cases[] = {
      {"the reversal of a non-reversible card cannot be removed", "deck.velmor-deck",
       "INSERT INTO card_reversals (datum_key, created_by) VALUES ('card:2', 'manual');"
       "CREATE TRIGGER keep BEFORE DELETE ON card_reversals BEGIN SELECT RAISE(ABORT, "
       "'kept'); END;",
       "DROP TRIGGER keep;", "Could not open review database "},
      {"a reversed card shares its response", "deck.velmor-deck",
       "INSERT INTO card_reversals (datum_key, created_by) VALUES ('card:3', 'manual');",
       "DELETE FROM card_reversals;", "Could not open review database "},
      {"ended card states cannot be purged", "deck.velmor-deck",
       "INSERT INTO card_states (datum_key, state_type, ended_at_unix_seconds) VALUES "
       "('card:3', 'flag', 5);"
       "CREATE TRIGGER keep BEFORE DELETE ON card_states BEGIN SELECT RAISE(ABORT, 'kept'); END;",
       "DROP TRIGGER keep;", "Could not open review database "},
      {"the deck file cannot be replaced", long_name, "", "", "Could not write "},
  };
  for (const LateFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_ / "program");
    const Path deck_path = dir_ / c.deck_name;
    // One deck serves all the cases: card 1 has no id yet, card 2 is non-reversible, and cards 2
    // and 3 share a response. A planted reversal of card 2 therefore has to be removed, and one of
    // card 3 breaks the rule that a reversed card's response is unique.
    const std::string text =
        std::string(kHeader) + "q1\n---\na1\n===\nq2\n---\nshared\n=2i=\nq3\n---\nshared\n=3=\n";
    write_file(deck_path, text);
    {
      // The inner block closes this store before the planted SQL and the open use the database.
      ReviewStore store = this->store();
      ASSERT_TRUE(
          record_review(store, fresh_key, RecallFeedback::Good, PromptGuess::NoGuess, kNow - kDay));
    }
    if (!c.plant.empty()) {
      sql(c.plant);
    }
    const auto failed = open_app_state(deck_path, database(), Language::English, no_backups);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with(c.text_begins)) << failed.error();
    EXPECT_EQ(read_file(deck_path), text);
    // The whole move was rolled back. If the history were already under `card:1` while the file
    // shows no id, the card would have lost it.
    EXPECT_EQ(rows("SELECT datum_key FROM review_events"), std::vector<std::string>{fresh_key});

    if (!c.cure.empty()) {
      sql(c.cure);
    }
    const Path cured_path = dir_ / "cured.velmor-deck";
    // The short name is itself the cure for the last case, which has no SQL to run; for the others
    // the move changes nothing that matters.
    fs::rename(deck_path, cured_path);
    const auto state = open_app_state(cured_path, database(), Language::English, no_backups);
    ASSERT_TRUE(state) << state.error();
    // Ids 2 and 3 are in the deck, so 1 is the smallest free one. The failed attempt has not used
    // it up.
    EXPECT_EQ(state->cards.front().id, std::optional<std::uint64_t>(1));
    EXPECT_EQ(rows("SELECT datum_key FROM review_events"), std::vector<std::string>{"card:1"});
    EXPECT_NE(read_file(cured_path).find("q1\n---\na1\n=1=\n"), std::string::npos);
  }
}

// A reader holding its lock makes the commit fail after the file was replaced: the file gets its
// bytes back, so that no id it does not hold owns the history.
TEST_F(AppStateTest, AFailedCommitPutsTheDeckFileBack) {
  const std::string text = std::string(kHeader) + "q1\n---\na1\n===\n";
  write_deck(text);
  const DatumKey key = content_key("q1", "a1");
  {
    ReviewStore store = this->store();
    ASSERT_TRUE(record_review(store, key, RecallFeedback::Good, PromptGuess::NoGuess, kNow - kDay));
  }
  sqlite::Connection reader = testing::raw_connection(database());
  // BEGIN alone takes no lock in SQLite. The SELECT takes the shared lock, and the open
  // transaction holds it until COMMIT.
  ASSERT_TRUE(reader.execute_batch("BEGIN; SELECT count(*) FROM review_events;"));
  const auto failed = open();
  // Ends the reader only after `open()` has returned, since an earlier end would let the commit
  // through.
  ASSERT_TRUE(reader.execute_batch("COMMIT"));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Could not open review database " + database().native() +
                                         ": review database error: "))
      << failed.error();
  EXPECT_EQ(deck_text(), text);
  EXPECT_EQ(rows("SELECT datum_key FROM review_events"), std::vector<std::string>{key});
}

TEST_F(AppStateTest, ACheckFailureBeforeTheRewriteLeavesTheFile) {
  // The missing header means that a rewrite is due, so an unchanged file shows that the check
  // comes first. Both cards answer "same", and with card 1 reversed that word would be a prompt
  // with two answers.
  const std::string text = "q1\n---\nsame\n=1=\nq2\n---\nsame\n=2=\n";
  write_deck(text);
  {
    ReviewStore store = this->store();
    ASSERT_TRUE(set_manual_reversal(store, "card:1", true));
  }
  const auto failed = open();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(),
            "Could not open review database " + database().native() +
                ": review database consistency check failed: reversible card card:1 has a "
                "duplicate response" +
                std::string(kDatabaseAdvice));
  EXPECT_EQ(deck_text(), text);
}

TEST_F(AppStateTest, EndedMarksArePurgedUnlessTheClockIsBefore1970) {
  struct ClockCase {
    const char* name;
    std::int64_t clock;
    std::size_t marks_left;
  };
  // The mark ended at second 5. A clock at `kNow` is past that and the mark goes; a clock at -10
  // is before it and the mark stays, while the open still succeeds.
  const ClockCase cases[] = {{"a working clock", kNow, 0}, {"a clock before 1970", -10, 1}};
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(database());
    write_deck(std::string(kHeader) + "q1\n---\na1\n=1=\n");
    // Creates the tables, so that the mark can be inserted before the open under test.
    static_cast<void>(store());
    sql("INSERT INTO card_states (datum_key, state_type, ended_at_unix_seconds) VALUES "
        "('card:1', 'flag', 5);");
    const platform::ScopedClockOverride clock(ClockReading{c.clock, 0});
    ASSERT_TRUE(open());
    EXPECT_EQ(rows("SELECT datum_key FROM card_states").size(), c.marks_left);
  }
}

TEST_F(AppStateTest, AnUnprunedBackupIsReportedAfterTheOpen) {
  // Without a header the deck is rewritten and backed up, which sets off the pruning that the
  // stray file blocks.
  write_deck("q1\n---\na1\n=1=\n");
  fs::create_directories(backups());
  write_file(backups() / "000001-deck.velmor-deck", "stray, not listed");
  EffectiveSettings settings;
  settings.deck_backup_policy = DeckBackupPolicy::LastOnly;
  const AppState state = opened(settings);
  // The warning stands alone here, since an open has no success text for it to follow.
  EXPECT_EQ(state.status_message,
            "Warning: old deck backups could not be pruned: cannot renumber backups because " +
                (backups() / "000001-deck.velmor-deck").native() +
                " already exists and is not listed in index.txt");
}

}  // namespace
}  // namespace velmor
