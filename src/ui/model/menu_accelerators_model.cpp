/*
 * Takes each item's accelerator from the translated menu label itself, so the key that runs an
 * item is the one its label shows. A key press enters at accelerated_item_for_key, which sets
 * aside the filter field's own keys and then tries the items in enum order. Each try translates
 * the item's first label, parses the text after the tab and compares key and modifiers. No result
 * is kept between calls, so another language applies from the next key on.
 */
#include "ui/model/menu_accelerators_model.hpp"

namespace velmor {
namespace {

constexpr std::string_view kOpenDeckLabels[] = {"&Open Deck\tCtrl-O"};
constexpr std::string_view kLearningDashboardLabels[] = {"&Learning Dashboard\tCtrl-L"};
constexpr std::string_view kAddCardLabels[] = {"&Add Card\tCtrl-N"};
constexpr std::string_view kEditCardLabels[] = {"&Edit Selected Card\tCtrl-E",
                                                "&Edit Current Card\tCtrl-E"};
constexpr std::string_view kRemoveCardLabels[] = {"&Remove Selected Card\tDelete"};
constexpr std::string_view kToggleFlagLabels[] = {
    "&Flag Selected Card\tCtrl-F", "Un&flag Selected Card\tCtrl-F", "&Flag Current Card\tCtrl-F",
    "Un&flag Current Card\tCtrl-F"};
constexpr std::string_view kToggleDeferralLabels[] = {"&Defer Selected Card until Tomorrow\tCtrl-D",
                                                      "Clear Selected Card &Deferral\tCtrl-D"};
constexpr std::string_view kToggleReversalLabels[] = {"Make Selected Card Re&versible\tCtrl-R",
                                                      "Remove Re&verse Card\tCtrl-R"};

// Splits off the first part of an accelerator text at "-" or "+"; the rest is empty at the end.
std::string_view take_part(std::string_view& text) {
  const std::size_t end = text.find_first_of("-+");
  const std::string_view part = text.substr(0, end);
  // "Ctrl-N" gives "Ctrl" and leaves "N"; the next call gives "N" and leaves nothing, which is how
  // the parser knows the last part.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return part;
}

std::optional<int> key_code_of(std::string_view name) {
  if (name == "Delete" || name == "Del") {
    return kKeyDelete;
  }
  if (name.size() != 1) {
    return std::nullopt;
  }
  const char c = name.front();
  // Folds case so that a label ending in "n" or "N" gives the same code, 'N'.
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 'A';
  }
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    return c;
  }
  return std::nullopt;
}

bool is_letter_code(int code) {
  return code >= 'A' && code <= 'Z';
}

}  // namespace

std::optional<Accelerator> parse_menu_accelerator(std::string_view label) {
  const std::size_t tab = label.find('\t');
  if (tab == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view rest = label.substr(tab + 1);
  Accelerator accelerator;
  while (!rest.empty()) {
    const std::string_view part = take_part(rest);
    // The last part is the key and those before it are modifiers: "Ctrl-Shift-X" sets ctrl, then
    // shift, and returns with 'X'. A text that stops at a separator, such as "Ctrl-", makes "Ctrl"
    // the last part, which names no key and gives none.
    if (rest.empty()) {
      const auto code = key_code_of(part);
      if (!code) {
        return std::nullopt;
      }
      accelerator.key_code = *code;
      return accelerator;
    }
    if (part == "Ctrl") {
      accelerator.ctrl = true;
    } else if (part == "Alt") {
      accelerator.alt = true;
    } else if (part == "Shift") {
      accelerator.shift = true;
    } else {
      // Modifier names are matched exactly as spelled above, so a translated label has to keep
      // them untranslated.
      return std::nullopt;
    }
  }
  // Reached only when nothing follows the tab.
  return std::nullopt;
}

std::span<const std::string_view> accelerated_item_labels(AcceleratedItem item) {
  // In the order of AcceleratedItem.
  static constexpr std::array<std::span<const std::string_view>, kAcceleratedItemCount> labels = {
      kOpenDeckLabels,   kLearningDashboardLabels, kAddCardLabels,        kEditCardLabels,
      kRemoveCardLabels, kToggleFlagLabels,        kToggleDeferralLabels, kToggleReversalLabels,
  };
  // at() throws for a value outside the enum instead of reading past the table.
  return labels.at(static_cast<std::size_t>(item));
}

std::optional<Accelerator> item_accelerator(AcceleratedItem item, Language language) {
  return parse_menu_accelerator(
      translate(language_code(language), accelerated_item_labels(item).front()));
}

bool key_is_accelerator(const KeyPress& key, const Accelerator& accelerator) {
  if (key.ctrl != accelerator.ctrl || key.alt != accelerator.alt ||
      key.shift != accelerator.shift) {
    return false;
  }
  // The stored code is upper case while key_matches_letter is given lower case, so 'N' is passed
  // on as 'n'. Digits and Delete are compared by code below.
  if (is_letter_code(accelerator.key_code)) {
    return key_matches_letter(key, static_cast<char>(accelerator.key_code - 'A' + 'a'));
  }
  return key.key_code == accelerator.key_code;
}

bool filter_field_keeps(const KeyPress& key) {
  // Tested before the modifiers, so Delete is kept with any of them held.
  if (key.key_code == kKeyDelete) {
    return true;
  }
  if (!key.ctrl || key.alt) {
    return false;
  }
  for (const char letter : {'a', 'c', 'v', 'x', 'z'}) {
    if (key_matches_letter(key, letter)) {
      return true;
    }
  }
  return false;
}

std::optional<AcceleratedItem> accelerated_item_for_key(const KeyPress& key, FocusTarget focus,
                                                        Language language,
                                                        const AcceleratedItemStates& enabled) {
  // Here Delete edits the filter text instead of running the menu item. Ctrl-N is not a kept key,
  // so it can still run its item from the field.
  if (focus == FocusTarget::TextFilter && filter_field_keeps(key)) {
    return std::nullopt;
  }
  for (const AcceleratedItem item : kAcceleratedItems) {
    const auto accelerator = item_accelerator(item, language);
    if (accelerator && key_is_accelerator(key, *accelerator)) {
      // A disabled match ends the search: a later item with the same accelerator is not tried.
      if (!enabled[static_cast<std::size_t>(item)]) {
        return std::nullopt;
      }
      return item;
    }
  }
  return std::nullopt;
}

}  // namespace velmor
