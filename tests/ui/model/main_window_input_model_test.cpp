// The decisions of the main window's keys, sort items, timer and focus, without a display.
#include "ui/model/main_window_input_model.hpp"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// Feeds tables of literal inputs to the functions that decide what a key, a filter position, a
// sort item, a reminder check or a focus request should lead to. The tests share no state, so
// their order does not matter. In the key table the braces hold the key code, the typed character,
// Ctrl and Alt. Ctrl with code 83 and Ctrl with control code 19 both toggle suspension, while
// Enter shows the card details with Alt and does nothing without it.
TEST(ReadyListKeys, MapTheCodesTheToolkitReports) {
  using A = ReadyListKeyAction;
  struct Case {
    KeyPress key;
    A action;
  };
  const std::vector<Case> cases = {
      {{127, 0, false, false}, A::RemoveCard},
      {{127, 127, true, false}, A::RemoveCard},
      {{385, 0, false, false}, A::None},  // keypad Delete reports its own code
      {{83, 83, true, false}, A::ToggleSuspension},
      {{83, 's', true, false}, A::ToggleSuspension},
      {{19, 0, true, false}, A::ToggleSuspension},
      {{83, 83, false, false}, A::None},
      {{70, 0, true, false}, A::ToggleFlag},
      {{6, 0, true, true}, A::ToggleFlag},
      {{68, 'D', true, false}, A::ToggleDeferral},
      {{82, 'r', true, false}, A::ToggleReversal},
      {{13, 13, false, true}, A::ShowCardDetails},
      {{370, 0, false, true}, A::ShowCardDetails},
      {{0, 10, false, true}, A::ShowCardDetails},
      {{13, 13, false, false}, A::None},
      {{324, 0, true, false}, A::None},  // keypad 0 with NumLock on
      {{344, 0, false, false}, A::None},
      {{0, 0xD800 | 's', true, false}, A::None},  // a surrogate is no character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ready_list_key_action(c.key), c.action)
        << c.key.key_code << " typed " << c.key.typed << " ctrl " << c.key.ctrl;
  }
}

// The match is on exact codes: 344 is accepted and its neighbour 345 is not. The list's own key
// table gives 344 no action, so the two functions do not compete for it.
TEST(ReadyListKeys, RefreshKeyIsF5OrItsOtherCode) {
  EXPECT_TRUE(is_refresh_key(344));
  EXPECT_TRUE(is_refresh_key(116));
  EXPECT_FALSE(is_refresh_key(0));
  EXPECT_FALSE(is_refresh_key(345));
}

// A position that names no kind must fall back to All rather than index kReadyCardFilters. Within
// the range, the position is the index.
TEST(FilterChoice, PositionsOutsideTheKindsMeanAll) {
  EXPECT_EQ(filter_kind_of_choice_position(-1), ReadyCardFilter::All);
  EXPECT_EQ(filter_kind_of_choice_position(11), ReadyCardFilter::All);
  for (std::size_t kind = 0; kind < kReadyCardFilterCount; ++kind) {
    EXPECT_EQ(filter_kind_of_choice_position(static_cast<int>(kind)), kReadyCardFilters[kind]);
  }
}

// An item with a key replaces the whole setting, so choosing PromptText again turns Descending
// back to Ascending. An item without a key changes the direction alone: LastReviewed stays
// LastReviewed.
TEST(SortItems, KeysCarryTheirDirectionAndDirectionsKeepTheKey) {
  using S = ReadyCardSort;
  using D = ReadyCardSortDirection;
  struct Case {
    SortSetting current;
    std::optional<S> key;
    D direction;
    SortSetting expected;
  };
  const std::vector<Case> cases = {
      {{S::DeckOrder, D::Ascending},
       S::LastReviewed,
       D::Descending,
       {S::LastReviewed, D::Descending}},
      {{S::LastReviewed, D::Descending},
       S::PromptText,
       D::Ascending,
       {S::PromptText, D::Ascending}},
      {{S::PromptText, D::Descending}, S::PromptText, D::Ascending, {S::PromptText, D::Ascending}},
      {{S::LastReviewed, D::Descending},
       std::nullopt,
       D::Ascending,
       {S::LastReviewed, D::Ascending}},
      {{S::EstimatedRecall, D::Ascending},
       std::nullopt,
       D::Descending,
       {S::EstimatedRecall, D::Descending}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sort_after_item(c.current, c.key, c.direction), c.expected);
  }
}

// The context holds the policy, whether the window is visible, whether it is in the tray, the
// stored count and the new count. A rise from 0 to 2 gives FirstDue and one from 2 to 3 gives
// MoreDue. With no stored count there is nothing to compare, so even 5 due cards stay silent.
TEST(DueReminder, PlaysOnlyWhenAStoredCountRoseAndThePolicyAllows) {
  using P = SoundNotificationPolicy;
  using R = ReminderSound;
  struct Case {
    ReminderContext context;
    R sound;
  };
  const std::vector<Case> cases = {
      {{P::Always, true, false, 0, 2}, R::FirstDue},
      {{P::Always, false, false, 2, 3}, R::MoreDue},
      {{P::Always, true, false, 3, 3}, R::None},
      {{P::Always, true, false, 5, 2}, R::None},
      {{P::Always, true, false, std::nullopt, 5}, R::None},
      {{P::WhenVisible, false, false, 1, 4}, R::None},
      {{P::WhenVisible, true, false, 1, 4}, R::MoreDue},
      {{P::WhenInTray, true, false, 0, 1}, R::None},
      {{P::WhenInTray, false, true, 0, 1}, R::FirstDue},
      {{P::Never, true, true, 0, 9}, R::None},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(decide_reminder(cases[i].context), cases[i].sound) << "case " << i;
  }
}

// The flag says whether the list has items. StartExam keeps the focus even when it is false, and
// None gives no destination at all.
TEST(Focus, TheListFallsBackToTheSummaryWithoutItems) {
  EXPECT_EQ(focus_destination(FocusTarget::ReadyList, true), FocusTarget::ReadyList);
  EXPECT_EQ(focus_destination(FocusTarget::ReadyList, false), FocusTarget::CycleSummary);
  EXPECT_EQ(focus_destination(FocusTarget::StartExam, false), FocusTarget::StartExam);
  EXPECT_EQ(focus_destination(FocusTarget::TextFilter, true), FocusTarget::TextFilter);
  EXPECT_EQ(focus_destination(FocusTarget::None, true), std::nullopt);
}

}  // namespace
}  // namespace velmor
