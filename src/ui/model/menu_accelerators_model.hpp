// The menu accelerators as the menus show them in each language, and which menu item a key
// pressed in the main window runs, given the control with the focus and the enabled items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "texts/messages.hpp"
#include "ui/model/main_window_input_model.hpp"

namespace velmor {

// The menu items whose labels carry an accelerator (the text after the label's "\t").
enum class AcceleratedItem : std::uint8_t {
  OpenDeck,
  LearningDashboard,
  AddCard,
  EditCard,
  RemoveCard,
  ToggleFlag,
  ToggleDeferral,
  ToggleReversal,
};
inline constexpr std::size_t kAcceleratedItemCount = 8;
inline constexpr std::array<AcceleratedItem, kAcceleratedItemCount> kAcceleratedItems = {
    AcceleratedItem::OpenDeck,       AcceleratedItem::LearningDashboard,
    AcceleratedItem::AddCard,        AcceleratedItem::EditCard,
    AcceleratedItem::RemoveCard,     AcceleratedItem::ToggleFlag,
    AcceleratedItem::ToggleDeferral, AcceleratedItem::ToggleReversal,
};

// A key with its modifiers as an accelerator names it: an upper-case letter or digit, or the
// Delete key's code.
struct Accelerator {
  int key_code = 0;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;

  bool operator==(const Accelerator&) const = default;
};

// The accelerator after a label's "\t": "Ctrl-N", "Ctrl+Shift+X", "Delete" and the like. None
// when the label has no "\t" or its text names no key this program uses.
std::optional<Accelerator> parse_menu_accelerator(std::string_view label);

// Every English label the item can show (the Cards items say what they will do to the card);
// each language gives all of them one accelerator.
std::span<const std::string_view> accelerated_item_labels(AcceleratedItem item);

// The accelerator that the item's label shows in the language.
std::optional<Accelerator> item_accelerator(AcceleratedItem item, Language language);

// Whether the key pressed is the accelerator: the same key and exactly its modifiers, a letter
// recognised as the ready list's keys are (typed in either case, its code or its control code).
bool key_is_accelerator(const KeyPress& key, const Accelerator& accelerator);

// The keys that the filter text field keeps for its own editing whatever the menus bind them to:
// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z (Shift may be held), and Delete.
bool filter_field_keeps(const KeyPress& key);

// Indexed by AcceleratedItem: whether the item is enabled in the menu now.
using AcceleratedItemStates = std::array<bool, kAcceleratedItemCount>;

// The item that the key runs: the one whose accelerator it is in the language, when that item is
// enabled and the focused control (FocusTarget::None for the review panels' controls) does not
// keep the key. None passes the key on to the control and the window's own key handlers, as the
// toolkit does with the accelerator of a disabled item.
std::optional<AcceleratedItem> accelerated_item_for_key(const KeyPress& key, FocusTarget focus,
                                                        Language language,
                                                        const AcceleratedItemStates& enabled);

}  // namespace velmor
