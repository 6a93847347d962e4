// The English texts of the message builders, the time phrases and the report texts. Each is
// the catalogue key of its translations, so it must stay byte for byte as users see it.
#pragma once

#include <string_view>

namespace velmor::templates {

// A counted text: the singular is used for a count of exactly 1 and is the catalogue key.
struct PluralTemplate {
  // translate_plural looks a counted text up by this form alone, so an edit here loses both
  // translated forms and the text falls back to English.
  std::string_view singular;
  // Used for 0 as well as for 2 and more. It takes no part in the lookup: an edit here changes the
  // English text while the old translations are still found.
  std::string_view plural;
};

// The About box; the author and support lines are part of the catalogue key.
inline constexpr std::string_view kAboutText =
    "Velmor\n\nCurrent version: {version}\nStatus: beta\n\nAuthor: Velmor developers\nSupport: "
    "https://velmor.example.org/velmor.cgi/tktnew";

// Builders of one template, and counted builders.
inline constexpr std::string_view kPassStarted = "Started a pass through {total_cards} cards.";
inline constexpr std::string_view kCardAdded = "Card added. {total_cards} cards.";
inline constexpr PluralTemplate kExamSetupPrompt{
    "Choose how much of the active deck to examine. {active_card_count} card is available. "
    "Suspended and deferred cards are excluded.",
    "Choose how much of the active deck to examine. {active_card_count} cards are available. "
    "Suspended and deferred cards are excluded."};
inline constexpr PluralTemplate kExamPassStarted{
    "Started an exam pass through {total_cards} card.",
    "Started an exam pass through {total_cards} cards."};
inline constexpr std::string_view kForcedPassStarted =
    "Force started a pass through all {total_cards} cards.";
inline constexpr PluralTemplate kExamPassCompleted{
    "Completed exam pass with {total_cards} answer.",
    "Completed exam pass with {total_cards} answers."};
inline constexpr std::string_view kFileReadFailed = "Could not read {path}: {source}";
inline constexpr std::string_view kDeckSaveFailed = "Could not save deck: {source}";
inline constexpr std::string_view kConfirmCreateMissingDeck =
    "The selected deck file does not exist.\n\nCreate an empty deck there?\n\n{deck_path}";
inline constexpr std::string_view kDeckLoaded = "Loaded {total_cards} cards. {phase_instruction}";
inline constexpr std::string_view kCardRemoved =
    "Removed card {removed_card_number}. {total_cards} cards.";
inline constexpr std::string_view kDeckParseFailed =
    "Could not parse deck file {path}: {source}\n\nThe deck file was not changed. Check the deck "
    "text, especially prompt/response separators and card terminators.";
inline constexpr std::string_view kFileWriteFailed =
    "Could not write {path}: {source}\n\nThe requested change was not saved. Check write "
    "permission, available disk space, and whether another program is locking the file.";
inline constexpr std::string_view kDeckChangedElsewhere =
    "The deck file {path} was changed by another program after Velmor read it.\n\nThe requested "
    "change was not saved, so that the other program's changes are kept. Reopen the deck to go "
    "on with the file as it is now.";
// The prompt is card text and may hold braces. With the single pass of translate_with_args, a
// prompt such as "{total_questions}" is shown as typed and does not turn into a number.
inline constexpr std::string_view kExamQuestionHeading =
    "Question {current_question} of {total_questions}: {prompt}";
inline constexpr PluralTemplate kFlaggedPassStarted{
    "Started an unscheduled pass through {total_cards} flagged card.",
    "Started an unscheduled pass through {total_cards} flagged cards."};
inline constexpr std::string_view kDeckCreateFailed =
    "Could not create deck file {path}: {source}\n\nNo deck was opened. Check that the folder is "
    "writable and then restart Velmor or open another deck.";
inline constexpr std::string_view kPassEndedEarly =
    "Ended the pass early after reviewing {reviewed_cards} of {total_cards} cards.";
inline constexpr std::string_view kReviewStartFailed = "Unable to start review. {error}";
inline constexpr std::string_view kCardAddedToDeck = "Card added. {total_cards} cards in deck.";
// Makes two promises that the caller has to keep: nothing was stored for this answer, and the pass
// has not moved on to the next card.
inline constexpr std::string_view kAnswerRecordFailed =
    "Could not record the answer in review database {review_db_path}: {error}\n\nThe answer was "
    "not recorded and the current card remains in the review pass.";
inline constexpr std::string_view kStatusReviewDueNow =
    "Cards: {total_cards} total; due: {due_cards}; review due now.";
inline constexpr std::string_view kReadyToStartPass =
    "Ready to start a new pass through {total_cards} cards.";
inline constexpr std::string_view kDeckReadFailed =
    "Could not read deck file {path}: {source}\n\nNo deck data were loaded. Check that the file "
    "exists, that you have permission to read it, and that it is not locked by another program.";
inline constexpr std::string_view kReviewRecorded =
    "Recorded review {review_id} for card {completed_index} of {total_cards}.";
inline constexpr std::string_view kExamReportSaved = "Saved exam report: {path}";
// The error stands as a paragraph of its own, so it should read as a complete sentence. Both paths
// come before the advice, which refers to them as "these files".
inline constexpr std::string_view kNoDeckOpen =
    "No deck is currently open.\n\n{error}\n\nDeck file: {deck_path}\nReview database: "
    "{review_db_path}\n\nFix the file or folder permissions, close any program locking these "
    "files, or open another deck.";
inline constexpr std::string_view kReviewRecordedPassComplete =
    "Recorded review {review_id} and completed all {total_cards} cards.";
inline constexpr std::string_view kReviewReportSaved = "Saved review report: {path}";
inline constexpr std::string_view kCardSaved = "Card saved. {total_cards} cards.";
inline constexpr std::string_view kUserGuideMissing =
    "The compiled user guide was not found:\n\n{path}";
inline constexpr std::string_view kAudioPlayFailed = "Could not play audio file: {path}";
// The zero is part of the text, so this template suits a deck without due cards;
// kStatusReviewDueNow is the one that takes a due count.
inline constexpr std::string_view kStatusNextReviewIn =
    "Cards: {total_cards} total; due: 0; next review in {duration}.";
// Promises that the review data stays in the database, so the removal behind this question must
// leave those rows alone. kConfirmRemoveCardWithReverse promises the same for the reverse card
// that goes with its parent.
inline constexpr std::string_view kConfirmRemoveReverseCard =
    "Remove the selected reverse card?\n\n{prompt_preview}\n\nThis removes only the generated "
    "reverse direction. Its review data remains in the database and can be recovered by making the "
    "parent card reversible again.";
inline constexpr std::string_view kReviewQueueFailed = "Could not build the review queue: {error}";
inline constexpr std::string_view kConfirmRemoveCard =
    "Remove the selected card?\n\n{prompt_preview}";
inline constexpr std::string_view kReviewDbOpenFailed =
    "Could not open review database {path}: {source}\n\nThe deck file was not changed. If the "
    "database is locked, close other Velmor windows or programs using it. If the database does not "
    "exist, Velmor normally creates it; check that the folder is writable.";
inline constexpr std::string_view kScheduledPassStartFailed =
    "Could not start the scheduled pass: {error}";
inline constexpr PluralTemplate kCardsMarkedReversible{"Marked {card_count} card reversible.",
                                                       "Marked {card_count} cards reversible."};
inline constexpr std::string_view kDeckBackupPruneWarning =
    "Warning: old deck backups could not be pruned: {error}";
// Two independent counts stand in one text, while a PluralTemplate chooses its form by a single
// count. The wording is therefore fixed: 4 and 10 read "Deleted 4 obsolete backups. Kept 10
// backups."
inline constexpr std::string_view kBackupsPruned =
    "Deleted {removed_count} obsolete backups. Kept {kept_count} backups.";
inline constexpr PluralTemplate kReviewDbScrubbed{
    "Scrubbed review database and removed {removed_rows} dormant row.",
    "Scrubbed review database and removed {removed_rows} dormant rows."};
// For operations that change the database and must not run without a backup.
// kReviewDbBackupWarning covers the same failure where review carries on, so the two differ in
// what they say happened next.
inline constexpr std::string_view kReviewDbBackupFailed =
    "Could not back up review database {review_db_path} to {backup_dir}: {error}\n\nThe "
    "database-changing operation was stopped before making changes.";
inline constexpr std::string_view kBugReportOpenFailed =
    "The bug report page could not be opened:\n\n{url}";
inline constexpr std::string_view kUserGuideOpenFailed =
    "The user guide could not be opened:\n\n{path}";
// The advice is the same as in kReviewReportSaveFailed and kDashboardReportSaveFailed, but each
// text is a key of its own. A change to the shared wording has to be made in all three and in
// their translations.
inline constexpr std::string_view kExamReportSaveFailed =
    "Could not save exam report to {path}: {error}\n\nThe report was not saved. Check write "
    "permission, available disk space, and whether another program is locking the reports "
    "directory.";
inline constexpr std::string_view kWikiOpenFailed =
    "The project wiki could not be opened:\n\n{url}";
inline constexpr std::string_view kPassSummaryRecordFailed =
    "Warning: could not record the review pass summary in {review_db_path}: {error}\n\nIndividual "
    "card answers were recorded, but the pass-level summary may be missing from later analysis.";
inline constexpr std::string_view kReviewReportSaveFailed =
    "Could not save review report to {path}: {error}\n\nThe report was not saved. Check write "
    "permission, available disk space, and whether another program is locking the reports "
    "directory.";
inline constexpr std::string_view kStatusNoReviewScheduled =
    "Cards: {total_cards} total; no review scheduled.";
inline constexpr PluralTemplate kBulkReversalUndone{
    "Removed {card_count} reverse card from the last bulk reversal.",
    "Removed {card_count} reverse cards from the last bulk reversal."};
inline constexpr std::string_view kStatusScheduleUnavailable =
    "Cards: {total_cards} total; schedule unavailable.";
inline constexpr std::string_view kConfirmRemoveCardWithReverse =
    "Remove the selected card?\n\n{prompt_preview}\n\nThis card has a generated reverse card. "
    "Removing the parent card removes the reverse card from the prompt list too. The reverse "
    "review data remains in the database and can be recovered by restoring a deck backup that "
    "contains this parent card.";
inline constexpr std::string_view kDashboardReportSaved = "Saved learning dashboard report: {path}";
inline constexpr std::string_view kReviewDbBackupWarning =
    "Warning: could not back up review database {review_db_path} to {backup_dir}: "
    "{error}\n\nReview can continue, but the retained database backup was not refreshed.";
inline constexpr std::string_view kSchedulePreviewFailed =
    "Warning: could not preview scheduled cards: {error}";
inline constexpr std::string_view kDashboardReportSaveFailed =
    "Could not save learning dashboard report to {path}: {error}\n\nThe report was not saved. "
    "Check write permission, available disk space, and whether another program is locking the "
    "reports directory.";

// Questions assembled from paragraphs; each paragraph is translated by itself.
inline constexpr std::string_view kConfirmScrubReviewDb =
    "Delete dormant review database data for removed cards and inactive reverse cards?";
inline constexpr std::string_view kScrubBackupsOffNote =
    "Review database backups are off. This process is irreversible.";
// Names no particular change, so this one paragraph can serve the scrub question and both bulk
// reversal questions, whose builders each take a backup_will_be_overwritten flag.
inline constexpr std::string_view kBackupWillBeOverwrittenNote =
    "The retained review database backup will be overwritten before this change.";
inline constexpr std::string_view kConfirmReclaimSpace =
    "Reclaim unused space in the review database? This rewrites the database file and may take "
    "some time.";
// Advises a backup, where kScrubBackupsOffNote calls the process irreversible; scrubbing deletes
// rows, while reclaiming rewrites the file. The two notes are not interchangeable.
inline constexpr std::string_view kReclaimBackupsOffNote =
    "Review database backups are off. Make sure you have a backup if you are concerned.";
inline constexpr PluralTemplate kUndoBulkReversalQuestion{
    "Remove {card_count} reverse card from the last bulk reversal?",
    "Remove {card_count} reverse cards from the last bulk reversal?"};
// The opening is a finished question made from kUndoBulkReversalQuestion. It must be translated
// and have its count filled in first, because inserted values are not translated. A count of 1
// gives "Remove 1 reverse card from the last bulk reversal?", then a blank line and the sentence
// about what is kept.
inline constexpr std::string_view kConfirmUndoBulkReversal =
    "{opening}\n\nParent cards and review history will be kept.";
inline constexpr PluralTemplate kMakeReversibleQuestion{"Make {card_count} card reversible?",
                                                        "Make {card_count} cards reversible?"};
// Built like kConfirmUndoBulkReversal, with kMakeReversibleQuestion as the opening. The count in
// that opening should leave out the cards named here as excluded, or the two paragraphs contradict
// each other.
inline constexpr std::string_view kConfirmMakeReversible =
    "{opening}\n\nCards already reversible, cards marked non-reversible, and cards with "
    "duplicate responses are excluded.";

// Minimum per session: a number only when there is a minimum.
inline constexpr std::string_view kNoCardsSchedulable =
    "No cards could be scheduled for this session. Minimum cards per session is "
    "{minimum_cards_per_session}.";
// Has no placeholder, so the advice to raise the minimum stands without a number; it replaces
// kNoCardsSchedulable when the minimum is 0.
inline constexpr std::string_view kNoCardsDue =
    "No cards are currently due. Increase the minimum cards per session in Options to review "
    "extra cards.";

// Relative times.
inline constexpr std::string_view kDurationIn = "in {duration} ({timestamp})";
// The direction is in the words, so the duration carries no sign: "3 days" gives "3 days ago",
// followed by the timestamp in brackets. A future time needs kDurationIn.
inline constexpr std::string_view kDurationAgo = "{duration} ago ({timestamp})";

// Unit words of the durations.
inline constexpr PluralTemplate kSecondWord{"second", "seconds"};
// The unit words hold no number, so the count has to be written beside them, and the same count
// must choose the form: 1 goes with "minute", 0 and 5 with "minutes".
inline constexpr PluralTemplate kMinuteWord{"minute", "minutes"};
inline constexpr PluralTemplate kHourWord{"hour", "hours"};
inline constexpr PluralTemplate kDayWord{"day", "days"};
inline constexpr PluralTemplate kWeekWord{"week", "weeks"};
inline constexpr PluralTemplate kMonthWord{"month", "months"};
inline constexpr PluralTemplate kYearWord{"year", "years"};

// Joins a minutes part and a seconds part; deliberately not a catalogue key, so it stays as it
// is in every language.
inline constexpr std::string_view kMinutesSeconds = "{minutes} {seconds}";

// Pass and exam summaries, their report files, and the main window's pass texts.
inline constexpr std::string_view kPassEndedEarlyOpening = "Ended the pass early.";
// One of three openings, with kPassEndedEarlyOpening and kUnscheduledPassCompleted, for the
// {opening} of kReviewPassSummary. Each is a key of its own and has to be translated before it is
// inserted.
inline constexpr std::string_view kScheduledPassCompleted = "Completed one scheduled pass.";
inline constexpr std::string_view kUnscheduledPassCompleted = "Completed one unscheduled pass.";
// The figures "1." to "4." before the answer labels are fixed text, not values; the counts follow
// the colons. The times must arrive with their units written out, as the template adds none.
inline constexpr std::string_view kReviewPassSummary =
    "{opening}\n\nUnique cards reviewed: {unique_reviewed_cards}\nQuestions answered: "
    "{reviewed_cards} of {total_cards}\nTotal time: {total_time}\nTime per question: "
    "{time_per_question}\nTime per unique card: {time_per_unique_card}\n\nBefore response:\nNot "
    "answered: {not_answered_count}\n1. Don't know: {dont_know_count}\n2. Probably don't know: "
    "{probably_dont_know_count}\n3. Probably know: {probably_know_count}\n4. Certainly know: "
    "{certainly_know_count}\n\nRecall feedback:\n1. Again: {again_count}\n2. Hard: "
    "{hard_count}\n3. Good: {good_count}\n4. Easy: {easy_count}";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
// The percent sign is part of the text, so the percentage is passed as digits alone. The value for
// {ended_early} is a word such as kYes or kNo, translated before it is inserted.
inline constexpr std::string_view kExamSummary =
    "Exam summary\n\nQuestions selected: {total_questions}\nAnswers submitted: "
    "{submitted_answers}\nCorrect answers: {correct_answers} ({correct_percentage}%)\nExact "
    "matches: {exact_matches}\nAccepted non-exact answers: {accepted_non_exact}\nIncorrect "
    "answers: {incorrect_answers}\nTotal time: {elapsed}\nTime per question: "
    "{time_per_question}\nEnded early: {ended_early}\n\nThis exam did not change review history "
    "or scheduling.";
// The summary is a complete text placed last. Since inserted values are not scanned again, braces
// inside it or in a path stay as they are. kExamReport differs in its title alone but is a
// separate key.
inline constexpr std::string_view kReviewReport =
    "Review report\n\nDeck: {deck_path}\nReview database: {review_db_path}\nStarted: "
    "{started_at}\nFinished: {finished_at}\n\n{summary}";
inline constexpr std::string_view kExamReport =
    "Exam report\n\nDeck: {deck_path}\nReview database: {review_db_path}\nStarted: "
    "{started_at}\nFinished: {finished_at}\n\n{summary}";
inline constexpr std::string_view kReviewStatusLine =
    "{last_status} Card {card_number} of {total_cards}. {phase_instruction}";
// For a schedule that is not known, as opposed to kScheduledNone, which states that the number is
// 0.
inline constexpr std::string_view kScheduledUnknown = "Scheduled now: unknown.";
inline constexpr std::string_view kScheduledNone = "Scheduled now: 0. No cards are due.";
// The value for {due_cards} has to bring its own word, as the brackets add none: 20 with "5 due"
// gives "Scheduled now: 20 (5 due)." kScheduledAllDue drops the brackets.
inline constexpr std::string_view kScheduledWithDue =
    "Scheduled now: {scheduled_cards} ({due_cards}).";
inline constexpr std::string_view kScheduledAllDue = "Scheduled now: {scheduled_cards}.";
// The English forms are equal, so the count makes no difference in English. The pair is still
// needed because a translation can have a different word for one and for several.
inline constexpr PluralTemplate kDueWord{"due", "due"};
// The scheduled text is one of the "Scheduled now" lines above. Each ends with its own full stop,
// so none follows the placeholder here, while the other values on these lines get theirs from the
// template.
inline constexpr std::string_view kStartOfPassSummary =
    "Deck: {total_cards} cards.\nMinimum per session: {minimum_cards_per_session}.\n"
    "{scheduled_text}\nReview database: {review_db_path}.\n\nStart: due cards, filled to "
    "minimum.\nForce Start: all cards not suspended or deferred, random order.";

// Deck information.
inline constexpr std::string_view kDeckVersionLabel = "Deck version";
// The labels carry no colon or space; whatever stands between a label and its value has to be
// added where they are put together.
inline constexpr std::string_view kTitleLabel = "Title";
inline constexpr std::string_view kAuthorLabel = "Author";
inline constexpr std::string_view kDescriptionLabel = "Description";
inline constexpr std::string_view kUrlLabel = "URL";
inline constexpr std::string_view kNone = "None";

}  // namespace velmor::templates
