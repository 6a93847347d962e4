// What the main window's keys, choices, sort items, focus and timer decide, without the
// toolkit: the ready list's key mapping, the refresh key, the filter choice's kind, the sort
// change of a View item, the reminder decision of a timer tick, and the focus targets.
#pragma once

#include <cstdint>
#include <optional>

#include "app/files/settings.hpp"
#include "cardlist/ready_list_names.hpp"

namespace velmor {

// A key as the toolkit reports it: its code, its typed character (0 when none) and modifiers.
struct KeyPress {
  int key_code = 0;
  std::uint32_t typed = 0;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

inline constexpr int kKeyDelete = 127;
inline constexpr int kKeyF5 = 344;
inline constexpr int kKeyNumpadEnter = 370;

enum class ReadyListKeyAction : std::uint8_t {
  None,  // passed on
  RemoveCard,
  ToggleSuspension,
  ToggleFlag,
  ToggleDeferral,
  ToggleReversal,
  ShowCardDetails,
};

// Whether the key is the letter (given in lower case): typed in either case, or the letter's
// upper-case code or its control code as the toolkit reports them with Ctrl held.
bool key_matches_letter(const KeyPress& key, char lower);

// Delete (any modifiers), Ctrl with S, F, D or R (typed in either case, the letter's code or its
// control code), Alt with Enter (the keypad's too).
ReadyListKeyAction ready_list_key_action(const KeyPress& key);

// F5, or its key code 116 as some layouts report it.
bool is_refresh_key(int key_code);

// The filter kind of a choice position: position i is kind i; none or past the kinds is All.
ReadyCardFilter filter_kind_of_choice_position(int position);

// What one of the View menu's eight sort items does to the key and direction.
struct SortSetting {
  ReadyCardSort sort;
  ReadyCardSortDirection direction;

  bool operator==(const SortSetting&) const = default;
};
// A key item gives its key with its own direction (Last Reviewed descending, the rest
// ascending); a direction item (key none) keeps the key.
SortSetting sort_after_item(SortSetting current, std::optional<ReadyCardSort> key,
                            ReadyCardSortDirection direction);

// ---- The due reminder of a timer tick ----------------------------------------------------------

enum class TrayVisibility : std::uint8_t { Shown = 0, InTray = 1, None = 2 };

enum class ReminderSound : std::uint8_t { None, FirstDue, MoreDue };

struct ReminderContext {
  SoundNotificationPolicy policy = SoundNotificationPolicy::Always;
  bool window_visible = false;  // shown and not minimised
  bool in_tray = false;         // hidden behind the tray icon
  std::optional<std::uint64_t> last_due_count;
  std::uint64_t new_due_count = 0;
};

// A sound only when the policy allows it now and the count rose from one an earlier tick or
// refresh stored: the first-due sound from 0, the more-reviews sound from any other count.
ReminderSound decide_reminder(const ReminderContext& context);

// ---- Focus -----------------------------------------------------------------------------------

// The ready-screen control that had the keyboard focus before a menu command.
enum class FocusTarget : std::uint8_t {
  CycleSummary = 0,
  ReadyList = 1,
  TextFilter = 2,
  FilterChoice = 3,
  AddCard = 4,
  EditCard = 5,
  RemoveCard = 6,
  StartCycle = 7,
  ForceStartCycle = 8,
  ReviewFlagged = 9,
  StartExam = 10,
  Quit = 11,
  None = 12,
};
inline constexpr std::uint8_t kFocusTargetControls = 12;

// Where the focus goes back to: the list falls back to the summary when the deck has no study
// items; none leaves the focus where it is.
std::optional<FocusTarget> focus_destination(FocusTarget target, bool has_items);

// The review control that had the focus before the card editor opened during a pass.
struct ReviewFocusTarget {
  enum class Kind : std::uint8_t {
    Response = 0,
    Audio = 1,
    EndPass = 2,
    Grade = 3,  // index 0-3: grades 1-4
    Flag = 4,
    Edit = 5,
    None = 6,
  };
  Kind kind = Kind::None;
  std::uint8_t index = 0;

  bool operator==(const ReviewFocusTarget&) const = default;
};

}  // namespace velmor
