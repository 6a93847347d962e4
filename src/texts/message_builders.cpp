/*
 * Builds the messages that carry values: each public function pairs an English template with named
 * values and returns the finished text for the given language. Most go through the small helpers
 * at the top, one for each recurring set of names, which end in builder::fill. Texts whose wording
 * depends on a number first have their form picked by builder::counted, and texts without values
 * come from builder::fixed. Numbers and filesystem paths are turned into text here, while strings
 * arriving as views are handed on as they are. Nothing is kept between calls, so the functions can
 * be called in any order.
 */
#include "texts/message_builders.hpp"

#include "platform/path_text.hpp"
#include "texts/builder_support.hpp"
#include "texts/message_templates.hpp"
#include "texts/message_values.hpp"

namespace velmor {
namespace {

using builder::fill;
namespace t = templates;

// For templates whose wording is the same for every count. `name` must be the placeholder name
// used in the template, as it is the only link between the value and its place in the text.
std::string count_message(Language language, std::string_view english, std::string_view name,
                          std::uint64_t count) {
  // Value texts made inside the braces are temporaries that live until the whole return expression
  // is done. That is long enough, because the result is a string that owns its characters.
  return fill(language, english, {{name, count_text(count)}});
}

// A counted text: the form chosen by the count, then the count filled in.
std::string counted_message(Language language, t::PluralTemplate forms, std::string_view name,
                            std::uint64_t count) {
  // One count both picks the form and fills the gap, so the grammar and the number shown cannot
  // disagree.
  return count_message(language, builder::counted(language, forms, count), name, count);
}

// The text goes in as the caller gives it, so a filesystem path has to be turned into display text
// before it gets here.
std::string text_message(Language language, std::string_view english, std::string_view name,
                         std::string_view text) {
  return fill(language, english, {{name, text}});
}

// Takes a real path and converts it itself, unlike path_and_error below, whose path is already
// text. The second name differs as well, "source" here and "error" there, so a template fits only
// one of the two helpers.
std::string path_and_source(Language language, std::string_view english,
                            const std::filesystem::path& path, std::string_view source) {
  return fill(language, english, {{"path", path_display_text(path)}, {"source", source}});
}

std::string path_and_error(Language language, std::string_view english, std::string_view path,
                           std::string_view error) {
  return fill(language, english, {{"path", path}, {"error", error}});
}

// The name is "review_db_path" and not "path", so templates written for path_and_error cannot be
// used here.
std::string database_and_error(Language language, std::string_view english,
                               std::string_view review_db_path, std::string_view error) {
  return fill(language, english, {{"review_db_path", review_db_path}, {"error", error}});
}

// One set of values for both the backup failure and the backup warning; the two differ only in the
// template.
std::string backup_message(Language language, std::string_view english,
                           std::string_view review_db_path, std::string_view backup_dir,
                           std::string_view error) {
  return fill(language, english,
              {{"review_db_path", review_db_path}, {"backup_dir", backup_dir}, {"error", error}});
}

// The counted question, its fixed paragraph, and the backup note when the backup is overwritten.
std::string counted_question_with_note(Language language, t::PluralTemplate question,
                                       std::string_view with_paragraph, std::uint64_t card_count,
                                       bool backup_will_be_overwritten) {
  // Built in two steps because only the question varies with the count. For 3 cards, the form for
  // 3 is filled in first and the finished sentence then goes into the fixed paragraph as the value
  // "opening".
  const std::string opening = counted_message(language, question, "card_count", card_count);
  std::string text = text_message(language, with_paragraph, "opening", opening);
  if (backup_will_be_overwritten) {
    // The note becomes a paragraph of its own after a blank line. It has no values, so it comes
    // from builder::fixed.
    text.append("\n\n");
    text.append(builder::fixed(language, t::kBackupWillBeOverwrittenNote));
  }
  return text;
}

std::string paragraphs(Language language, std::string_view first, std::string_view note) {
  std::string text(builder::fixed(language, first));
  // An empty note means there is nothing to add; without this check the text would end in a stray
  // blank line.
  if (!note.empty()) {
    text.append("\n\n");
    text.append(builder::fixed(language, note));
  }
  return text;
}

}  // namespace

std::string msg_about_text(Language language) {
  // The version comes from the program's own constant, so callers have nothing to pass but the
  // language.
  return text_message(language, t::kAboutText, "version", kProgramVersion);
}

std::string msg_pass_started(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kPassStarted, "total_cards", total_cards);
}

std::string msg_forced_pass_started(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kForcedPassStarted, "total_cards", total_cards);
}

// This template is a set of plural forms, while the ones for ordinary and forced passes are single
// texts. A template changed from one kind to the other needs the other helper too.
std::string msg_flagged_pass_started(Language language, std::uint64_t total_cards) {
  return counted_message(language, t::kFlaggedPassStarted, "total_cards", total_cards);
}

std::string msg_exam_pass_started(Language language, std::uint64_t total_cards) {
  return counted_message(language, t::kExamPassStarted, "total_cards", total_cards);
}

std::string msg_exam_pass_completed(Language language, std::uint64_t total_cards) {
  return counted_message(language, t::kExamPassCompleted, "total_cards", total_cards);
}

std::string msg_ready_to_start_pass(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kReadyToStartPass, "total_cards", total_cards);
}

// Neither count changes the wording, since a plural form can follow just one number and this text
// shows two.
std::string msg_pass_ended_early(Language language, std::uint64_t reviewed_cards,
                                 std::uint64_t total_cards) {
  return fill(
      language, t::kPassEndedEarly,
      {{"reviewed_cards", count_text(reviewed_cards)}, {"total_cards", count_text(total_cards)}});
}

// phase_instruction is placed inside the translated sentence as it comes, so the caller should
// supply it in the same language.
std::string msg_deck_loaded(Language language, std::uint64_t total_cards,
                            std::string_view phase_instruction) {
  return fill(language, t::kDeckLoaded,
              {{"total_cards", count_text(total_cards)}, {"phase_instruction", phase_instruction}});
}

// The id is signed and goes through id_text, apart from the two counts. completed_index is shown
// as given: no 1 is added, so a caller holding a zero-based position must add it first.
std::string msg_review_recorded(Language language, std::int64_t review_id,
                                std::uint64_t completed_index, std::uint64_t total_cards) {
  return fill(language, t::kReviewRecorded,
              {{"review_id", id_text(review_id)},
               {"completed_index", count_text(completed_index)},
               {"total_cards", count_text(total_cards)}});
}

// For the answer that ends a pass: it takes no completed_index and shows only the id and the
// total.
std::string msg_review_recorded_pass_complete(Language language, std::int64_t review_id,
                                              std::uint64_t total_cards) {
  return fill(language, t::kReviewRecordedPassComplete,
              {{"review_id", id_text(review_id)}, {"total_cards", count_text(total_cards)}});
}

// This and the next three messages take just the error text and differ only in their template;
// what went wrong must already be worded by the caller.
std::string msg_review_start_failed(Language language, std::string_view error) {
  return text_message(language, t::kReviewStartFailed, "error", error);
}

std::string msg_review_queue_failed(Language language, std::string_view error) {
  return text_message(language, t::kReviewQueueFailed, "error", error);
}

std::string msg_scheduled_pass_start_failed(Language language, std::string_view error) {
  return text_message(language, t::kScheduledPassStartFailed, "error", error);
}

std::string msg_schedule_preview_failed(Language language, std::string_view error) {
  return text_message(language, t::kSchedulePreviewFailed, "error", error);
}

std::string msg_no_cards_schedulable(Language language, std::uint64_t minimum_cards_per_session) {
  // A minimum of 0 would make a sentence about a minimum meaningless, so a fixed text without
  // numbers is used. With a minimum of 5, the other template is filled with 5.
  if (minimum_cards_per_session == 0) {
    return std::string(builder::fixed(language, t::kNoCardsDue));
  }
  return count_message(language, t::kNoCardsSchedulable, "minimum_cards_per_session",
                       minimum_cards_per_session);
}

// The database path arrives as text here, while msg_review_db_open_failed takes a filesystem path
// and has it converted.
std::string msg_answer_record_failed(Language language, std::string_view review_db_path,
                                     std::string_view error) {
  return database_and_error(language, t::kAnswerRecordFailed, review_db_path, error);
}

std::string msg_pass_summary_record_failed(Language language, std::string_view review_db_path,
                                           std::string_view error) {
  return database_and_error(language, t::kPassSummaryRecordFailed, review_db_path, error);
}

std::string msg_exam_setup_prompt(Language language, std::uint64_t active_card_count) {
  return counted_message(language, t::kExamSetupPrompt, "active_card_count", active_card_count);
}

// current_question is printed unchanged, so it must already count from 1 if the first question is
// to read as 1. The prompt is the card's own text and is passed on uncut.
std::string msg_exam_question_heading(Language language, std::uint64_t current_question,
                                      std::uint64_t total_questions, std::string_view prompt) {
  return fill(language, t::kExamQuestionHeading,
              {{"current_question", count_text(current_question)},
               {"total_questions", count_text(total_questions)},
               {"prompt", prompt}});
}

// The status line has four variants, and the caller picks among them. This one does not check
// due_cards, so a count of 0 would still be announced as due.
std::string msg_status_review_due_now(Language language, std::uint64_t total_cards,
                                      std::uint64_t due_cards) {
  return fill(language, t::kStatusReviewDueNow,
              {{"total_cards", count_text(total_cards)}, {"due_cards", count_text(due_cards)}});
}

// The duration is a ready-made phrase, not a number of seconds; its units and its language are
// settled before the call.
std::string msg_status_next_review_in(Language language, std::uint64_t total_cards,
                                      std::string_view duration) {
  return fill(language, t::kStatusNextReviewIn,
              {{"total_cards", count_text(total_cards)}, {"duration", duration}});
}

std::string msg_status_no_review_scheduled(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kStatusNoReviewScheduled, "total_cards", total_cards);
}

// Kept apart from msg_status_no_review_scheduled: an unavailable schedule is not the same as one
// with nothing planned, though both lines show only the total.
std::string msg_status_schedule_unavailable(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kStatusScheduleUnavailable, "total_cards", total_cards);
}

std::string msg_card_added(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kCardAdded, "total_cards", total_cards);
}

std::string msg_card_added_to_deck(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kCardAddedToDeck, "total_cards", total_cards);
}

std::string msg_card_saved(Language language, std::uint64_t total_cards) {
  return count_message(language, t::kCardSaved, "total_cards", total_cards);
}

// Both numbers are shown as given. Nothing is subtracted for the removed card, so total_cards must
// be the figure that is to appear, and removed_card_number must already be in the numbering the
// user sees.
std::string msg_card_removed(Language language, std::uint64_t removed_card_number,
                             std::uint64_t total_cards) {
  return fill(language, t::kCardRemoved,
              {{"removed_card_number", count_text(removed_card_number)},
               {"total_cards", count_text(total_cards)}});
}

std::string msg_cards_marked_reversible(Language language, std::uint64_t card_count) {
  return counted_message(language, t::kCardsMarkedReversible, "card_count", card_count);
}

// Has plural forms of its own rather than sharing those of msg_cards_marked_reversible, so the
// wording of each can change independently.
std::string msg_bulk_reversal_undone(Language language, std::uint64_t card_count) {
  return counted_message(language, t::kBulkReversalUndone, "card_count", card_count);
}

// The preview is not shortened here, so a caller that wants a short question must cut the prompt
// itself.
std::string msg_confirm_remove_card(Language language, std::string_view prompt_preview) {
  return text_message(language, t::kConfirmRemoveCard, "prompt_preview", prompt_preview);
}

// For a removal that concerns a card together with its reverse; msg_confirm_remove_reverse_card
// asks about the reverse alone. Callers must choose the right one, as all three take the same
// arguments and the compiler cannot tell a mix-up.
std::string msg_confirm_remove_card_with_reverse(Language language,
                                                 std::string_view prompt_preview) {
  return text_message(language, t::kConfirmRemoveCardWithReverse, "prompt_preview", prompt_preview);
}

std::string msg_confirm_remove_reverse_card(Language language, std::string_view prompt_preview) {
  return text_message(language, t::kConfirmRemoveReverseCard, "prompt_preview", prompt_preview);
}

// The question and its surrounding paragraph are a pair and must be changed together: the first
// supplies the opening that the second has a place for.
std::string msg_confirm_make_reversible(Language language, std::uint64_t card_count,
                                        bool backup_will_be_overwritten) {
  return counted_question_with_note(language, t::kMakeReversibleQuestion, t::kConfirmMakeReversible,
                                    card_count, backup_will_be_overwritten);
}

// Same structure as the question above but with its own pair of templates; the two share only the
// backup note.
std::string msg_confirm_undo_bulk_reversal(Language language, std::uint64_t card_count,
                                           bool backup_will_be_overwritten) {
  return counted_question_with_note(language, t::kUndoBulkReversalQuestion,
                                    t::kConfirmUndoBulkReversal, card_count,
                                    backup_will_be_overwritten);
}

std::string msg_file_read_failed(Language language, const std::filesystem::path& path,
                                 std::string_view source) {
  return path_and_source(language, t::kFileReadFailed, path, source);
}

std::string msg_file_write_failed(Language language, const std::filesystem::path& path,
                                  std::string_view source) {
  return path_and_source(language, t::kFileWriteFailed, path, source);
}

// Takes no path, unlike the read, parse and create failures, so the text cannot say which file was
// meant unless `source` does.
std::string msg_deck_save_failed(Language language, std::string_view source) {
  return text_message(language, t::kDeckSaveFailed, "source", source);
}

// text_message knows nothing of filesystem paths, so the conversion happens here and not in the
// helper.
std::string msg_deck_changed_elsewhere(Language language, const std::filesystem::path& path) {
  return text_message(language, t::kDeckChangedElsewhere, "path", path_display_text(path));
}

std::string msg_deck_read_failed(Language language, const std::filesystem::path& path,
                                 std::string_view source) {
  return path_and_source(language, t::kDeckReadFailed, path, source);
}

std::string msg_deck_parse_failed(Language language, const std::filesystem::path& path,
                                  std::string_view source) {
  return path_and_source(language, t::kDeckParseFailed, path, source);
}

std::string msg_deck_create_failed(Language language, const std::filesystem::path& path,
                                   std::string_view source) {
  return path_and_source(language, t::kDeckCreateFailed, path, source);
}

// The path is already text here, whereas msg_deck_create_failed takes a filesystem path; callers
// of both have to mind the difference.
std::string msg_confirm_create_missing_deck(Language language, std::string_view deck_path) {
  return text_message(language, t::kConfirmCreateMissingDeck, "deck_path", deck_path);
}

// Names the deck and the review database together with the error, and no helper covers these three
// names, so it calls fill directly and converts both paths itself.
std::string msg_no_deck_open(Language language, std::string_view error,
                             const std::filesystem::path& deck_path,
                             const std::filesystem::path& review_db_path) {
  return fill(language, t::kNoDeckOpen,
              {{"error", error},
               {"deck_path", path_display_text(deck_path)},
               {"review_db_path", path_display_text(review_db_path)}});
}

std::string msg_review_db_open_failed(Language language, const std::filesystem::path& path,
                                      std::string_view source) {
  return path_and_source(language, t::kReviewDbOpenFailed, path, source);
}

std::string msg_review_db_backup_failed(Language language, std::string_view review_db_path,
                                        std::string_view backup_dir, std::string_view error) {
  return backup_message(language, t::kReviewDbBackupFailed, review_db_path, backup_dir, error);
}

// The same values as the failure above under a different template. The argument order also
// matches, and all three are views, so swapping two of them would compile and put them in the
// wrong places.
std::string msg_review_db_backup_warning(Language language, std::string_view review_db_path,
                                         std::string_view backup_dir, std::string_view error) {
  return backup_message(language, t::kReviewDbBackupWarning, review_db_path, backup_dir, error);
}

// A count of 0 goes through the choice of form like any other number; there is no separate text
// for an empty result.
std::string msg_review_db_scrubbed(Language language, std::uint64_t removed_rows) {
  return counted_message(language, t::kReviewDbScrubbed, "removed_rows", removed_rows);
}

std::string msg_confirm_scrub_review_db(Language language, bool backups_off,
                                        bool backup_will_be_overwritten) {
  // backups_off is tested first and wins when both flags are set, since with backups off the
  // overwrite note would not apply. With only the second flag set the overwrite note is shown, and
  // with neither the empty view makes paragraphs leave the note out.
  const std::string_view note = backups_off                  ? t::kScrubBackupsOffNote
                                : backup_will_be_overwritten ? t::kBackupWillBeOverwrittenNote
                                                             : std::string_view();
  return paragraphs(language, t::kConfirmScrubReviewDb, note);
}

// Only one condition adds a note here; no overwrite warning is offered, and with backups on the
// text is a single paragraph.
std::string msg_confirm_reclaim_space(Language language, bool backups_off) {
  return paragraphs(language, t::kConfirmReclaimSpace,
                    backups_off ? t::kReclaimBackupsOffNote : std::string_view());
}

std::string msg_backups_pruned(Language language, std::uint64_t removed_count,
                               std::uint64_t kept_count) {
  return fill(
      language, t::kBackupsPruned,
      {{"removed_count", count_text(removed_count)}, {"kept_count", count_text(kept_count)}});
}

std::string msg_deck_backup_prune_warning(Language language, std::string_view error) {
  return text_message(language, t::kDeckBackupPruneWarning, "error", error);
}

// Takes only the path, so the cause of the failure is not part of the message.
std::string msg_audio_play_failed(Language language, std::string_view path) {
  return text_message(language, t::kAudioPlayFailed, "path", path);
}

std::string msg_review_report_saved(Language language, std::string_view path) {
  return text_message(language, t::kReviewReportSaved, "path", path);
}

std::string msg_exam_report_saved(Language language, std::string_view path) {
  return text_message(language, t::kExamReportSaved, "path", path);
}

std::string msg_dashboard_report_saved(Language language, std::string_view path) {
  return text_message(language, t::kDashboardReportSaved, "path", path);
}

// The three save failures use path_and_error because their paths come as text; handing them to
// path_and_source would also fill the wrong second name.
std::string msg_review_report_save_failed(Language language, std::string_view path,
                                          std::string_view error) {
  return path_and_error(language, t::kReviewReportSaveFailed, path, error);
}

std::string msg_exam_report_save_failed(Language language, std::string_view path,
                                        std::string_view error) {
  return path_and_error(language, t::kExamReportSaveFailed, path, error);
}

std::string msg_dashboard_report_save_failed(Language language, std::string_view path,
                                             std::string_view error) {
  return path_and_error(language, t::kDashboardReportSaveFailed, path, error);
}

// Only the location is reported. It is converted here for the same reason as in
// msg_deck_changed_elsewhere.
std::string msg_user_guide_missing(Language language, const std::filesystem::path& path) {
  return text_message(language, t::kUserGuideMissing, "path", path_display_text(path));
}

std::string msg_user_guide_open_failed(Language language, const std::filesystem::path& path) {
  return text_message(language, t::kUserGuideOpenFailed, "path", path_display_text(path));
}

// The address is inserted exactly as passed, with no shortening or escaping in this function; the
// same holds for the message below.
std::string msg_wiki_open_failed(Language language, std::string_view url) {
  return text_message(language, t::kWikiOpenFailed, "url", url);
}

std::string msg_bug_report_open_failed(Language language, std::string_view url) {
  return text_message(language, t::kBugReportOpenFailed, "url", url);
}

}  // namespace velmor
