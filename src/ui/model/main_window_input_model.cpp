/*
 * Maps keys, choice positions, sort items, due counts and focus targets to decisions, as functions
 * of their arguments alone. The key functions build on each other: ready_list_key_action uses
 * key_matches_letter and is_enter, which look at both the typed character and the key code.
 * Nothing is carried out here; a None or empty result tells the caller that there is nothing to
 * do.
 */
#include "ui/model/main_window_input_model.hpp"

namespace velmor {
namespace {

// The typed character, when it is a Unicode scalar value.
std::optional<std::uint32_t> typed_character(std::uint32_t typed) {
  if (typed == 0 || typed > 0x10FFFF || (typed >= 0xD800 && typed <= 0xDFFF)) {
    return std::nullopt;
  }
  return typed;
}

bool is_enter(const KeyPress& key) {
  const auto typed = typed_character(key.typed);
  if (typed && (*typed == 10 || *typed == 13)) {
    return true;
  }
  return key.key_code == 10 || key.key_code == 13 || key.key_code == kKeyNumpadEnter;
}

}  // namespace

bool key_matches_letter(const KeyPress& key, char lower) {
  const auto typed = typed_character(key.typed);
  // Setting bit 0x20 folds upper case to lower: 'S' is 0x53 and becomes 0x73, 's'. Control codes
  // do not fold to letters, so they are matched by key code below: for 's', 83 or 19. lower must
  // be within a-z.
  if (typed && (*typed | 0x20U) == static_cast<std::uint32_t>(lower)) {
    return true;
  }
  const int upper = lower - 'a' + 'A';
  const int control = lower - 'a' + 1;
  return key.key_code == upper || key.key_code == control;
}

ReadyListKeyAction ready_list_key_action(const KeyPress& key) {
  if (key.key_code == kKeyDelete) {
    return ReadyListKeyAction::RemoveCard;
  }
  if (key.ctrl) {
    const std::pair<char, ReadyListKeyAction> letters[] = {
        {'s', ReadyListKeyAction::ToggleSuspension},
        {'f', ReadyListKeyAction::ToggleFlag},
        {'d', ReadyListKeyAction::ToggleDeferral},
        {'r', ReadyListKeyAction::ToggleReversal},
    };
    for (const auto& [letter, action] : letters) {
      if (key_matches_letter(key, letter)) {
        return action;
      }
    }
  }
  // Reached with Ctrl held too when no letter matched, so Ctrl+Alt+Enter also shows the details.
  if (key.alt && is_enter(key)) {
    return ReadyListKeyAction::ShowCardDetails;
  }
  return ReadyListKeyAction::None;
}

bool is_refresh_key(int key_code) {
  return key_code == kKeyF5 || key_code == 116;
}

ReadyCardFilter filter_kind_of_choice_position(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= kReadyCardFilterCount) {
    return ReadyCardFilter::All;
  }
  return kReadyCardFilters[static_cast<std::size_t>(position)];
}

SortSetting sort_after_item(SortSetting current, std::optional<ReadyCardSort> key,
                            ReadyCardSortDirection direction) {
  // The direction argument counts only without a key; with one, the key's own default replaces
  // both it and the current direction.
  if (!key) {
    return {current.sort, direction};
  }
  return {*key, *key == ReadyCardSort::LastReviewed ? ReadyCardSortDirection::Descending
                                                    : ReadyCardSortDirection::Ascending};
}

ReminderSound decide_reminder(const ReminderContext& context) {
  bool allowed = false;
  switch (context.policy) {
    case SoundNotificationPolicy::Always:
      allowed = true;
      break;
    case SoundNotificationPolicy::WhenVisible:
      allowed = context.window_visible;
      break;
    case SoundNotificationPolicy::WhenInTray:
      allowed = context.in_tray;
      break;
    case SoundNotificationPolicy::Never:
      break;
  }
  // From 0 to 3 gives FirstDue and from 2 to 5 MoreDue; 5 to 5, 5 to 3 or no earlier count gives
  // None.
  if (!allowed || !context.last_due_count || context.new_due_count <= *context.last_due_count) {
    return ReminderSound::None;
  }
  return *context.last_due_count == 0 ? ReminderSound::FirstDue : ReminderSound::MoreDue;
}

std::optional<FocusTarget> focus_destination(FocusTarget target, bool has_items) {
  // None has the value 12, equal to kFocusTargetControls, so the range test would reject it as
  // well as anything above.
  if (target == FocusTarget::None || static_cast<std::uint8_t>(target) >= kFocusTargetControls) {
    return std::nullopt;
  }
  if (target == FocusTarget::ReadyList && !has_items) {
    return FocusTarget::CycleSummary;
  }
  return target;
}

}  // namespace velmor
