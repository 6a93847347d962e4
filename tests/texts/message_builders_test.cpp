/*
 * Pins down the wording of the functions that build user-facing messages in English, Spanish and
 * Galician. Most tests fill a table with finished messages next to their literal expected text and
 * hand it to expect_all, which compares row by row. Other tests check properties that span
 * languages: inserted values stay untouched, optional notes are appended after the same question,
 * and no builder in the shared list returns its English text in another language. That shared list
 * is built once per language and compared by position, so its order must not depend on the
 * language.
 */
#include "texts/message_builders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {
namespace {

constexpr Language kEn = Language::English;
constexpr Language kEs = Language::Spanish;
constexpr Language kGl = Language::Galician;

// The built message is owned, while the expected text is only a view; it must refer to a string
// literal, or to other storage that outlives the table. The builders run while the table is being
// initialised, so an exception in one of them ends the test before a single row is compared.
struct BuiltCase {
  std::string text;
  std::string_view expected;
};

// A mismatch does not stop the loop, so one run reports all wrong rows of a table. The failures
// share this one source location, which makes the printed index the way to find the row: c - begin
// is 0 for the first row, so "case 3" is the fourth.
void expect_all(const BuiltCase* begin, const BuiltCase* end) {
  for (const BuiltCase* c = begin; c != end; ++c) {
    EXPECT_EQ(c->text, c->expected) << "case " << (c - begin);
  }
}

// The array length is deduced from the argument, so a row added to a table is compared without
// touching a count. The call inside has two arguments and therefore selects the pointer version
// above instead of recursing.
template <std::size_t N>
void expect_all(const BuiltCase (&cases)[N]) {
  expect_all(cases, cases + N);
}

// These paths are passed as std::filesystem::path values, while the expected texts below spell
// them out as literals. Changing a path here means changing each expected message that contains
// it.
const std::filesystem::path kDeck = "/home/ana/decks/verbs.velmor-deck";
const std::filesystem::path kDatabase = "/home/ana/decks/verbs.reviews.sqlite3";

// Several builders here choose their wording from a number, and the rows are picked to land on
// both sides of that choice. The others insert their arguments into a fixed sentence.
TEST(MessageBuilders, PassAndAnswerTextsInEnglish) {
  // Singular wording belongs to exactly 1: one card "is available", but 0 cards "are available",
  // and 0 answers take the plural as well. A review number of -1 is printed with its sign and not
  // treated as a special case. For msg_no_cards_schedulable, a minimum of 5 is quoted in the
  // message, whereas 0 switches to a different text that says nothing is due and suggests raising
  // the minimum. Error details are inserted as given, after a colon or, when a review cannot
  // start, as a sentence of their own.
  const BuiltCase cases[] = {
      {msg_pass_started(kEn, 12), "Started a pass through 12 cards."},
      {msg_forced_pass_started(kEn, 40), "Force started a pass through all 40 cards."},
      {msg_ready_to_start_pass(kEn, 9), "Ready to start a new pass through 9 cards."},
      {msg_pass_ended_early(kEn, 3, 20), "Ended the pass early after reviewing 3 of 20 cards."},
      {msg_deck_loaded(kEn, 120, "Ready."), "Loaded 120 cards. Ready."},
      {msg_review_recorded(kEn, 57, 3, 20), "Recorded review 57 for card 3 of 20."},
      {msg_review_recorded(kEn, -1, 1, 2), "Recorded review -1 for card 1 of 2."},
      {msg_review_recorded_pass_complete(kEn, 812, 15),
       "Recorded review 812 and completed all 15 cards."},
      {msg_review_start_failed(kEn, "disk I/O error"), "Unable to start review. disk I/O error"},
      {msg_review_queue_failed(kEn, "no such table"),
       "Could not build the review queue: no such table"},
      {msg_scheduled_pass_start_failed(kEn, "locked"),
       "Could not start the scheduled pass: locked"},
      {msg_schedule_preview_failed(kEn, "busy"),
       "Warning: could not preview scheduled cards: busy"},
      {msg_no_cards_schedulable(kEn, 5),
       "No cards could be scheduled for this session. Minimum cards per session is 5."},
      {msg_no_cards_schedulable(kEn, 0),
       "No cards are currently due. Increase the minimum cards per session in Options to review "
       "extra cards."},
      {msg_answer_record_failed(kEn, "/d/a.sqlite3", "full"),
       "Could not record the answer in review database /d/a.sqlite3: full\n\nThe answer was not "
       "recorded and the current card remains in the review pass."},
      {msg_pass_summary_record_failed(kEn, "/d/a.sqlite3", "full"),
       "Warning: could not record the review pass summary in /d/a.sqlite3: full\n\nIndividual "
       "card answers were recorded, but the pass-level summary may be missing from later "
       "analysis."},
      {msg_exam_setup_prompt(kEn, 1),
       "Choose how much of the active deck to examine. 1 card is available. Suspended and "
       "deferred cards are excluded."},
      {msg_exam_setup_prompt(kEn, 0),
       "Choose how much of the active deck to examine. 0 cards are available. Suspended and "
       "deferred cards are excluded."},
      {msg_exam_question_heading(kEn, 2, 10, "der Hund"), "Question 2 of 10: der Hund"},
      {msg_exam_pass_started(kEn, 1), "Started an exam pass through 1 card."},
      {msg_exam_pass_started(kEn, 7), "Started an exam pass through 7 cards."},
      {msg_exam_pass_completed(kEn, 1), "Completed exam pass with 1 answer."},
      {msg_exam_pass_completed(kEn, 0), "Completed exam pass with 0 answers."},
      {msg_flagged_pass_started(kEn, 1), "Started an unscheduled pass through 1 flagged card."},
      {msg_flagged_pass_started(kEn, 4), "Started an unscheduled pass through 4 flagged cards."},
  };
  expect_all(cases);
}

// Covers the status line in its four states and the questions asked before cards are changed. The
// previews shown in those questions form a paragraph of their own, set off by blank lines.
TEST(MessageBuilders, StatusLinesAndCardTextsInEnglish) {
  // The status builder for a future review takes no due count and writes "due: 0" itself; the
  // interval arrives as ready text such as "3 hours". In msg_card_removed the first number is the
  // card and the second the cards left, so 4 and 29 read "Removed card 4. 29 cards." The boolean
  // of the two bulk questions adds one last paragraph about overwriting the retained backup; with
  // false the text ends after the preceding paragraph, without trailing line feeds.
  const BuiltCase cases[] = {
      {msg_status_review_due_now(kEn, 120, 7), "Cards: 120 total; due: 7; review due now."},
      {msg_status_next_review_in(kEn, 120, "3 hours"),
       "Cards: 120 total; due: 0; next review in 3 hours."},
      {msg_status_no_review_scheduled(kEn, 0), "Cards: 0 total; no review scheduled."},
      {msg_status_schedule_unavailable(kEn, 8), "Cards: 8 total; schedule unavailable."},
      {msg_card_added(kEn, 31), "Card added. 31 cards."},
      {msg_card_added_to_deck(kEn, 32), "Card added. 32 cards in deck."},
      {msg_card_saved(kEn, 30), "Card saved. 30 cards."},
      {msg_card_removed(kEn, 4, 29), "Removed card 4. 29 cards."},
      {msg_cards_marked_reversible(kEn, 1), "Marked 1 card reversible."},
      {msg_cards_marked_reversible(kEn, 0), "Marked 0 cards reversible."},
      {msg_cards_marked_reversible(kEn, 2), "Marked 2 cards reversible."},
      {msg_bulk_reversal_undone(kEn, 1), "Removed 1 reverse card from the last bulk reversal."},
      {msg_bulk_reversal_undone(kEn, 6), "Removed 6 reverse cards from the last bulk reversal."},
      {msg_confirm_remove_card(kEn, "la casa"), "Remove the selected card?\n\nla casa"},
      {msg_confirm_remove_card_with_reverse(kEn, "la casa"),
       "Remove the selected card?\n\nla casa\n\nThis card has a generated reverse card. Removing "
       "the parent card removes the reverse card from the prompt list too. The reverse review "
       "data remains in the database and can be recovered by restoring a deck backup that "
       "contains this parent card."},
      {msg_confirm_remove_reverse_card(kEn, "the house"),
       "Remove the selected reverse card?\n\nthe house\n\nThis removes only the generated "
       "reverse direction. Its review data remains in the database and can be recovered by "
       "making the parent card reversible again."},
      {msg_confirm_make_reversible(kEn, 1, false),
       "Make 1 card reversible?\n\nCards already reversible, cards marked non-reversible, and "
       "cards with duplicate responses are excluded."},
      {msg_confirm_make_reversible(kEn, 3, true),
       "Make 3 cards reversible?\n\nCards already reversible, cards marked non-reversible, and "
       "cards with duplicate responses are excluded.\n\nThe retained review database backup will "
       "be overwritten before this change."},
      {msg_confirm_undo_bulk_reversal(kEn, 1, true),
       "Remove 1 reverse card from the last bulk reversal?\n\nParent cards and review history "
       "will be kept.\n\nThe retained review database backup will be overwritten before this "
       "change."},
      {msg_confirm_undo_bulk_reversal(kEn, 0, false),
       "Remove 0 reverse cards from the last bulk reversal?\n\nParent cards and review history "
       "will be kept."},
  };
  expect_all(cases);
}

// Many failure messages have the same shape: what failed, with path and cause, then a blank line
// and what that means for the user's data. Short ones such as msg_deck_save_failed and
// msg_file_read_failed stop after the cause.
TEST(MessageBuilders, FileAndDatabaseTextsInEnglish) {
  // The two booleans of msg_confirm_scrub_review_db do not add up. The first one selects the note
  // that backups are off and wins even when the second is also true; the second selects the
  // overwrite note only when the first is false; with both false no note follows. The backup
  // failure and the backup warning share path, destination and cause but state opposite outcomes:
  // the first says the operation was stopped, the second that review can continue. Removing 0 rows
  // takes the plural, 1 row the singular.
  const BuiltCase cases[] = {
      {msg_file_read_failed(kEn, "/etc/velmor.ini", "permission denied"),
       "Could not read /etc/velmor.ini: permission denied"},
      {msg_file_write_failed(kEn, kDeck, "No space left on device (os error 28)"),
       "Could not write /home/ana/decks/verbs.velmor-deck: No space left on device (os error "
       "28)\n\nThe requested change was not saved. Check write permission, available disk space, "
       "and whether another program is locking the file."},
      {msg_deck_save_failed(kEn, "line 4"), "Could not save deck: line 4"},
      {msg_deck_read_failed(kEn, kDeck, "not found"),
       "Could not read deck file /home/ana/decks/verbs.velmor-deck: not found\n\nNo deck data "
       "were loaded. Check that the file exists, that you have permission to read it, and that "
       "it is not locked by another program."},
      {msg_deck_parse_failed(kEn, kDeck, "line 3: missing separator"),
       "Could not parse deck file /home/ana/decks/verbs.velmor-deck: line 3: missing "
       "separator\n\nThe deck file was not changed. Check the deck text, especially "
       "prompt/response separators and card terminators."},
      {msg_deck_create_failed(kEn, kDeck, "read-only file system"),
       "Could not create deck file /home/ana/decks/verbs.velmor-deck: read-only file "
       "system\n\nNo deck was opened. Check that the folder is writable and then restart Velmor "
       "or open another deck."},
      {msg_confirm_create_missing_deck(kEn, "/home/ana/new.velmor-deck"),
       "The selected deck file does not exist.\n\nCreate an empty deck there?\n\n"
       "/home/ana/new.velmor-deck"},
      {msg_no_deck_open(kEn, "database is locked", kDeck, kDatabase),
       "No deck is currently open.\n\ndatabase is locked\n\nDeck file: "
       "/home/ana/decks/verbs.velmor-deck\nReview database: "
       "/home/ana/decks/verbs.reviews.sqlite3\n\nFix the file or folder permissions, close any "
       "program locking these files, or open another deck."},
      {msg_review_db_open_failed(kEn, kDatabase, "unable to open"),
       "Could not open review database /home/ana/decks/verbs.reviews.sqlite3: unable to "
       "open\n\nThe deck file was not changed. If the database is locked, close other Velmor "
       "windows or programs using it. If the database does not exist, Velmor normally creates "
       "it; check that the folder is writable."},
      {msg_review_db_backup_failed(kEn, "/d/v.sqlite3", "/x/backups", "full"),
       "Could not back up review database /d/v.sqlite3 to /x/backups: full\n\nThe "
       "database-changing operation was stopped before making changes."},
      {msg_review_db_backup_warning(kEn, "/d/v.sqlite3", "/x/backups", "full"),
       "Warning: could not back up review database /d/v.sqlite3 to /x/backups: full\n\nReview "
       "can continue, but the retained database backup was not refreshed."},
      {msg_review_db_scrubbed(kEn, 0), "Scrubbed review database and removed 0 dormant rows."},
      {msg_review_db_scrubbed(kEn, 1), "Scrubbed review database and removed 1 dormant row."},
      {msg_confirm_scrub_review_db(kEn, false, false),
       "Delete dormant review database data for removed cards and inactive reverse cards?"},
      {msg_confirm_scrub_review_db(kEn, true, true),
       "Delete dormant review database data for removed cards and inactive reverse "
       "cards?\n\nReview database backups are off. This process is irreversible."},
      {msg_confirm_scrub_review_db(kEn, false, true),
       "Delete dormant review database data for removed cards and inactive reverse "
       "cards?\n\nThe retained review database backup will be overwritten before this change."},
      {msg_confirm_reclaim_space(kEn, false),
       "Reclaim unused space in the review database? This rewrites the database file and may "
       "take some time."},
      {msg_confirm_reclaim_space(kEn, true),
       "Reclaim unused space in the review database? This rewrites the database file and may "
       "take some time.\n\nReview database backups are off. Make sure you have a backup if you "
       "are concerned."},
      {msg_backups_pruned(kEn, 4, 2), "Deleted 4 obsolete backups. Kept 2 backups."},
      {msg_audio_play_failed(kEn, "/d/verbs/3.prompt.wav"),
       "Could not play audio file: /d/verbs/3.prompt.wav"},
  };
  expect_all(cases);
}

// The review, exam and dashboard reports have separate builders whose sentences differ just in the
// name of the report, so a change of wording has to be made for all three.
TEST(MessageBuilders, ReportAndHelpTextsInEnglish) {
  // The guide, wiki and bug report messages put the location alone in the last paragraph, with no
  // full stop after it that could be mistaken for part of the path or link.
  const BuiltCase cases[] = {
      {msg_review_report_saved(kEn, "/r/verbs-202611141213.txt"),
       "Saved review report: /r/verbs-202611141213.txt"},
      {msg_exam_report_saved(kEn, "/r/e.txt"), "Saved exam report: /r/e.txt"},
      {msg_dashboard_report_saved(kEn, "/r/l.txt"), "Saved learning dashboard report: /r/l.txt"},
      {msg_review_report_save_failed(kEn, "/r/a.txt", "denied"),
       "Could not save review report to /r/a.txt: denied\n\nThe report was not saved. Check "
       "write permission, available disk space, and whether another program is locking the "
       "reports directory."},
      {msg_exam_report_save_failed(kEn, "/r/b.txt", "denied"),
       "Could not save exam report to /r/b.txt: denied\n\nThe report was not saved. Check write "
       "permission, available disk space, and whether another program is locking the reports "
       "directory."},
      {msg_dashboard_report_save_failed(kEn, "/r/c.txt", "denied"),
       "Could not save learning dashboard report to /r/c.txt: denied\n\nThe report was not "
       "saved. Check write permission, available disk space, and whether another program is "
       "locking the reports directory."},
      {msg_user_guide_missing(kEn, "/opt/velmor/docs/user-guide.html"),
       "The compiled user guide was not found:\n\n/opt/velmor/docs/user-guide.html"},
      {msg_user_guide_open_failed(kEn, "/opt/velmor/docs/user-guide-es.html"),
       "The user guide could not be opened:\n\n/opt/velmor/docs/user-guide-es.html"},
      {msg_wiki_open_failed(kEn, "https://example.org/wiki"),
       "The project wiki could not be opened:\n\nhttps://example.org/wiki"},
      {msg_bug_report_open_failed(kEn, "https://example.org/new"),
       "The bug report page could not be opened:\n\nhttps://example.org/new"},
  };
  expect_all(cases);
}

// Values can contain text that looks like a template field, for instance a card prompt with
// braces, and it has to reach the reader exactly as typed.
TEST(MessageBuilders, ValuesWithBracesAreInsertedUnchanged) {
  EXPECT_EQ(msg_confirm_remove_card(kEn, "{x} and {prompt_preview}"),
            "Remove the selected card?\n\n{x} and {prompt_preview}");
  // A value is never read as a placeholder, whatever the order of the arguments.
  EXPECT_EQ(msg_file_read_failed(kEn, "/d/{source}", "gone"), "Could not read /d/{source}: gone");
  // The two calls to msg_file_read_failed put the brace text once in the path and once in the
  // cause. Replacing fields one after another over the growing string could turn "/d/{source}"
  // into "/d/gone", or put the path into the cause; using both positions catches this whichever
  // field is filled first.
  EXPECT_EQ(msg_file_read_failed(kEn, "/d/x", "bad {path}"), "Could not read /d/x: bad {path}");
  EXPECT_EQ(msg_deck_loaded(kEn, 3, "{total_cards}"), "Loaded 3 cards. {total_cards}");
}

// Paths on some systems are plain bytes and need not be valid UTF-8. The bytes EF BF BD in the
// expected text are the UTF-8 form of U+FFFD, the replacement character, and the valid text around
// them is kept.
TEST(MessageBuilders, PathsShowInvalidBytesAsReplacementCharacters) {
  // 0xFF can never occur in UTF-8, so this byte is replaced by itself and the slash after it
  // survives.
  EXPECT_EQ(msg_user_guide_missing(kEn, "/opt/v\xFF/guide.html"),
            "The compiled user guide was not found:\n\n/opt/v\xEF\xBF\xBD/guide.html");
  // Both paths end in the middle of a character. C3 opens a two-byte sequence that lacks its
  // second byte, and E2 82 are the first two bytes of a three-byte sequence. The truncated pair
  // gives one replacement character, not two.
  EXPECT_EQ(msg_no_deck_open(kEn, "e", "/a/\xC3", "/b/\xE2\x82"),
            "No deck is currently open.\n\ne\n\nDeck file: /a/\xEF\xBF\xBD\nReview database: "
            "/b/\xEF\xBF\xBD\n\nFix the file or folder permissions, close any program locking "
            "these files, or open another deck.");
}

// In these languages the count changes more than the noun, so inserting a number into one fixed
// sentence would not be enough.
TEST(MessageBuilders, CountedTextsInSpanishAndGalician) {
  // The verb and the adjective agree with the number too: 1 gives "Se marcó 1 carta como
  // reversible", 0 gives "Se marcaron 0 cartas como reversibles". As in English, 0 takes the
  // plural. Galician follows the same split with "Marcouse" and "Marcáronse".
  const BuiltCase cases[] = {
      {msg_cards_marked_reversible(kEs, 1), "Se marcó 1 carta como reversible."},
      {msg_cards_marked_reversible(kEs, 0), "Se marcaron 0 cartas como reversibles."},
      {msg_cards_marked_reversible(kGl, 1), "Marcouse 1 carta como reversible."},
      {msg_cards_marked_reversible(kGl, 2), "Marcáronse 2 cartas como reversibles."},
      {msg_exam_pass_completed(kEs, 1), "Se completó una sesión de examen con 1 respuesta."},
      {msg_exam_pass_completed(kGl, 9), "Completouse unha sesión de exame con 9 respostas."},
      {msg_exam_pass_started(kEs, 5), "Se inició una sesión de examen de 5 cartas."},
      {msg_exam_pass_started(kGl, 1), "Iniciouse unha sesión de exame de 1 carta."},
      {msg_bulk_reversal_undone(kEs, 1),
       "Se eliminó 1 carta inversa de la última reversión en bloque."},
      {msg_bulk_reversal_undone(kGl, 3),
       "Elimináronse 3 cartas inversas da última reversión en bloque."},
      {msg_flagged_pass_started(kEs, 2),
       "Se inició una pasada no programada por 2 cartas marcadas."},
      {msg_flagged_pass_started(kGl, 1),
       "Iniciouse unha pasada non programada por 1 carta marcada."},
      {msg_review_db_scrubbed(kEs, 0),
       "Se depuró la base de datos de repaso y se eliminaron 0 filas inactivas."},
      {msg_review_db_scrubbed(kGl, 1),
       "Limpouse a base de datos de repaso e eliminouse 1 fila inactiva."},
      {msg_exam_setup_prompt(kEs, 1),
       "Elige cuánto del mazo activo examinar. Hay 1 carta disponible. Las cartas suspendidas "
       "y aplazadas se excluyen."},
      {msg_exam_setup_prompt(kGl, 14),
       "Escolle canto do mazo activo examinar. Hai 14 cartas dispoñibles. As cartas suspendidas "
       "e adiadas exclúense."},
  };
  expect_all(cases);
}

// The cause "denied" stays in English inside the translated sentences because the builder inserts
// it as received; translating it, where wanted, is up to the caller. Numbers keep their plain
// form, including the minus sign of -1.
TEST(MessageBuilders, FixedTemplatesInSpanishAndGalician) {
  const BuiltCase cases[] = {
      {msg_review_recorded(kEs, 57, 3, 20), "Se registró el repaso 57 para la carta 3 de 20."},
      {msg_review_recorded(kGl, -1, 3, 20), "Rexistrouse o repaso -1 para a carta 3 de 20."},
      {msg_file_read_failed(kEs, "/etc/velmor.ini", "denied"),
       "No se pudo leer /etc/velmor.ini: denied"},
      {msg_file_read_failed(kGl, "/etc/velmor.ini", "denied"),
       "Non se puido ler /etc/velmor.ini: denied"},
  };
  expect_all(cases);
}

// The questions are assembled from paragraphs translated one by one; the counted opening is
// the catalogue's and the joiners stay two line feeds.
TEST(MessageBuilders, QuestionsInSpanishAndGalicianStartWithTheCountedOpening) {
  // Each opening includes the two line feeds after it, so a match proves that the counted question
  // is a complete paragraph and that another one follows it.
  const struct {
    std::string text;
    std::string_view opening;
  } cases[] = {
      {msg_confirm_make_reversible(kEs, 1, true), "¿Hacer reversible 1 carta?\n\n"},
      {msg_confirm_make_reversible(kGl, 4, false), "Facer reversibles 4 cartas?\n\n"},
      {msg_confirm_undo_bulk_reversal(kEs, 2, false),
       "¿Eliminar 2 cartas inversas de la última reversión en bloque?\n\n"},
      {msg_confirm_undo_bulk_reversal(kGl, 1, true),
       "Eliminar 1 carta inversa da última reversión en bloque?\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.text.starts_with(c.opening)) << c.text;
  }
  // Same count and language, so the flag is the only difference between these two texts.
  const std::string with_note = msg_confirm_make_reversible(kEs, 1, true);
  const std::string without_note = msg_confirm_make_reversible(kEs, 1, false);
  ASSERT_GT(with_note.size(), without_note.size());
  // The flag may only append: the text without the note has to come back unchanged at the front,
  // followed by a blank line and the note.
  EXPECT_TRUE(with_note.starts_with(without_note + "\n\n"));
  // The two searched words come from the English note and the English paragraph on excluded cards.
  // Finding either would mean that this paragraph was left untranslated behind a translated
  // opening, which the checks on the opening alone would not reveal.
  EXPECT_EQ(with_note.find("overwritten"), std::string::npos) << with_note;
  EXPECT_EQ(without_note.find("Cards already"), std::string::npos) << without_note;
}

// The version number is written out in both expected texts, so raising it means editing both of
// them.
TEST(MessageBuilders, AboutTextNamesTheVersionInEveryLanguage) {
  EXPECT_EQ(msg_about_text(kEn),
            "Velmor\n\nCurrent version: 0.1.6\nStatus: beta\n\nAuthor: Velmor developers\nSupport: "
            "https://velmor.example.org/velmor.cgi/tktnew");
  // One expected text serves both languages because these labels happen to be spelled the same in
  // Spanish and Galician. The author and the support address are not translated.
  for (const Language language : {kEs, kGl}) {
    EXPECT_EQ(msg_about_text(language),
              "Velmor\n\nVersión actual: 0.1.6\nEstado: beta\n\nAutor: Velmor developers\nSoporte: "
              "https://velmor.example.org/velmor.cgi/tktnew");
  }
}

// Each builder's wording in Spanish and Galician is the catalogue's: none may come back in
// English, while the written values stay as they are.
std::vector<std::string> every_builder(Language language) {
  // The position in this list identifies a builder when two languages are compared, so entries
  // must not depend on the language. Builders that switch between texts appear once per variant:
  // msg_no_cards_schedulable with 5 and 0, and msg_confirm_scrub_review_db with three combinations
  // of its flags. Arguments are short fillers such as "e" and "/f", identical in each language, so
  // a difference between two results comes from the wording. A new builder takes part in the
  // translation check once it has a line here.
  return {
      msg_pass_started(language, 12),
      msg_forced_pass_started(language, 40),
      msg_flagged_pass_started(language, 4),
      msg_exam_pass_started(language, 7),
      msg_exam_pass_completed(language, 2),
      msg_ready_to_start_pass(language, 9),
      msg_pass_ended_early(language, 3, 20),
      msg_deck_loaded(language, 120, "Ready."),
      msg_review_recorded(language, 57, 3, 20),
      msg_review_recorded_pass_complete(language, 812, 15),
      msg_review_start_failed(language, "e"),
      msg_review_queue_failed(language, "e"),
      msg_scheduled_pass_start_failed(language, "e"),
      msg_schedule_preview_failed(language, "e"),
      msg_no_cards_schedulable(language, 5),
      msg_no_cards_schedulable(language, 0),
      msg_answer_record_failed(language, "/d", "e"),
      msg_pass_summary_record_failed(language, "/d", "e"),
      msg_exam_setup_prompt(language, 3),
      msg_exam_question_heading(language, 2, 10, "p"),
      msg_status_review_due_now(language, 120, 7),
      msg_status_next_review_in(language, 120, "3 h"),
      msg_status_no_review_scheduled(language, 1),
      msg_status_schedule_unavailable(language, 8),
      msg_card_added(language, 31),
      msg_card_added_to_deck(language, 32),
      msg_card_saved(language, 30),
      msg_card_removed(language, 4, 29),
      msg_cards_marked_reversible(language, 2),
      msg_bulk_reversal_undone(language, 6),
      msg_confirm_remove_card(language, "p"),
      msg_confirm_remove_card_with_reverse(language, "p"),
      msg_confirm_remove_reverse_card(language, "p"),
      msg_confirm_make_reversible(language, 3, true),
      msg_confirm_undo_bulk_reversal(language, 1, true),
      msg_file_read_failed(language, "/f", "e"),
      msg_file_write_failed(language, "/f", "e"),
      msg_deck_save_failed(language, "e"),
      msg_deck_read_failed(language, "/f", "e"),
      msg_deck_parse_failed(language, "/f", "e"),
      msg_deck_create_failed(language, "/f", "e"),
      msg_confirm_create_missing_deck(language, "/f"),
      msg_no_deck_open(language, "e", "/f", "/g"),
      msg_review_db_open_failed(language, "/f", "e"),
      msg_review_db_backup_failed(language, "/d", "/b", "e"),
      msg_review_db_backup_warning(language, "/d", "/b", "e"),
      msg_review_db_scrubbed(language, 0),
      msg_confirm_scrub_review_db(language, false, false),
      msg_confirm_scrub_review_db(language, true, false),
      msg_confirm_scrub_review_db(language, false, true),
      msg_confirm_reclaim_space(language, true),
      msg_backups_pruned(language, 4, 2),
      msg_audio_play_failed(language, "/a"),
      msg_review_report_saved(language, "/r"),
      msg_exam_report_saved(language, "/r"),
      msg_dashboard_report_saved(language, "/r"),
      msg_review_report_save_failed(language, "/r", "e"),
      msg_exam_report_save_failed(language, "/r", "e"),
      msg_dashboard_report_save_failed(language, "/r", "e"),
      msg_user_guide_missing(language, "/u"),
      msg_user_guide_open_failed(language, "/u"),
      msg_wiki_open_failed(language, "https://w"),
      msg_bug_report_open_failed(language, "https://b"),
  };
}

// Only inequality with the English text is tested here; the exact translations of selected
// messages are pinned in the table tests.
TEST(MessageBuilders, EveryBuilderIsTranslatedInSpanishAndGalician) {
  const std::vector<std::string> english = every_builder(kEn);
  for (const Language language : {kEs, kGl}) {
    const std::vector<std::string> translated = every_builder(language);
    // ASSERT leaves the test on a mismatch, so the loop below never indexes past the end of the
    // shorter vector.
    ASSERT_EQ(translated.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      // The index and the English text are printed because the failing value alone would not show
      // which entry of every_builder it came from.
      EXPECT_NE(translated[i], english[i]) << "builder " << i << ": " << english[i];
    }
  }
}

// Paragraphs are translated one by one; two confirmation questions with and without their note
// share the translated opening paragraph.
TEST(MessageBuilders, NotesFollowTheTranslatedQuestionAfterTwoLineFeeds) {
  // The text without a note serves as the reference: whatever a flag adds has to come after it.
  for (const Language language : {kEs, kGl}) {
    const std::string plain = msg_confirm_scrub_review_db(language, false, false);
    // The list holds its own copies of both strings and lives until the loop ends, so the
    // reference stays valid. With both flags true the note on disabled backups is used, with the
    // second alone the overwrite note.
    for (const std::string& with_note : {msg_confirm_scrub_review_db(language, true, true),
                                         msg_confirm_scrub_review_db(language, false, true)}) {
      EXPECT_TRUE(with_note.starts_with(plain + "\n\n")) << with_note;
      // The search starts at plain.size() + 2, the first character of the note after the blank
      // line. Finding no further line feed shows that exactly one paragraph was added and that the
      // text does not end in a line feed.
      EXPECT_EQ(with_note.find('\n', plain.size() + 2), std::string::npos) << with_note;
    }
    // Both results pass the checks above even if they carried the same note, so their difference
    // is tested separately.
    EXPECT_NE(msg_confirm_scrub_review_db(language, true, true),
              msg_confirm_scrub_review_db(language, false, true));
    // This question has a single flag, and true adds the advice about disabled backups in the same
    // way.
    const std::string reclaim = msg_confirm_reclaim_space(language, false);
    EXPECT_TRUE(msg_confirm_reclaim_space(language, true).starts_with(reclaim + "\n\n"));
  }
}

// Complete translated messages, including the ones made of several paragraphs, where the tests
// above look just at openings or at differences from English.
TEST(MessageBuilders, SampleTextsInSpanishAndGalician) {
  // The interval "2 horas" is passed in already translated, since the builder inserts it as it
  // stands, and the pending count is again a 0 written by the builder itself. The Galician
  // database question uses the flags true and false, which shows that the first flag alone is
  // enough for the note on disabled backups. The two bulk questions confirm the order of
  // paragraphs: question, scope, then the backup note.
  const BuiltCase cases[] = {
      {msg_pass_started(kEs, 12), "Se inició una pasada por 12 cartas."},
      {msg_pass_started(kGl, 12), "Iniciouse unha pasada por 12 cartas."},
      {msg_no_cards_schedulable(kEs, 5),
       "No se pudo programar ninguna carta para esta sesión. El mínimo de cartas por sesión es "
       "5."},
      {msg_no_cards_schedulable(kGl, 5),
       "Non se puido programar ningunha carta para esta sesión. O mínimo de cartas por sesión é "
       "5."},
      {msg_status_next_review_in(kEs, 120, "2 horas"),
       "Cartas: 120 en total; pendientes: 0; próximo repaso en 2 horas."},
      {msg_confirm_make_reversible(kEs, 3, true),
       "¿Hacer reversibles 3 cartas?\n\nSe excluyen las cartas que ya son reversibles, las "
       "marcadas como no reversibles y las que tienen respuestas duplicadas.\n\nLa copia de "
       "seguridad conservada de la base de datos de repaso se sobrescribirá antes de este "
       "cambio."},
      {msg_confirm_undo_bulk_reversal(kGl, 1, true),
       "Eliminar 1 carta inversa da última reversión en bloque?\n\nConservaranse as cartas "
       "orixinais e o historial de repasos.\n\nA copia de seguridade conservada da base de datos "
       "de repaso sobrescribirase antes deste cambio."},
      {msg_confirm_scrub_review_db(kGl, true, false),
       "Eliminar da base de datos de repaso os datos inactivos de cartas eliminadas e de cartas "
       "inversas inactivas?\n\nAs copias de seguridade da base de datos de repaso están "
       "desactivadas. Este proceso é irreversible."},
  };
  expect_all(cases);
}

}  // namespace
}  // namespace velmor
