// What the main window shows, decided from the application state without the toolkit: the mode,
// the status line and bar, the card menu's labels and enabled states, the sort checks, and the
// ready screen or the review panels. The window code only applies a view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.hpp"

namespace velmor {

enum class MainWindowMode : std::uint8_t { Ready, Guess, Grade };

MainWindowMode main_window_mode(const AppState& state);

// Which card and database menu items are enabled; true enables.
struct MenuEnablement {
  bool deck_editable = false;  // add card, add batch, scrub, reclaim, edit deck metadata
  bool edit_card = false;
  bool remove_card = false;
  bool toggle_suspension = false;
  bool toggle_flag = false;
  bool review_flagged_cards = false;
  bool toggle_deferral = false;
  bool toggle_reversal = false;
  bool toggle_reversal_exclusion = false;
  bool make_eligible_cards_reversible = false;
  bool undo_last_bulk_reversal = false;

  bool operator==(const MenuEnablement&) const = default;
};

// The translated labels of the six relabelled Cards items, mnemonics and accelerators included.
struct CardMenuLabels {
  std::string edit;
  std::string suspension;
  std::string flag;
  std::string deferral;
  std::string reversal;
  std::string non_reversible;

  bool operator==(const CardMenuLabels&) const = default;
};

struct CardMenuView {
  CardMenuLabels labels;
  MenuEnablement enablement;
  // Whether the selected card is listed (the Edit and Remove buttons follow it).
  bool selected_listed = false;
};

// The View menu's checks: the six sort keys in key order, then Ascending and Descending.
using SortChecks = std::array<bool, 8>;
SortChecks sort_checks(ReadyCardSort sort, ReadyCardSortDirection direction);

struct ReadyScreenView {
  std::string summary;
  ReadyRows rows;
  std::vector<std::string> labels;  // one per row
  std::optional<std::size_t> selected_row;
  std::string text_filter;
  std::array<std::string, kReadyCardFilterCount> choice_entries;
  std::size_t choice_selection = 0;
  bool edit_remove_enabled = false;
  bool start_enabled = false;
  bool force_start_enabled = false;
  bool review_flagged_enabled = false;
  bool exam_enabled = false;
};

struct ReviewView {
  std::string prompt_heading;
  std::string prompt;
  std::string response_heading;
  std::string response;  // empty while the guess is awaited
  bool audio_available = false;
  std::string audio_label;
  std::string flag_label;  // of the mode's own flag button
};

struct MainWindowView {
  MainWindowMode mode = MainWindowMode::Ready;
  std::string status_line;
  std::string status_bar;
  CardMenuView card_menu;
  SortChecks sort = {};
  std::optional<ReadyScreenView> ready;  // ready mode only
  std::optional<ReviewView> review;      // guess and grade modes only
};

// What the refresh learns outside the state: whether the side on screen has an audio file.
struct ViewInputs {
  bool current_side_has_audio = false;
};

// The whole view. Reads the study items, the stored facts and the counts once and shares them
// between every part; store and clock failures degrade as the window expects.
MainWindowView compose_main_window_view(const AppState& state, const ViewInputs& inputs);

// The card menu alone, for the handlers that change only the selection.
CardMenuView compose_card_menu_view(const AppState& state);

// ---- The label and state queries of the card menu -----------------------------------------

[[nodiscard]] std::expected<bool, std::string> selected_card_is_suspended(const AppState& state);
// The current pass card while a pass runs, else the selected card.
[[nodiscard]] std::expected<bool, std::string> active_card_is_flagged(const AppState& state);
std::string flag_menu_label(const AppState& state);
std::string deferral_menu_label(const AppState& state);
std::string reversal_menu_label(const AppState& state);
std::string non_reversible_menu_label(const AppState& state);
bool reversal_toggle_enabled(const AppState& state);

// ---- The ready list's context menu ----------------------------------------------------------

// The Cards item a context-menu entry stands for; its XRC id is the item's.
enum class ContextMenuItem : std::uint8_t {
  EditCard,
  RemoveCard,
  ToggleSuspension,
  ToggleFlag,
  ToggleDeferral,
  ToggleReversal,
  ToggleReversalExclusion,
};

struct ContextMenuEntry {
  ContextMenuItem item;
  std::string label;

  bool operator==(const ContextMenuEntry&) const = default;
};

// The entries in menu order; none while a pass runs or when the selected card is not listed.
std::vector<ContextMenuEntry> ready_list_context_menu_entries(const AppState& state);

// ---- Texts and lists as the controls hold them ----------------------------------------------

// How the list's items become the labels with the fewest changes.
struct ListUpdatePlan {
  enum class Kind : std::uint8_t { Unchanged, Append, DeleteAt, SetDiffering, Refill };
  Kind kind = Kind::Unchanged;
  std::size_t position = 0;            // DeleteAt
  std::vector<std::size_t> differing;  // SetDiffering: the positions whose text changes

  bool operator==(const ListUpdatePlan&) const = default;
};

// Equal lengths set only the differing items, in place: a refill of a large list costs far more
// and loses the scroll position.
ListUpdatePlan plan_list_update(const std::vector<std::string>& current,
                                const std::vector<std::string>& labels);

// What to do with a multi-line text box's value and caret.
struct SummaryUpdate {
  bool set = false;
  std::size_t caret = 0;
};

// Nothing when the value equals the text (line ends compared as LF). Otherwise the caret stays
// where it was when the box has the focus (clamped to the new text's end), else it goes to 0.
SummaryUpdate plan_summary_update(std::string_view current_value, std::string_view text,
                                  bool focused, std::size_t caret);

}  // namespace velmor
