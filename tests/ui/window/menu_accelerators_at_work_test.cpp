// Every menu accelerator from every control of the ready screen and of the review panels, in each
// language, by real keys through the X server and the window manager. Each key is judged by its
// effect: the dialog it opens (recorded and closed at once), the card state that the Cards menu
// then shows, or nothing at all when its item is disabled. The filter field keeps its own
// editing keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "support/dialog_driver.hpp"
#include "support/real_keyboard.hpp"
#include "support/ui_harness.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_wiring.hpp"
#include "ui/window/menu_accelerators.hpp"

namespace velmor {
namespace {

using Item = AcceleratedItem;

// What a key may change: the dialogs opened so far, the labels of the three card switches that
// have accelerators, and the pass (its phase and the card in hand).
struct Seen {
  std::size_t dialogs = 0;
  std::string last_caption;
  std::array<std::string, 3> switch_labels;
  std::string pass;

  bool operator==(const Seen&) const = default;
};

std::string describe(const Seen& seen) {
  return std::to_string(seen.dialogs) + " dialogs, last \"" + seen.last_caption + "\"; " +
         seen.switch_labels[0] + " | " + seen.switch_labels[1] + " | " + seen.switch_labels[2] +
         "; pass " + seen.pass;
}

// The caption of the dialog that the item opens (the file dialog is known by its class: its
// title is set only when it is shown); none for the three card switches.
std::optional<std::string_view> dialog_caption(Item item) {
  switch (item) {
    case Item::OpenDeck:
      return "wxFileDialog";
    case Item::LearningDashboard:
      return "Learning Dashboard";
    case Item::AddCard:
    case Item::EditCard:
      return "Card Editor";
    case Item::RemoveCard:
      return "Remove Card";
    case Item::ToggleFlag:
    case Item::ToggleDeferral:
    case Item::ToggleReversal:
      return std::nullopt;
  }
  return std::nullopt;
}

std::size_t switch_index(Item item) {
  return item == Item::ToggleFlag ? 0 : item == Item::ToggleDeferral ? 1 : 2;
}

class AcceleratorsFromEveryFocus : public ::testing::TestWithParam<Language> {
 protected:
  AcceleratorsFromEveryFocus() : deck_({"apple", "banana", "cherry", "damson"}) {
    std::filesystem::create_directories(exe_dir_.path());
    deck_.state().language = GetParam();
    select_item_at(deck_.state(), 0);
    refresh_rows_and_selection(deck_.state());
    loaded_ = load_main_window(nullptr, /*owned=*/false);
    window_ = build_main_window(loaded_);
    apply_ui_language(window_, GetParam());
    state_ = make_shared_app_state(std::move(deck_.state()));
    wire_main_window_handlers(window_, state_, make_timer_slot(), make_timer_slot(),
                              make_tray_cell());
    refresh_main_window(window_, *state_->read());
    frame().Show();
    frame().Raise();
    // Keys reach the window once the window manager has made it the active one.
    EXPECT_TRUE(testing::wait_until([&] { return frame().IsActive(); }));
  }

  ~AcceleratorsFromEveryFocus() override {
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    testing::process_pending_events();
  }

  wxFrame& frame() { return *window_.window.get(); }
  std::string tr(std::string_view english) {
    return std::string(translate(language_code(GetParam()), english));
  }

  std::string label_of(const MenuItemRef& item) { return from_wx(item.find()->GetItemLabel()); }

  Seen seen() {
    Seen now;
    now.dialogs = dialogs_->dialogs().size();
    if (now.dialogs != 0) {
      const testing::RecordedDialog& last = dialogs_->dialogs().back();
      now.last_caption = last.caption.empty() ? last.class_name : last.caption;
    }
    now.switch_labels = {label_of(window_.menu_toggle_card_flag),
                         label_of(window_.menu_toggle_card_deferral),
                         label_of(window_.menu_toggle_card_reversal)};
    const auto state = state_->read();
    now.pass = state->session ? std::to_string(state->session->phase) + " " +
                                    current_session_item(*state).value().datum_key
                              : "none";
    return now;
  }

  // The key as the item's label in the menu bar shows it now.
  Accelerator accelerator(Item item) {
    const auto parsed = parse_menu_accelerator(label_of(accelerated_menu_item(window_, item)));
    EXPECT_TRUE(parsed) << label_of(accelerated_menu_item(window_, item));
    return parsed.value_or(Accelerator{});
  }

  void press(const Accelerator& a) {
    const int modifiers =
        (a.ctrl ? wxMOD_CONTROL : 0) | (a.alt ? wxMOD_ALT : 0) | (a.shift ? wxMOD_SHIFT : 0);
    testing::press_real_key(a.key_code == kKeyDelete ? WXK_DELETE : a.key_code, modifiers);
  }
  void press(Item item) { press(accelerator(item)); }
  void press_ctrl(char letter) { testing::press_real_key(letter, wxMOD_CONTROL); }

  [[nodiscard]] bool focus(wxWindow* control) {
    if (wxWindow::FindFocus() != control) {
      control->SetFocus();
    }
    return testing::wait_until([&] { return wxWindow::FindFocus() == control; });
  }

  // The item's key from the control: one dialog with the item's caption, or the switch's label
  // changed, and nothing else.
  void expect_acts(std::string_view where, wxWindow* control, Item item) {
    ASSERT_TRUE(focus(control)) << where;
    const Seen before = seen();
    press(item);
    ASSERT_TRUE(testing::wait_until([&] { return seen() != before; }))
        << label_of(accelerated_menu_item(window_, item)) << " did nothing from " << where;
    const Seen after = seen();
    const std::string context =
        std::string(where) + ": " + describe(before) + " -> " + describe(after);
    EXPECT_EQ(after.pass, before.pass) << context;
    if (const auto caption = dialog_caption(item)) {
      EXPECT_EQ(after.dialogs, before.dialogs + 1) << context;
      EXPECT_EQ(after.last_caption, tr(*caption)) << context;
      EXPECT_EQ(after.switch_labels, before.switch_labels) << context;
    } else {
      EXPECT_EQ(after.dialogs, before.dialogs) << context;
      EXPECT_NE(after.switch_labels[switch_index(item)], before.switch_labels[switch_index(item)])
          << context;
    }
  }

  // The keys from the control change nothing: the Learning Dashboard's key after them opens its
  // dialog, and that is all that happened.
  template <typename Keys>
  void expect_nothing_but_the_dashboard_after(std::string_view where, wxWindow* control,
                                              Keys keys) {
    ASSERT_TRUE(focus(control)) << where;
    const Seen before = seen();
    keys();
    press(Item::LearningDashboard);
    ASSERT_TRUE(testing::wait_until([&] { return seen().dialogs > before.dialogs; })) << where;
    const Seen after = seen();
    EXPECT_EQ(after.dialogs, before.dialogs + 1) << where << ": " << describe(after);
    EXPECT_EQ(after.last_caption, tr("Learning Dashboard")) << where;
    EXPECT_EQ(after.switch_labels, before.switch_labels) << where;
    EXPECT_EQ(after.pass, before.pass) << where;
  }

  // Every item of the menu bar whose label shows an accelerator is one the hook knows, with the
  // same key.
  void expect_every_shown_accelerator_known() {
    std::size_t shown = 0;
    std::vector<wxMenu*> menus;
    for (std::size_t i = 0; i < frame().GetMenuBar()->GetMenuCount(); ++i) {
      menus.push_back(frame().GetMenuBar()->GetMenu(i));
    }
    while (!menus.empty()) {
      wxMenu* const menu = menus.back();
      menus.pop_back();
      for (const wxMenuItem* const entry : menu->GetMenuItems()) {
        if (entry->GetSubMenu() != nullptr) {
          menus.push_back(entry->GetSubMenu());
        }
        const std::string label = from_wx(entry->GetItemLabel());
        if (label.find('\t') == std::string::npos) {
          continue;
        }
        ++shown;
        const auto known = std::ranges::find_if(kAcceleratedItems, [&](Item item) {
          return accelerated_menu_item(window_, item).id() == entry->GetId();
        });
        ASSERT_NE(known, kAcceleratedItems.end()) << label;
        EXPECT_EQ(parse_menu_accelerator(label), item_accelerator(*known, GetParam())) << label;
      }
    }
    EXPECT_EQ(shown, kAcceleratedItemCount);
  }

  std::vector<std::pair<std::string, wxWindow*>> enabled_controls(
      std::vector<std::pair<std::string, wxWindow*>> candidates) {
    std::erase_if(candidates, [](const auto& c) { return !c.second->IsEnabled(); });
    return candidates;
  }

  testing::TempDir exe_dir_;
  platform::ScopedExecutableFolderOverride folder_{exe_dir_.path()};
  platform::ScopedClockOverride clock_{ClockReading{1'800'000'000, 0}};
  // Every dialog is cancelled: the file dialog, the card editor, the removal's question.
  std::optional<testing::DialogRecorder> dialogs_{std::in_place, wxID_CANCEL};
  testing::DeckFolder deck_;
  MainWindowXrc loaded_;
  MainWindow window_;
  SharedAppState state_;
};

TEST_P(AcceleratorsFromEveryFocus, TheFilterFieldKeepsItsEditingKeys) {
  wxTextCtrl& filter = *window_.text_ready_card_filter.get();
  filter.SetValue("pp");  // apple, the selected card, stays listed
  ASSERT_TRUE(focus(&filter));
  filter.SetInsertionPoint(0);  // the focus selected the whole text
  expect_nothing_but_the_dashboard_after("filter field", &filter, [&] {
    testing::press_real_key(WXK_DELETE);
    press_ctrl('a');
  });
  EXPECT_EQ(from_wx(filter.GetValue()), "p");
  long from = -1;
  long to = -1;
  filter.GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 1);

  expect_nothing_but_the_dashboard_after("filter field", &filter, [&] {
    press_ctrl('c');
    testing::press_real_key(WXK_END);
    press_ctrl('v');
    press_ctrl('a');
    press_ctrl('x');
  });
  EXPECT_EQ(from_wx(filter.GetValue()), "");
  expect_nothing_but_the_dashboard_after("filter field", &filter, [&] { press_ctrl('v'); });
  EXPECT_EQ(from_wx(filter.GetValue()), "pp");
  EXPECT_EQ(state_->read()->ready_text_filter, "pp");
}

TEST_P(AcceleratorsFromEveryFocus, EveryAcceleratorActsFromEveryControlOfTheReadyScreen) {
  expect_every_shown_accelerator_known();
  const MainWindow& w = window_;
  // The list keeps its own arrow keys.
  ASSERT_TRUE(focus(w.list_ready_cards.get()));
  const auto selected = [&] { return state_->read()->selected_key.value_or(""); };
  const std::string first = selected();
  testing::press_real_key(WXK_DOWN);
  ASSERT_TRUE(testing::wait_until([&] { return selected() != first; }));
  testing::press_real_key(WXK_UP);
  ASSERT_TRUE(testing::wait_until([&] { return selected() == first; }));
  std::vector<std::pair<std::string, wxWindow*>> controls = {
      {"summary", w.text_cycle_summary.get()},
      {"list", w.list_ready_cards.get()},
      {"filter field", w.text_ready_card_filter.get()},
      {"filter choice", w.choice_ready_card_filter.get()},
  };
  for (const auto& button : ready_screen_buttons(w)) {
    controls.emplace_back(from_wx(button.get()->GetName()), button.get());
  }
  controls = enabled_controls(controls);
  ASSERT_GE(controls.size(), 11U);  // all but Review Flagged, with no flagged card
  for (const auto& [name, control] : controls) {
    for (const Item item : kAcceleratedItems) {
      // The filter field keeps Delete, and Ctrl+A that opens a deck in Spanish (above).
      const bool kept =
          control == w.text_ready_card_filter.get() &&
          (item == Item::RemoveCard || (item == Item::OpenDeck && GetParam() == Language::Spanish));
      if (kept) {
        expect_nothing_but_the_dashboard_after(name, control, [&] { press(item); });
      } else {
        expect_acts(name, control, item);
      }
    }
  }
}

TEST_P(AcceleratorsFromEveryFocus, TheEnabledAcceleratorsActFromTheReviewPanels) {
  const MainWindow& w = window_;
  ASSERT_TRUE(testing::click(*w.button_force_start_cycle.get()) || state_->read()->session);
  ASSERT_TRUE(state_->read()->session);
  expect_every_shown_accelerator_known();
  std::vector<std::pair<std::string, wxWindow*>> guess = {
      {"prompt", w.text_prompt.get()},          {"reveal", w.button_reveal_response.get()},
      {"flag", w.button_guess_flag_card.get()}, {"defer", w.button_guess_defer_card.get()},
      {"end pass", w.button_guess_0.get()},
  };
  for (const auto& button : w.button_guess_ratings) {
    guess.emplace_back(from_wx(button.get()->GetName()), button.get());
  }
  // Editing waits for the response; adding, removing, deferring and reversing wait for the end
  // of the pass (the defer key of the pass itself is a review key, below).
  for (const auto& [name, control] : enabled_controls(guess)) {
    for (const Item item : {Item::OpenDeck, Item::LearningDashboard, Item::ToggleFlag}) {
      expect_acts(name, control, item);
    }
    expect_nothing_but_the_dashboard_after(name, control, [&] {
      for (const Item item :
           {Item::AddCard, Item::EditCard, Item::RemoveCard, Item::ToggleReversal}) {
        press(item);
      }
    });
  }

  // The pass's own keys still reach it: Ctrl+D defers the card in hand, "2" guesses.
  ASSERT_TRUE(focus(w.text_prompt.get()));
  const std::string deferred = current_session_item(*state_->read()).value().datum_key;
  press(Item::ToggleDeferral);
  ASSERT_TRUE(testing::wait_until(
      [&] { return current_session_item(*state_->read()).value().datum_key != deferred; }));
  testing::press_real_key('2');
  ASSERT_TRUE(testing::wait_until([&] { return state_->read()->session->phase == 2; }));

  std::vector<std::pair<std::string, wxWindow*>> grade = {
      {"response", w.text_response.get()},
      {"flag", w.button_feedback_flag_card.get()},
      {"edit", w.button_feedback_edit_card.get()},
      {"end pass", w.button_feedback_0.get()},
  };
  for (const auto& button : w.button_feedback_ratings) {
    grade.emplace_back(from_wx(button.get()->GetName()), button.get());
  }
  for (const auto& [name, control] : enabled_controls(grade)) {
    for (const Item item :
         {Item::OpenDeck, Item::LearningDashboard, Item::ToggleFlag, Item::EditCard}) {
      expect_acts(name, control, item);
    }
    expect_nothing_but_the_dashboard_after(name, control, [&] {
      for (const Item item :
           {Item::AddCard, Item::RemoveCard, Item::ToggleDeferral, Item::ToggleReversal}) {
        press(item);
      }
    });
  }
}

// A dialog opened from the window keeps its keys: Ctrl+N in the card editor's prompt is no second
// editor, Delete and the Learning Dashboard's key reach no menu of the window behind it.
TEST_P(AcceleratorsFromEveryFocus, ADialogOpenedFromTheWindowKeepsItsKeys) {
  dialogs_.reset();
  testing::DialogDriver driver;
  std::string typed;
  driver.then([&](wxDialog& editor) {
    auto& prompt = testing::child<wxTextCtrl>(editor, "text_card_prompt");
    editor.Raise();  // without a window manager, this is what gives it the keyboard
    EXPECT_TRUE(testing::wait_until([&] { return editor.IsActive(); }));
    EXPECT_TRUE(focus(&prompt));
    prompt.ChangeValue("ab");
    prompt.SetInsertionPoint(0);
    press(accelerator(Item::AddCard));
    press(accelerator(Item::LearningDashboard));
    testing::press_real_key(WXK_DELETE);
    testing::press_real_key('q');
    EXPECT_TRUE(testing::wait_until([&] { return prompt.GetValue() == "qb"; }));
    typed = from_wx(prompt.GetValue());
    testing::click_named(editor, "button_card_cancel");
  });
  ASSERT_TRUE(focus(window_.list_ready_cards.get()));
  press(accelerator(Item::AddCard));
  ASSERT_TRUE(testing::wait_until([&] { return driver.scripts_left() == 0; }));
  testing::process_pending_events();
  EXPECT_EQ(typed, "qb");
  EXPECT_EQ(driver.dialogs(), std::vector<std::string>{tr("Card Editor")});
  EXPECT_TRUE(driver.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, AcceleratorsFromEveryFocus,
                         ::testing::Values(Language::English, Language::Spanish,
                                           Language::Galician),
                         [](const auto& language) {
                           return std::string(language_code(language.param));
                         });

}  // namespace
}  // namespace velmor
