// The menu accelerators read from the catalogue's labels, and which item a key runs given the
// focused control, the language and the enabled items, without a display.
#include "ui/model/menu_accelerators_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmor {
namespace {

using Item = AcceleratedItem;

// Checks the way from a menu label to a running command. A label's text after the tab is parsed
// into an accelerator, each item takes its accelerator from its label in the chosen language, and
// a key press is matched against these, subject to the focused control and the enabled items.
// Shortcuts therefore live in the translated labels, and changing a translation can change a key.
// The tests share only constants and small helpers that build key presses or describe an
// accelerator.
constexpr Language kLanguages[] = {Language::English, Language::Spanish, Language::Galician};

// Gives failure messages a readable form, such as "Ctrl+78" for Ctrl with N; the key is shown as
// its code.
std::string describe(const std::optional<Accelerator>& a) {
  if (!a) {
    return "none";
  }
  return std::string(a->ctrl ? "Ctrl+" : "") + (a->alt ? "Alt+" : "") + (a->shift ? "Shift+" : "") +
         std::to_string(a->key_code);
}

// Both "-" and "+" separate the parts, and a letter is stored in upper case, so "Ctrl+Shift+z"
// gives Z. A missing tab, a missing key, an unknown modifier or a key name such as Space gives no
// accelerator instead of a partial one. The braces hold the key, Ctrl, Alt and Shift.
TEST(MenuAccelerators, LabelsGiveTheirKeyAndModifiers) {
  struct Case {
    std::string_view label;
    std::optional<Accelerator> accelerator;
  };
  const Case cases[] = {
      {"&Add Card\tCtrl-N", Accelerator{'N', true, false, false}},
      {"&Abrir mazo\tCtrl-A", Accelerator{'A', true, false, false}},
      {"E&liminar carta seleccionada\tDelete", Accelerator{kKeyDelete, false, false, false}},
      {"Item\tCtrl+Shift+z", Accelerator{'Z', true, false, true}},
      {"Item\tAlt-7", Accelerator{'7', false, true, false}},
      {"&Quit", std::nullopt},
      {"Item\tCtrl-", std::nullopt},
      {"Item\tHyper-K", std::nullopt},
      {"Item\tCtrl-Space", std::nullopt},
      {"Item\t", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_menu_accelerator(c.label), c.accelerator)
        << c.label << " gave " << describe(parse_menu_accelerator(c.label));
  }
}

// Every label an item can show keeps one accelerator in a language, and no two items share one;
// the Spanish Open Deck is Ctrl+A.
TEST(MenuAccelerators, EachItemKeepsOneKeyOfItsOwnInEveryLanguage) {
  for (const Language language : kLanguages) {
    // Starts empty for each language, since two languages may use the same key for different
    // items.
    std::vector<Accelerator> seen;
    for (const Item item : kAcceleratedItems) {
      const auto accelerator = item_accelerator(item, language);
      // Has to stop the test, because the accelerator is dereferenced below.
      ASSERT_TRUE(accelerator) << static_cast<int>(item) << " in " << language_code(language);
      for (const std::string_view english : accelerated_item_labels(item)) {
        const std::string_view shown = translate(language_code(language), english);
        // English texts are the lookup keys of the catalogue and come back as they are, so only
        // the other languages can reveal a missing translation.
        if (language != Language::English) {
          EXPECT_NE(shown, english) << "not in the catalogue";
        }
        // An item whose label changes with the card's state must keep its key in each wording, or
        // the shortcut would change with the selection.
        EXPECT_EQ(parse_menu_accelerator(shown), accelerator)
            << shown << " in " << language_code(language);
      }
      // Counted before the accelerator is added, otherwise it would find itself.
      EXPECT_EQ(std::ranges::count(seen, *accelerator), 0) << describe(accelerator);
      seen.push_back(*accelerator);
    }
  }
  EXPECT_EQ(item_accelerator(Item::OpenDeck, Language::Spanish), (Accelerator{'A', true}));
  EXPECT_EQ(item_accelerator(Item::OpenDeck, Language::Galician), (Accelerator{'O', true}));
}

// One entry per item, indexed by the item's enum value.
constexpr AcceleratedItemStates kAllEnabled = {true, true, true, true, true, true, true, true};

// Keys as the toolkit reports them on key down: the upper-case code, the typed character, Ctrl
// and Alt, then Shift.
constexpr KeyPress ctrl(char upper) {
  return {upper, static_cast<std::uint32_t>(upper), true, false, false};
}
constexpr KeyPress kDelete = {kKeyDelete, kKeyDelete, false, false, false};

// The key comes from the label in the given language, so Ctrl+O opens a deck in English and does
// nothing in Spanish. The filter field comes first for its editing keys: Ctrl+A there runs nothing
// in Spanish, though it opens a deck from the summary. Modifiers must match exactly, so
// Ctrl+Shift+N is not Ctrl+N.
TEST(MenuAccelerators, AKeyRunsItsItemFromEveryControlButTheFilterFieldsEditingKeys) {
  using F = FocusTarget;
  constexpr auto en = Language::English;
  constexpr auto es = Language::Spanish;
  constexpr auto gl = Language::Galician;
  struct Case {
    KeyPress key;
    F focus;
    Language language;
    std::optional<Item> item;
  };
  const Case cases[] = {
      {ctrl('N'), F::ReadyList, en, Item::AddCard},
      {ctrl('N'), F::ReadyList, es, Item::AddCard},
      {{14, 0, true, false, false}, F::ReadyList, gl, Item::AddCard},  // the control code only
      {{'N', 'n', true, false, false}, F::StartCycle, en, Item::AddCard},
      {ctrl('N'), F::TextFilter, en, Item::AddCard},
      {ctrl('O'), F::CycleSummary, en, Item::OpenDeck},
      {ctrl('O'), F::CycleSummary, es, std::nullopt},
      {ctrl('O'), F::TextFilter, gl, Item::OpenDeck},
      {ctrl('A'), F::CycleSummary, es, Item::OpenDeck},
      {ctrl('A'), F::None, es, Item::OpenDeck},  // the review panels' text
      {ctrl('A'), F::ReadyList, en, std::nullopt},
      {ctrl('A'), F::TextFilter, es, std::nullopt},
      {ctrl('L'), F::TextFilter, es, Item::LearningDashboard},
      {ctrl('E'), F::FilterChoice, gl, Item::EditCard},
      {ctrl('F'), F::None, en, Item::ToggleFlag},
      {ctrl('D'), F::Quit, es, Item::ToggleDeferral},
      {ctrl('R'), F::TextFilter, gl, Item::ToggleReversal},
      {kDelete, F::ReadyList, en, Item::RemoveCard},
      {kDelete, F::AddCard, es, Item::RemoveCard},
      {kDelete, F::TextFilter, en, std::nullopt},
      {{kKeyDelete, 0, false, false, true}, F::ReadyList, en, std::nullopt},  // Shift+Delete
      {{'N', 'N', true, false, true}, F::ReadyList, en, std::nullopt},        // Ctrl+Shift+N
      {{'N', 'n', true, true, false}, F::ReadyList, en, std::nullopt},        // Ctrl+Alt+N
      {{'N', 'n', false, false, false}, F::ReadyList, en, std::nullopt},
      {{'N', 'n', false, true, false}, F::ReadyList, en, std::nullopt},  // a mnemonic
      {ctrl('P'), F::ReadyList, en, std::nullopt},
      {{0, 0xD800 | 'n', true, false, false}, F::ReadyList, en, std::nullopt},
  };
  for (const Case& c : cases) {
    // With all items enabled, an empty result can only come from the key, the focus or the
    // language.
    EXPECT_EQ(accelerated_item_for_key(c.key, c.focus, c.language, kAllEnabled), c.item)
        << "code " << c.key.key_code << " focus " << static_cast<int>(c.focus) << " in "
        << language_code(c.language);
  }
}

TEST(MenuAccelerators, ADisabledItemPassesItsKeyOn) {
  for (const Item item : kAcceleratedItems) {
    AcceleratedItemStates enabled = kAllEnabled;
    // Turns off this one item, leaving the others able to take the key if the match were wrong.
    enabled[static_cast<std::size_t>(item)] = false;
    for (const Language language : kLanguages) {
      const Accelerator a = item_accelerator(item, language).value();
      // Built from the item's own accelerator, so the test follows the labels when a translation
      // changes its key.
      const KeyPress key = {a.key_code, static_cast<std::uint32_t>(a.key_code), a.ctrl, a.alt,
                            a.shift};
      // Shows first that the key does reach the item, so the empty result below is due to the
      // disabled state alone.
      EXPECT_EQ(accelerated_item_for_key(key, FocusTarget::ReadyList, language, kAllEnabled), item);
      EXPECT_EQ(accelerated_item_for_key(key, FocusTarget::ReadyList, language, enabled),
                std::nullopt)
          << static_cast<int>(item);
    }
  }
}

TEST(MenuAccelerators, TheFilterFieldKeepsItsEditingKeysOnly) {
  // Ctrl is required and Shift may be added, but Alt takes the key out of the field's hands. A
  // plain letter also gives false: the function tells only which shortcuts the field claims.
  for (const char letter : {'A', 'C', 'V', 'X', 'Z'}) {
    EXPECT_TRUE(filter_field_keeps(ctrl(letter))) << letter;
    EXPECT_TRUE(filter_field_keeps({letter, 0, true, false, true})) << letter;  // with Shift
    EXPECT_FALSE(filter_field_keeps({letter, 0, false, false, false})) << letter;
    EXPECT_FALSE(filter_field_keeps({letter, 0, true, true, false})) << letter;
  }
  EXPECT_TRUE(filter_field_keeps(kDelete));
  // These letters are used by menu items with Ctrl, and the field must let them through for the
  // shortcuts to work while typing a filter.
  for (const char letter : {'N', 'O', 'L', 'E', 'F', 'D', 'R'}) {
    EXPECT_FALSE(filter_field_keeps(ctrl(letter))) << letter;
  }
}

}  // namespace
}  // namespace velmor
