// The options of the settings file: stored (language may be unset) and in use (language
// resolved), with the policy names under which the file keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "texts/messages.hpp"

namespace velmor {

enum class SoundNotificationPolicy : std::uint8_t {
  Always = 0,
  WhenVisible = 1,
  WhenInTray = 2,
  Never = 3,
};

enum class DeckBackupPolicy : std::uint8_t {
  Full = 0,      // every backup is kept
  LastOnly = 1,  // the newest backup of each deck is kept
  None = 2,      // no deck backups
};

enum class ReviewAudioPolicy : std::uint8_t {
  Automatic = 0,
  Manual = 1,
  Off = 2,
};

enum class ReviewDbBackupPolicy : std::uint8_t {
  OnSessionStart = 0,
  Off = 1,
};

enum class CalibrationRecallRule : std::uint8_t {
  Lenient = 0,  // Hard, Good and Easy count as recalled
  Strict = 1,   // only Good and Easy do
};

// The section "[settings]" as stored; the language may be NotSet.
struct Settings {
  std::uint64_t minimum_cards_per_session = 0;
  Language language = Language::NotSet;
  SoundNotificationPolicy sound_notification_policy = SoundNotificationPolicy::Never;
  DeckBackupPolicy deck_backup_policy = DeckBackupPolicy::Full;
  ReviewAudioPolicy review_audio_policy = ReviewAudioPolicy::Off;
  ReviewDbBackupPolicy review_db_backup_policy = ReviewDbBackupPolicy::OnSessionStart;
  CalibrationRecallRule calibration_recall_rule = CalibrationRecallRule::Lenient;
  bool minimize_to_tray = false;

  bool operator==(const Settings&) const = default;
};

// The options in use: the same fields, the language always one of the three.
struct EffectiveSettings {
  std::uint64_t minimum_cards_per_session = 0;
  Language language = Language::English;
  SoundNotificationPolicy sound_notification_policy = SoundNotificationPolicy::Never;
  DeckBackupPolicy deck_backup_policy = DeckBackupPolicy::Full;
  ReviewAudioPolicy review_audio_policy = ReviewAudioPolicy::Off;
  ReviewDbBackupPolicy review_db_backup_policy = ReviewDbBackupPolicy::OnSessionStart;
  CalibrationRecallRule calibration_recall_rule = CalibrationRecallRule::Lenient;
  bool minimize_to_tray = false;

  bool operator==(const EffectiveSettings&) const = default;
};

EffectiveSettings effective_settings(const Settings& stored, Language language);
// The options as the options dialog saves them: the language explicit from then on.
Settings stored_settings(const EffectiveSettings& effective);

// "always", "when-visible", "when-in-tray", "never".
std::string_view sound_notification_policy_name(SoundNotificationPolicy policy);
std::optional<SoundNotificationPolicy> parse_sound_notification_policy(std::string_view text);
// "full", "last-only", "none".
std::string_view deck_backup_policy_name(DeckBackupPolicy policy);
std::optional<DeckBackupPolicy> parse_deck_backup_policy(std::string_view text);
// "automatic", "manual", "off".
std::string_view review_audio_policy_name(ReviewAudioPolicy policy);
std::optional<ReviewAudioPolicy> parse_review_audio_policy(std::string_view text);
// "on-session-start", "off".
std::string_view review_db_backup_policy_name(ReviewDbBackupPolicy policy);
std::optional<ReviewDbBackupPolicy> parse_review_db_backup_policy(std::string_view text);
// "lenient", "strict".
std::string_view calibration_recall_rule_name(CalibrationRecallRule rule);
std::optional<CalibrationRecallRule> parse_calibration_recall_rule(std::string_view text);

}  // namespace velmor
