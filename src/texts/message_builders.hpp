// One builder per message that carries values: the language and the values in, the finished
// text in that language out. Counts and ids are plain decimal digits, paths their display text,
// other texts are inserted unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "texts/messages.hpp"

namespace velmor {

// The version shown in the About text.
inline constexpr std::string_view kProgramVersion = "0.1.6";

// The template for this text, kAboutText, has {version} as its one placeholder, and
// kProgramVersion is the value for it. The catalogue key holds the placeholder and not the number,
// so a new version number leaves the translations matching.
std::string msg_about_text(Language language);

// Passes and answers.
std::string msg_pass_started(Language language, std::uint64_t total_cards);
std::string msg_forced_pass_started(Language language, std::uint64_t total_cards);
// kFlaggedPassStarted has two forms, so the count chooses the wording as well as filling in the
// number: 1 reads "1 flagged card", while 0 and 2 read "0 flagged cards" and "2 flagged cards".
std::string msg_flagged_pass_started(Language language, std::uint64_t total_cards);
std::string msg_exam_pass_started(Language language, std::uint64_t total_cards);
// The number is worded as answers, not cards: 12 reads "Completed exam pass with 12 answers."
std::string msg_exam_pass_completed(Language language, std::uint64_t total_cards);
std::string msg_ready_to_start_pass(Language language, std::uint64_t total_cards);
// Both counts have the same type, so swapped arguments still compile. The reviewed count comes
// first: 3 and 10 read "Ended the pass early after reviewing 3 of 10 cards."
std::string msg_pass_ended_early(Language language, std::uint64_t reviewed_cards,
                                 std::uint64_t total_cards);
// The instruction follows the card count as a sentence of its own and is inserted unchanged, so it
// must already be in the given language.
std::string msg_deck_loaded(Language language, std::uint64_t total_cards,
                            std::string_view phase_instruction);
// The id is signed and the two counts are unsigned, matching id_text and count_text: 41, 3 and 20
// read "Recorded review 41 for card 3 of 20."
std::string msg_review_recorded(Language language, std::int64_t review_id,
                                std::uint64_t completed_index, std::uint64_t total_cards);
std::string msg_review_recorded_pass_complete(Language language, std::int64_t review_id,
                                              std::uint64_t total_cards);
std::string msg_review_start_failed(Language language, std::string_view error);
std::string msg_review_queue_failed(Language language, std::string_view error);
std::string msg_scheduled_pass_start_failed(Language language, std::string_view error);
std::string msg_schedule_preview_failed(Language language, std::string_view error);
// Without a minimum (0) the text says that nothing is due and names no number.
std::string msg_no_cards_schedulable(Language language, std::uint64_t minimum_cards_per_session);
std::string msg_answer_record_failed(Language language, std::string_view review_db_path,
                                     std::string_view error);
// The text says that the individual answers were recorded, so it fits a failure of the summary
// alone; a lost answer has its own text in msg_answer_record_failed.
std::string msg_pass_summary_record_failed(Language language, std::string_view review_db_path,
                                           std::string_view error);

// Exams.
std::string msg_exam_setup_prompt(Language language, std::uint64_t active_card_count);
std::string msg_exam_question_heading(Language language, std::uint64_t current_question,
                                      std::uint64_t total_questions, std::string_view prompt);

// The ready screen's status line.
std::string msg_status_review_due_now(Language language, std::uint64_t total_cards,
                                      std::uint64_t due_cards);
// There is no due count to pass because the template has "due: 0" written in. The caller must have
// ruled out due cards, and the duration must come already written in the given language.
std::string msg_status_next_review_in(Language language, std::uint64_t total_cards,
                                      std::string_view duration);
std::string msg_status_no_review_scheduled(Language language, std::uint64_t total_cards);
// For a schedule that could not be determined; msg_status_no_review_scheduled instead states as a
// fact that nothing is scheduled.
std::string msg_status_schedule_unavailable(Language language, std::uint64_t total_cards);

// Cards.
std::string msg_card_added(Language language, std::uint64_t total_cards);
std::string msg_card_added_to_deck(Language language, std::uint64_t total_cards);
std::string msg_card_saved(Language language, std::uint64_t total_cards);
std::string msg_card_removed(Language language, std::uint64_t removed_card_number,
                             std::uint64_t total_cards);
std::string msg_cards_marked_reversible(Language language, std::uint64_t card_count);
std::string msg_bulk_reversal_undone(Language language, std::uint64_t card_count);
std::string msg_confirm_remove_card(Language language, std::string_view prompt_preview);
std::string msg_confirm_remove_card_with_reverse(Language language,
                                                 std::string_view prompt_preview);
std::string msg_confirm_remove_reverse_card(Language language, std::string_view prompt_preview);
// The flag concerns the retained review database backup and goes with
// kBackupWillBeOverwrittenNote, a paragraph translated apart from the question. The question
// itself depends on the count: 1 reads "Make 1 card reversible?".
std::string msg_confirm_make_reversible(Language language, std::uint64_t card_count,
                                        bool backup_will_be_overwritten);
std::string msg_confirm_undo_bulk_reversal(Language language, std::uint64_t card_count,
                                           bool backup_will_be_overwritten);

// Files, the deck and the review database.
std::string msg_file_read_failed(Language language, const std::filesystem::path& path,
                                 std::string_view source);
std::string msg_file_write_failed(Language language, const std::filesystem::path& path,
                                  std::string_view source);
std::string msg_deck_save_failed(Language language, std::string_view source);
// A rewrite refused because another program changed the deck file since Velmor read it.
std::string msg_deck_changed_elsewhere(Language language, const std::filesystem::path& path);
std::string msg_deck_read_failed(Language language, const std::filesystem::path& path,
                                 std::string_view source);
std::string msg_deck_parse_failed(Language language, const std::filesystem::path& path,
                                  std::string_view source);
std::string msg_deck_create_failed(Language language, const std::filesystem::path& path,
                                   std::string_view source);
std::string msg_confirm_create_missing_deck(Language language, std::string_view deck_path);
std::string msg_no_deck_open(Language language, std::string_view error,
                             const std::filesystem::path& deck_path,
                             const std::filesystem::path& review_db_path);
std::string msg_review_db_open_failed(Language language, const std::filesystem::path& path,
                                      std::string_view source);
std::string msg_review_db_backup_failed(Language language, std::string_view review_db_path,
                                        std::string_view backup_dir, std::string_view error);
std::string msg_review_db_backup_warning(Language language, std::string_view review_db_path,
                                         std::string_view backup_dir, std::string_view error);
std::string msg_review_db_scrubbed(Language language, std::uint64_t removed_rows);
// At most one note: backups being off wins over the backup being overwritten.
std::string msg_confirm_scrub_review_db(Language language, bool backups_off,
                                        bool backup_will_be_overwritten);
std::string msg_confirm_reclaim_space(Language language, bool backups_off);
std::string msg_backups_pruned(Language language, std::uint64_t removed_count,
                               std::uint64_t kept_count);
// A deck backup was made, but the older backups it should have replaced were not removed.
std::string msg_deck_backup_prune_warning(Language language, std::string_view error);
std::string msg_audio_play_failed(Language language, std::string_view path);

// Reports.
std::string msg_review_report_saved(Language language, std::string_view path);
std::string msg_exam_report_saved(Language language, std::string_view path);
std::string msg_dashboard_report_saved(Language language, std::string_view path);
std::string msg_review_report_save_failed(Language language, std::string_view path,
                                          std::string_view error);
std::string msg_exam_report_save_failed(Language language, std::string_view path,
                                        std::string_view error);
std::string msg_dashboard_report_save_failed(Language language, std::string_view path,
                                             std::string_view error);

// Help pages.
std::string msg_user_guide_missing(Language language, const std::filesystem::path& path);
// For a guide that is there but did not open; a file that was not found belongs to
// msg_user_guide_missing.
std::string msg_user_guide_open_failed(Language language, const std::filesystem::path& path);
std::string msg_wiki_open_failed(Language language, std::string_view url);
std::string msg_bug_report_open_failed(Language language, std::string_view url);

}  // namespace velmor
