/*
 * Carries a review pass from its start to its stored record. The three starts share one routine
 * that reads the clock, purges ended states, builds a queue of study-item indices, hands it to the
 * engine and backs up the database. The running pass sits in the state's session slot, whose phase
 * holds first the prompt marker and then the guess: deferring needs the former, grading the
 * latter. A grade or deferral goes to the store before the pass moves on, so a refused write
 * leaves the card in hand. Expected failures become text; broken invariants throw.
 */
#include "app/study/review_passes.hpp"

#include <span>
#include <stdexcept>
#include <utility>

#include "app/files/backups.hpp"
#include "app/files/review_db_backup.hpp"
#include "engine/random.hpp"
#include "engine/review_queue.hpp"
#include "platform/expected.hpp"
#include "platform/saturating.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"
#include "texts/messages.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// One day, counted from the moment of deferral and not from midnight: a card deferred at 17:09 UTC
// is deferred until 17:09 UTC the next day.
constexpr std::int64_t kDeferralSeconds = 86'400;

// Scheduled stands apart: only it goes through the scheduler and the minimum per session, and only
// its refusal clears an older pass. The other two differ from each other in the candidates they
// shuffle.
enum class PassKind : std::uint8_t { Scheduled, Unscheduled, Flagged };

// The English sentence is itself what translate looks up, so rewording a literal at a call changes
// the lookup as well.
std::string fixed_text(const AppState& state, std::string_view english) {
  return std::string(translate(language_code(state.language), english));
}

// Every random order of one start comes from the same clock reading as its start time.
std::uint64_t seed_of(const UnixTime& now) {
  return static_cast<std::uint64_t>(now.nanos);
}

std::string clock_failure_text(const AppState& state, PassKind kind, std::string_view error) {
  return kind == PassKind::Flagged ? msg_review_queue_failed(state.language, error)
                                   : msg_scheduled_pass_start_failed(state.language, error);
}

std::string no_cards_text(const AppState& state, PassKind kind) {
  return fixed_text(state, kind == PassKind::Flagged ? "No flagged cards are available to review."
                                                     : "No cards are available to start a pass.");
}

// Only the scheduled text names the session minimum, because only that queue is built with it. The
// other kinds reuse the text for an empty card list.
std::string nothing_to_review_text(const AppState& state, PassKind kind) {
  if (kind == PassKind::Scheduled) {
    return msg_no_cards_schedulable(state.language, state.settings.minimum_cards_per_session);
  }
  return no_cards_text(state, kind);
}

std::string started_text(const AppState& state, PassKind kind, std::uint64_t total_cards) {
  switch (kind) {
    case PassKind::Scheduled:
      return msg_pass_started(state.language, total_cards);
    case PassKind::Unscheduled:
      return msg_forced_pass_started(state.language, total_cards);
    case PassKind::Flagged:
      return msg_flagged_pass_started(state.language, total_cards);
  }
  return {};
}

// Wording for the exception in start_pass when the engine refuses a queue that was already found
// non-empty. It is not meant for the status line, so it is not translated.
std::string_view empty_queue_invariant(PassKind kind) {
  switch (kind) {
    case PassKind::Scheduled:
      return "non-empty review queue checked before session start";
    case PassKind::Unscheduled:
      return "non-empty deck creates a non-empty forced review queue";
    case PassKind::Flagged:
      return "non-empty flagged review queue checked before session start";
  }
  return {};
}

// The keys kept out of scheduled and unscheduled queues. They are loaded anew for each start, and
// the deferred set holds only for the time it was asked for.
struct ActiveSets {
  DatumKeySet suspended;
  DatumKeySet deferred;
};

std::expected<ActiveSets, std::string> load_active_sets(const AppState& state,
                                                        std::span<const StudyItem> items,
                                                        std::int64_t now) {
  VELMOR_ASSIGN_OR_RETURN(DatumKeySet suspended, suspended_key_set(state, items));
  VELMOR_ASSIGN_OR_RETURN(DatumKeySet deferred, deferred_key_set(state, items, now));
  return ActiveSets{std::move(suspended), std::move(deferred)};
}

// The queue of a scheduled pass as study-item indices: the active items paired with their keys,
// ordered by the scheduler, each entry mapped back through its position among the candidates.
std::expected<std::vector<std::size_t>, std::string> scheduled_queue(
    const AppState& state, std::span<const StudyItem> items, const UnixTime& now) {
  VELMOR_ASSIGN_OR_RETURN(const CardScheduleMap schedules, load_schedules_by_key(state, items));
  VELMOR_ASSIGN_OR_RETURN(const ActiveSets sets, load_active_sets(state, items, now.secs));
  // Holds positions in items, so candidate n below stands for items[active[n]].
  const std::vector<std::size_t> active =
      collect_item_indices_where(items, sets.suspended, sets.deferred);
  std::vector<ReviewCandidate> candidates;
  candidates.reserve(active.size());
  for (const std::size_t index : active) {
    // The candidate refers to the item instead of copying it. This relies on the items outliving
    // the queue building, which they do: pass_queue owns them until it returns.
    candidates.push_back(ReviewCandidate{items[index].datum_key, std::cref(items[index])});
  }
  const QueueConfig config{state.settings.minimum_cards_per_session, now.secs, seed_of(now)};
  std::vector<std::size_t> queue;
  for (const ReviewQueueItem& entry : build_review_queue(candidates, schedules, config)) {
    // key_index counts among the candidates, not among the items. With active {0, 2, 5}, a
    // key_index of 1 means item 2; pushing the 1 itself would queue an item that was filtered out.
    queue.push_back(active[entry.key_index]);
  }
  return queue;
}

// Loads no schedules, as due times play no part in these kinds. The flagged lookup gets the time
// because it leaves out deferred cards itself.
std::expected<std::vector<std::size_t>, std::string> shuffled_candidates(
    const AppState& state, PassKind kind, std::span<const StudyItem> items, const UnixTime& now) {
  std::vector<std::size_t> candidates;
  if (kind == PassKind::Flagged) {
    VELMOR_ASSIGN_OR_RETURN(candidates, flagged_review_indices(state, items, now.secs));
  } else {
    VELMOR_ASSIGN_OR_RETURN(const ActiveSets sets, load_active_sets(state, items, now.secs));
    candidates = collect_item_indices_where(items, sets.suspended, sets.deferred);
  }
  // The shuffle comes after the filtering, so the seed orders only cards that will be shown.
  shuffle_indices(candidates, seed_of(now));
  return candidates;
}

// The count travels with the indices because the item list they point into is dropped when
// pass_queue returns.
struct PassQueue {
  std::vector<std::size_t> indices;
  std::size_t item_count = 0;  // the study items the indices refer to
};

std::expected<PassQueue, std::string> pass_queue(const AppState& state, PassKind kind,
                                                 const UnixTime& now) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<StudyItem> items, load_study_items(state));
  // Only the chosen branch runs, so a shuffled pass never pays for loading schedules.
  std::expected<std::vector<std::size_t>, std::string> indices =
      kind == PassKind::Scheduled ? scheduled_queue(state, items, now)
                                  : shuffled_candidates(state, kind, items, now);
  if (!indices) {
    return std::unexpected(std::move(indices.error()));
  }
  // The size is that of the whole loaded list and not of the queue: indices {4, 1} from six items
  // go with 6, the bound that each index stays below.
  return PassQueue{std::move(*indices), items.size()};
}

// A failed start never leaves a new pass; a scheduled one leaves no older pass either.
void refuse_start(AppState& state, PassKind kind, std::string text) {
  if (kind == PassKind::Scheduled) {
    state.session.reset();
  }
  state.status_message = std::move(text);
}

// The steps are ordered by what they may disturb. A clock failure or an empty card list changes
// nothing but the message, so a running pass goes on. A failed purge clears the session for every
// kind, and after that refuse_start decides by kind. The new pass takes the slot only once the
// engine has accepted its queue.
void start_pass(AppState& state, PassKind kind) {
  const std::expected<UnixTime, std::string> now = now_unix_time_or_text();
  if (!now) {
    state.status_message = clock_failure_text(state, kind, now.error());
    return;
  }
  if (state.cards.empty()) {
    state.status_message = no_cards_text(state, kind);
    return;
  }
  // Runs before pass_queue, so that the queue is built from what the purge has left.
  if (auto purged = purge_ended_states(state, now->secs); !purged) {
    state.session.reset();
    state.status_message = msg_review_queue_failed(state.language, purged.error());
    return;
  }
  std::expected<PassQueue, std::string> queue = pass_queue(state, kind, *now);
  if (!queue) {
    refuse_start(state, kind, msg_review_queue_failed(state.language, queue.error()));
    return;
  }
  if (queue->indices.empty()) {
    refuse_start(state, kind, nothing_to_review_text(state, kind));
    return;
  }
  // Read now because the next statement moves the indices away, while the status text still needs
  // their number.
  const std::uint64_t total_cards = queue->indices.size();
  auto pass = start_review_pass(std::move(queue->indices), queue->item_count,
                                kind == PassKind::Scheduled, seed_of(*now), now->secs);
  // An empty queue was turned away above, so a refusal here is a programming error and is thrown
  // instead of shown.
  if (!pass) {
    throw std::logic_error(std::string(empty_queue_invariant(kind)) + ": " +
                           std::string(debug_name(pass.error())));
  }
  state.session = std::move(*pass);
  state.last_due_count.reset();
  // Taken before any answer of this pass can be stored, so the copy shows the database as it was
  // when the pass began.
  const std::optional<std::string> note = backup_review_db_for_session(state);
  state.status_message = append_status_note(started_text(state, kind, total_cards), note);
}

std::string review_db_text(const AppState& state) {
  return path_display_text(state.review_db_path);
}

// The record is filled by position, not by name. A field moved or added in ReviewPassRecord must
// be followed here, and swapping two of the three neighbouring counts would still compile.
ReviewPassRecord pass_record_of(const ReviewPassSummary& summary) {
  return ReviewPassRecord{summary.items,
                          summary.started_at_unix_seconds,
                          summary.finished_at_unix_seconds,
                          static_cast<std::int64_t>(summary.initial_cards),
                          static_cast<std::int64_t>(summary.total_cards),
                          static_cast<std::int64_t>(summary.unique_reviewed_cards),
                          summary.scheduled,
                          summary.ended_early};
}

// The step shared by both public backup functions. It ignores the backup policy, which they check
// first, and returns the bare error text for them to word as a warning or as a failure.
std::expected<void, std::string> backup_review_db(AppState& state) {
  auto copied = backup_review_database(state.review_db_path, state.backups_dir, state.review_store);
  if (!copied) {
    return std::unexpected(std::string(display_text(copied.error())));
  }
  return {};
}

}  // namespace

void start_scheduled_pass(AppState& state) {
  start_pass(state, PassKind::Scheduled);
}
void start_unscheduled_pass(AppState& state) {
  start_pass(state, PassKind::Unscheduled);
}
void start_flagged_pass(AppState& state) {
  start_pass(state, PassKind::Flagged);
}

void show_response_after_guess(AppState& state, PromptGuess guess) {
  if (state.session) {
    // From here on the phase byte is the guess itself, and record_current_feedback casts it back.
    // No PromptGuess value may therefore equal kPromptShownPhase, or an answered prompt would look
    // like a waiting one.
    state.session->phase = static_cast<std::uint8_t>(guess);
  }
  state.status_message = fixed_text(state, "Response shown.");
}

std::optional<ReviewPassSummary> record_current_feedback(AppState& state, RecallFeedback grade) {
  const std::optional<StudyItem> item = current_session_item(state);
  if (!item) {
    state.status_message = fixed_text(state, "No datum is available to record.");
    return std::nullopt;
  }
  if (state.session->phase == kPromptShownPhase) {
    state.status_message = fixed_text(state, "Prompt guess required before feedback.");
    return std::nullopt;
  }
  const auto guess = static_cast<PromptGuess>(state.session->phase);
  // The store comes first. If it fails, the pass is untouched, and the same card can be graded
  // again with the guess already given.
  const auto recorded = record_review_in_state(state, item->datum_key, grade, guess);
  if (!recorded) {
    state.status_message = msg_answer_record_failed(state.language, review_db_text(state),
                                                    store_error_text(recorded.error()));
    return std::nullopt;
  }
  // The pass logs the id and time that the store returned, not a second clock reading, so both
  // sides describe the same review.
  std::optional<PassAnswerResult> answered = record_pass_answer(
      state.session, grade, guess, recorded->id, recorded->reviewed_at_unix_seconds);
  if (!answered) {
    throw std::logic_error("recording feedback requires a running review session");
  }
  if (!answered->complete) {
    state.status_message = msg_review_recorded(state.language, recorded->id, answered->position,
                                               answered->queue_length);
    return std::nullopt;
  }
  // A failure here undoes neither the answer nor the completion: the pass is still reported
  // complete, with the warning added to the message.
  const std::optional<std::string> note = record_pass_in_store(state, answered->summary);
  state.status_message = append_status_note(
      msg_review_recorded_pass_complete(state.language, recorded->id, answered->queue_length),
      note);
  return std::move(answered->summary);
}

// A refusal hands its text back and leaves the status message alone, unlike
// record_current_feedback, which writes its refusals there. The other outcomes set the message
// themselves.
DeferOutcome defer_current_review_card(AppState& state) {
  if (!state.session || state.session->phase != kPromptShownPhase) {
    return defer_outcome::Refused{fixed_text(state, "Prompt guess required before feedback.")};
  }
  const std::optional<StudyItem> item = current_session_item(state);
  if (!item) {
    return defer_outcome::Refused{fixed_text(state, "No datum is available to record.")};
  }
  const std::expected<UnixTime, std::string> now = now_unix_time_or_text();
  if (!now) {
    return defer_outcome::Refused{now.error()};
  }
  // The sum stops at the largest value instead of overflowing, which is undefined for signed
  // integers. Storing before removal means that a failed write leaves the card in the pass.
  if (auto deferred = defer_card_until(state.review_store, item->datum_key,
                                       saturating_add(now->secs, kDeferralSeconds));
      !deferred) {
    return defer_outcome::Refused{store_error_text(deferred.error())};
  }
  const PassRemovalOutcome removed = remove_current_from_pass(state.session, now->secs);
  const std::string deferred_text = fixed_text(state, "Card deferred until tomorrow.");
  if (std::holds_alternative<pass_removal::StillRunning>(removed)) {
    state.status_message = deferred_text;
    return defer_outcome::Continues{};
  }
  if (!std::holds_alternative<pass_removal::Ended>(removed)) {
    // The phase was checked above, so the pass cannot refuse the removal.
    throw std::logic_error("deferred card removed from a pass awaiting its guess");
  }
  // A reference into the local variant, valid until this function returns; the Completed outcome
  // below gets its own copy.
  const std::optional<ReviewPassSummary>& summary = std::get<pass_removal::Ended>(removed).summary;
  // A pass that ended with its cards deferred and none answered has no summary, so there is
  // nothing to store and the message gets no note.
  const std::optional<std::string> note =
      summary ? record_pass_in_store(state, *summary) : std::nullopt;
  state.status_message = append_status_note(deferred_text, note);
  // Done only when the deferral ended the pass; a pass still running has returned above.
  refresh_rows_and_selection(state);
  if (summary) {
    return defer_outcome::Completed{*summary};
  }
  return defer_outcome::EndedWithoutAnswers{};
}

// Unlike a start or a deferral, this does not refuse when the clock cannot be read: a default time
// stands in, so a pass can still be closed.
std::optional<ReviewPassSummary> end_pass_early(AppState& state) {
  // A clock before 1970 ends the pass at its start.
  const std::int64_t now = now_unix_time().value_or(UnixTime{}).secs;
  std::optional<ReviewPassSummary> summary = close_running_pass(state.session, now);
  if (!summary) {
    state.status_message = fixed_text(state, "No cards are available for review.");
    return std::nullopt;
  }
  const std::optional<std::string> note = record_pass_in_store(state, *summary);
  state.status_message = append_status_note(
      msg_pass_ended_early(state.language, summary->reviewed_cards, summary->total_cards), note);
  return summary;
}

// Returns the warning instead of setting the status message, because each caller appends it to a
// message of its own. The pass is over by then, and a failure does not bring it back.
std::optional<std::string> record_pass_in_store(AppState& state, const ReviewPassSummary& summary) {
  if (auto recorded = record_review_pass(state.review_store, pass_record_of(summary)); !recorded) {
    return msg_pass_summary_record_failed(state.language, review_db_text(state),
                                          store_error_text(recorded.error()));
  }
  return std::nullopt;
}

// An empty result covers both a copy made and a policy of Off, so the start has a note to show
// only on failure.
std::optional<std::string> backup_review_db_for_session(AppState& state) {
  if (state.settings.review_db_backup_policy == ReviewDbBackupPolicy::Off) {
    return std::nullopt;
  }
  if (auto copied = backup_review_db(state); !copied) {
    return msg_review_db_backup_warning(state.language, review_db_text(state),
                                        path_display_text(state.backups_dir), copied.error());
  }
  return std::nullopt;
}

// A policy of Off counts as success, so the caller's operation goes ahead without a copy. Failure
// is an error here and not a note, since the caller has to stop on it.
std::expected<void, std::string> backup_review_db_after_change(AppState& state) {
  if (state.settings.review_db_backup_policy == ReviewDbBackupPolicy::Off) {
    return {};
  }
  if (auto copied = backup_review_db(state); !copied) {
    return std::unexpected(msg_review_db_backup_failed(state.language, review_db_text(state),
                                                       path_display_text(state.backups_dir),
                                                       copied.error()));
  }
  return {};
}

// Reorders the caller's vector in place. The order depends only on the seed and the incoming
// order, so callers must pass the indices in a stable order to get a repeatable result.
void shuffle_indices(std::vector<std::size_t>& indices, std::uint64_t seed) {
  seeded_shuffle(std::span(indices), seed);
}

}  // namespace velmor
