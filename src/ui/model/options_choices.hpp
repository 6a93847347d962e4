// The options dialog apart from the window: one table per choice in the order the list shows
// it, the spin control's range, and the settings the dialog hands back on OK.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/files/settings.hpp"

namespace velmor {

// One item of a choice list: its English text and the setting it stands for.
template <typename Value>
struct ChoiceItem {
  std::string_view label;
  Value value;
};

inline constexpr std::array<ChoiceItem<Language>, 3> kLanguageChoices{{
    {"English", Language::English},
    {"Spanish", Language::Spanish},
    {"Galician", Language::Galician},
}};
inline constexpr std::array<ChoiceItem<DeckBackupPolicy>, 3> kDeckBackupChoices{{
    {"Full", DeckBackupPolicy::Full},
    {"Last only", DeckBackupPolicy::LastOnly},
    {"None", DeckBackupPolicy::None},
}};
inline constexpr std::array<ChoiceItem<ReviewDbBackupPolicy>, 2> kReviewDbBackupChoices{{
    {"On session start", ReviewDbBackupPolicy::OnSessionStart},
    {"Off", ReviewDbBackupPolicy::Off},
}};
// "Never" first, unlike the order of the stored values.
inline constexpr std::array<ChoiceItem<SoundNotificationPolicy>, 4> kSoundNotificationChoices{{
    {"Never", SoundNotificationPolicy::Never},
    {"Always", SoundNotificationPolicy::Always},
    {"When Velmor is visible", SoundNotificationPolicy::WhenVisible},
    {"When Velmor is in the system tray", SoundNotificationPolicy::WhenInTray},
}};
// From no audio to automatic: the reverse of the stored order.
inline constexpr std::array<ChoiceItem<ReviewAudioPolicy>, 3> kReviewAudioChoices{{
    {"No audio", ReviewAudioPolicy::Off},
    {"Manual", ReviewAudioPolicy::Manual},
    {"Automatic", ReviewAudioPolicy::Automatic},
}};
inline constexpr std::array<ChoiceItem<CalibrationRecallRule>, 2> kCalibrationRecallChoices{{
    {"Lenient: Hard, Good, and Easy count as recalled", CalibrationRecallRule::Lenient},
    {"Strict: Good and Easy count as recalled", CalibrationRecallRule::Strict},
}};

// The list position of the value.
template <typename Value>
std::optional<int> choice_index_of(std::span<const ChoiceItem<Value>> items, Value value) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].value == value) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

// The value at a list position; none for no selection (negative) or a position past the list.
template <typename Value>
std::optional<Value> choice_value_at(std::span<const ChoiceItem<Value>> items, int selection) {
  if (selection < 0 || static_cast<std::size_t>(selection) >= items.size()) {
    return std::nullopt;
  }
  return items[static_cast<std::size_t>(selection)].value;
}

// The spin control of the minimum cards per session shows 0 to 100,000.
inline constexpr int kMinimumCardsSpinMax = 100'000;

// What the spin shows for a stored minimum: the number, held at the spin's top.
int minimum_cards_spin_value(std::uint64_t stored);

// The minimum to keep after OK. The stored number can be larger than the spin shows; while the
// spin still shows the value it opened with, the user did not touch it and the stored number
// stays, so OK never lowers a minimum by itself.
std::uint64_t minimum_cards_after_dialog(std::uint64_t stored, int spin_opened_with,
                                         int spin_shown);

// The dialog's controls as OK leaves them: each choice's selection (negative for none), the
// spin as it opened and as it shows now, and the check box.
struct OptionsSelection {
  int language = -1;
  int deck_backups = -1;
  int review_db_backups = -1;
  int sound_notifications = -1;
  int review_audio = -1;
  int calibration_recall_rule = -1;
  int minimum_cards_opened_with = 0;
  int minimum_cards_shown = 0;
  bool minimize_to_tray = false;
};

// The selection of each control for the settings, as the dialog opens.
OptionsSelection options_selection_for(const EffectiveSettings& settings);

// A copy of the settings with what the controls show; a choice with no valid selection leaves
// its field unchanged.
EffectiveSettings settings_from_options(EffectiveSettings current, const OptionsSelection& shown);

}  // namespace velmor
