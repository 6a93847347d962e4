/*
 * Carries the settings into the dialog's controls and back. options_selection_for turns each
 * setting into a list position and settings_from_options turns positions back into settings, so
 * both must pair a field with the same table. The minimum number of cards passes through a spin
 * with a smaller range, which is why the selection also remembers the value the spin opened with.
 */
#include "ui/model/options_choices.hpp"

#include <algorithm>

namespace velmor {
namespace {

template <typename Value, std::size_t N>
int index_or_none(const std::array<ChoiceItem<Value>, N>& items, Value value) {
  // A value missing from the table becomes -1, for which take_choice finds nothing, so the setting
  // survives an OK unchanged.
  return choice_index_of(std::span<const ChoiceItem<Value>>(items), value).value_or(-1);
}

template <typename Value, std::size_t N>
void take_choice(Value& field, const std::array<ChoiceItem<Value>, N>& items, int selection) {
  if (const auto value = choice_value_at(std::span<const ChoiceItem<Value>>(items), selection)) {
    field = *value;
  }
}

}  // namespace

int minimum_cards_spin_value(std::uint64_t stored) {
  // The minimum is taken in 64 bits before the cast: 5,000,000,000 becomes 100,000, whereas
  // casting first would lose the high bits.
  return static_cast<int>(std::min<std::uint64_t>(stored, kMinimumCardsSpinMax));
}

std::uint64_t minimum_cards_after_dialog(std::uint64_t stored, int spin_opened_with,
                                         int spin_shown) {
  // A stored 250,000 opens at 100,000: left alone it stays 250,000, and changed to 90,000 it
  // becomes 90,000.
  if (spin_shown == spin_opened_with) {
    return stored;
  }
  // Clamped while still signed, since a negative number cast to unsigned would become a huge
  // minimum.
  return static_cast<std::uint64_t>(std::clamp(spin_shown, 0, kMinimumCardsSpinMax));
}

OptionsSelection options_selection_for(const EffectiveSettings& settings) {
  const int spin = minimum_cards_spin_value(settings.minimum_cards_per_session);
  return OptionsSelection{
      .language = index_or_none(kLanguageChoices, settings.language),
      .deck_backups = index_or_none(kDeckBackupChoices, settings.deck_backup_policy),
      .review_db_backups = index_or_none(kReviewDbBackupChoices, settings.review_db_backup_policy),
      .sound_notifications =
          index_or_none(kSoundNotificationChoices, settings.sound_notification_policy),
      .review_audio = index_or_none(kReviewAudioChoices, settings.review_audio_policy),
      .calibration_recall_rule =
          index_or_none(kCalibrationRecallChoices, settings.calibration_recall_rule),
      .minimum_cards_opened_with = spin,
      .minimum_cards_shown = spin,
      .minimize_to_tray = settings.minimize_to_tray,
  };
}

EffectiveSettings settings_from_options(EffectiveSettings current, const OptionsSelection& shown) {
  take_choice(current.language, kLanguageChoices, shown.language);
  take_choice(current.deck_backup_policy, kDeckBackupChoices, shown.deck_backups);
  take_choice(current.review_db_backup_policy, kReviewDbBackupChoices, shown.review_db_backups);
  take_choice(current.sound_notification_policy, kSoundNotificationChoices,
              shown.sound_notifications);
  take_choice(current.review_audio_policy, kReviewAudioChoices, shown.review_audio);
  take_choice(current.calibration_recall_rule, kCalibrationRecallChoices,
              shown.calibration_recall_rule);
  // The call reads the stored minimum from current before the assignment replaces it.
  current.minimum_cards_per_session =
      minimum_cards_after_dialog(current.minimum_cards_per_session, shown.minimum_cards_opened_with,
                                 shown.minimum_cards_shown);
  current.minimize_to_tray = shown.minimize_to_tray;
  return current;
}

}  // namespace velmor
