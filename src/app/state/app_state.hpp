// The application state: the open deck with its review database, the running pass, the ready
// list's view, the card audio and the status text, and the shared cell every handler reaches it
// through. Also the opening of a deck, the deck file rewrite after a card change, the readers of
// the review database on the state's behalf, the ready rows with the selection and the due
// count, and the start-up deck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cards/deck_file_record.hpp"
#include "app/files/settings.hpp"
#include "app/state/borrow_cell.hpp"
#include "app/study/card_audio_state.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_names.hpp"
#include "cardlist/ready_list_sort.hpp"
#include "engine/card_schedule.hpp"
#include "engine/deck_format.hpp"
#include "engine/review_session.hpp"
#include "engine/study_item.hpp"
#include "platform/io_error.hpp"
#include "platform/path_text.hpp"
#include "store/error.hpp"
#include "store/store.hpp"
#include "texts/messages.hpp"

namespace velmor {

class ReviewCache;

// The flag that the window's refresh raises while it refills the ready list. Only a scope
// raises it, so a refill that ends by an exception cannot leave it raised; it can be raised
// while the state is only read.
class ListRefreshFlag {
 public:
  class Scope {
   public:
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { flag_->raised_ = previous_; }

   private:
    friend ListRefreshFlag;
    explicit Scope(const ListRefreshFlag& flag) : flag_(&flag), previous_(flag.raised_) {
      flag.raised_ = true;
    }

    const ListRefreshFlag* flag_;
    bool previous_;
  };

  [[nodiscard]] Scope raise() const { return Scope(*this); }
  bool is_raised() const { return raised_; }

 private:
  mutable bool raised_ = false;
};

struct AppState {
  explicit AppState(ReviewStore store);
  AppState(AppState&&);
  AppState& operator=(AppState&&);
  ~AppState();

  // Due cards found by the last due-count refresh; empty at open and after a pass start.
  std::optional<std::uint64_t> last_due_count;
  Path deck_path;
  Path review_db_path;
  Path backups_dir;
  // In file order; after an open every card has an id.
  std::vector<DeckCard> cards;
  std::string ready_text_filter;
  std::string status_message;
  // The selected study item, found again by this key after every rebuild.
  std::optional<DatumKey> selected_key;
  EffectiveSettings settings;
  DeckMetadata metadata;
  // V2 once the deck file carries its version header.
  DeckVersion deck_version = DeckVersion::V2;
  // The deck file as this state last read or wrote it: a card or deck change that would rewrite
  // the file is refused once another program has changed it.
  DeckFileRecord deck_file;
  // Queried by operations that only read the state, so it is reachable through const.
  mutable ReviewStore review_store;
  // The running review pass or exam pass.
  ReviewPassSlot session;
  BorrowCell<ReadyRows> visible_rows;
  BorrowCell<CardAudioState> audio;
  ReadyCardFilter ready_card_filter = ReadyCardFilter::All;
  Language language = Language::English;
  ReadyCardSort ready_card_sort = ReadyCardSort::DeckOrder;
  ReadyCardSortDirection ready_card_sort_direction = ReadyCardSortDirection::Ascending;
  ListRefreshFlag list_refresh_in_progress;
  // What the state derives from the cards and the review database, kept between operations and
  // checked against both before each use (see review_cache.hpp).
  std::unique_ptr<BorrowCell<ReviewCache>> review_cache;
};

using SharedAppState = std::shared_ptr<BorrowCell<AppState>>;

SharedAppState make_shared_app_state(AppState state);

// ---- Opening a deck -----------------------------------------------------------------------

// Opens the deck and its review database, repairing both once where the deck lacks its header,
// card ids or still has legacy reversal exclusions. The error is a translated text.
[[nodiscard]] std::expected<AppState, std::string> open_app_state(
    const Path& deck_path, const Path& review_db_path, Language language,
    const EffectiveSettings& settings);
// The same with the review database beside the deck.
[[nodiscard]] std::expected<AppState, std::string> open_deck_at_path(
    const Path& deck_path, Language language, const EffectiveSettings& settings);

// Marks non-reversible every card not yet marked whose key is in the exclusion set, under its
// key now or under the key it had before it was given an id (`earlier_keys`, one per card, or
// empty). Whether any card changed.
bool mark_legacy_non_reversible(std::span<DeckCard> cards, std::span<const DatumKey> earlier_keys,
                                const DatumKeySet& exclusions);

// ---- Study items, selection and the current pass item ------------------------------------

[[nodiscard]] std::expected<std::vector<StudyItem>, std::string> load_study_items(
    const AppState& state);
// The items, or the cards alone (no reverse items) when the reversal keys cannot be read.
std::vector<StudyItem> load_study_items_or_cards(const AppState& state);
// Selects the study item at that index; an index past the items changes nothing.
void select_item_at(AppState& state, std::size_t index);
// The item under the running pass's cursor; none without a pass, or when the item list it
// indexes cannot be rebuilt or no longer reaches that far.
std::optional<StudyItem> current_session_item(const AppState& state);
std::optional<DeckCard> clone_current_review_item(const AppState& state);

// Renders, backs up and replaces the deck file with the new cards, then takes them, drops the
// pass, selects `select_key`, rebuilds the rows and sets the status. A failure changes nothing;
// a deck file that another program changed since the state read it is refused, and kept.
[[nodiscard]] std::expected<void, std::string> write_deck_file(AppState& state,
                                                               std::vector<DeckCard> new_cards,
                                                               std::optional<DatumKey> select_key,
                                                               std::string success_text);

// ---- Readers of the review database (errors are the store's English text) ----------------

[[nodiscard]] std::expected<DatumKeySet, std::string> load_reversal_keys(const AppState& state);
[[nodiscard]] std::expected<DatumKeySet, std::string> load_flagged_keys(const AppState& state);
[[nodiscard]] std::expected<DatumKeySet, std::string> load_suspended_keys(const AppState& state);
// Keys whose deferral ends after `now`.
[[nodiscard]] std::expected<DatumKeySet, std::string> load_deferred_keys(const AppState& state,
                                                                         std::int64_t now);
// Items without a stored schedule are left out.
[[nodiscard]] std::expected<CardScheduleMap, std::string> load_schedules_by_key(
    const AppState& state, std::span<const StudyItem> items);
// Deletes ended card states; the number deleted.
[[nodiscard]] std::expected<std::uint64_t, std::string> purge_ended_states(AppState& state,
                                                                           std::int64_t now);

// The stored sets narrowed to the keys of the given items.
[[nodiscard]] std::expected<DatumKeySet, std::string> flagged_key_set(
    const AppState& state, std::span<const StudyItem> items);
[[nodiscard]] std::expected<DatumKeySet, std::string> suspended_key_set(
    const AppState& state, std::span<const StudyItem> items);
[[nodiscard]] std::expected<DatumKeySet, std::string> deferred_key_set(
    const AppState& state, std::span<const StudyItem> items, std::int64_t now);
// The keys of the deck cards marked non-reversible.
DatumKeySet non_reversible_key_set(const AppState& state);

bool is_active_candidate(const StudyItem& item, const DatumKeySet& suspended,
                         const DatumKeySet& deferred);
bool is_flagged_candidate(const StudyItem& item, const DatumKeySet& flagged,
                          const DatumKeySet& suspended, const DatumKeySet& deferred);

// Indices of the items neither suspended nor deferred at `now`, ascending.
[[nodiscard]] std::expected<std::vector<std::size_t>, std::string> exam_candidate_indices(
    const AppState& state, std::span<const StudyItem> items, std::int64_t now);
// Indices of the flagged items neither suspended nor deferred at `now`, ascending.
[[nodiscard]] std::expected<std::vector<std::size_t>, std::string> flagged_review_indices(
    const AppState& state, std::span<const StudyItem> items, std::int64_t now);
// The flagged review candidates now (a clock before 1970 counts as time 0).
[[nodiscard]] std::expected<std::uint64_t, std::string> count_flagged_review_candidates(
    const AppState& state);

// ---- Text helpers --------------------------------------------------------------------------

std::string store_error_text(const StoreError& error);
std::string file_write_error_text(Language language, const Path& path, const IoError& error);
// The text, or the text, one blank and the note.
std::string append_status_note(std::string text, const std::optional<std::string>& note);

// ---- Collection helpers (each keeps the order of its input) -------------------------------

std::vector<std::size_t> collect_item_indices_where(std::span<const StudyItem> items,
                                                    const DatumKeySet& suspended,
                                                    const DatumKeySet& deferred);
std::optional<StudyItem> find_item_by_key(std::vector<StudyItem> items, std::string_view key);
std::vector<DatumKey> datum_keys_at(std::span<const DeckCard> cards,
                                    std::span<const std::size_t> positions);
// The indices in [begin, end) whose item matches the filter text.
std::vector<std::size_t> text_filter_indices(std::span<const StudyItem> items, std::size_t begin,
                                             std::size_t end, std::string_view filter_text);
void append_keys_except(std::vector<DatumKey>& keys, std::vector<DatumKey> further,
                        std::string_view except);

// ---- Ready rows, selection and the due count ----------------------------------------------

struct ReadyDueCount {
  std::uint64_t scheduled = 0;  // the length of the queue a scheduled pass would take now
  std::uint64_t due = 0;        // its entries that are due, not top-up

  bool operator==(const ReadyDueCount&) const = default;
};

// The rows the ready list shows; when the review facts cannot be read, every item of the list
// callers use that matches the filter text, in item order.
ReadyRows compute_visible_rows(const AppState& state);
// Rebuilds the rows and keeps the selection on its card while that card is listed, else moves
// it to the first row (or clears it).
void refresh_rows_and_selection(AppState& state);
// Selects the study item of a list row; false when nothing changed (the list being refilled, a
// negative row or one past the rows, or the row already selected).
bool select_ready_row(const SharedAppState& shared, std::int64_t row);
bool selected_card_is_listed(const AppState& state);
// The filter choice's count for each kind over the items matching the filter text; none when
// the review facts cannot be read.
std::optional<ReadyFilterCounts> compute_ready_filter_counts(const AppState& state);
bool deck_has_study_items(const AppState& state);
[[nodiscard]] std::expected<ReadyDueCount, std::string> compute_ready_due_count(
    const AppState& state);

// ---- Writes that the derived facts follow without a reload --------------------------------

// record_review_now, after which the cached facts re-read the one key it wrote instead of
// reloading the deck's.
[[nodiscard]] std::expected<RecordedReview, StoreError> record_review_in_state(
    const AppState& state, std::string_view datum_key, RecallFeedback recall_feedback,
    PromptGuess prompt_guess);

// ---- The start-up deck and new deck files -------------------------------------------------

// The deck open last (as the settings file names it), else the default deck beside the
// executable, created empty when missing; with the list view of the settings file.
[[nodiscard]] std::expected<AppState, std::string> open_startup_deck(
    Language language, const EffectiveSettings& settings);
// Creates a new empty deck file (never over an existing one) and opens it.
[[nodiscard]] std::expected<AppState, std::string> create_and_open_deck(
    const Path& deck_path, Language language, const EffectiveSettings& settings);
// The configured path when its file information can be read, else the default.
Path existing_path_or_default(const Path& default_path, const Path& configured_path);

}  // namespace velmor
