/*
 * Converts settings between the stored form and the form in use, and translates each policy to and
 * from its text name. Only the language can change in a conversion: an unset one is resolved on
 * the way in. Each name function and its parser share one table, so that a written name reads back
 * as the same value.
 */
#include "app/files/settings.hpp"

#include <array>

#include "platform/name_table.hpp"

namespace velmor {
namespace {

// Names indexed by the enumeration's byte value.
constexpr std::array<std::string_view, 4> kSoundNames = {"always", "when-visible", "when-in-tray",
                                                         "never"};
// The position is the value: LastOnly is 1 and so finds "last-only". Reordering the names alone
// would make stored texts mean another policy.
constexpr std::array<std::string_view, 3> kDeckBackupNames = {"full", "last-only", "none"};
constexpr std::array<std::string_view, 3> kAudioNames = {"automatic", "manual", "off"};
// The text "off" is entry 1 here but entry 2 in kAudioNames, so each parser must be given its own
// enumeration's table.
constexpr std::array<std::string_view, 2> kDbBackupNames = {"on-session-start", "off"};
constexpr std::array<std::string_view, 2> kRecallRuleNames = {"lenient", "strict"};

}  // namespace

// Fills the fields by position, so they must follow the struct's order; a field added at its end
// and forgotten here would silently take its default. The given language is used only when none is
// stored and is not checked, so it must not be NotSet.
EffectiveSettings effective_settings(const Settings& stored, Language language) {
  return {stored.minimum_cards_per_session,
          stored.language == Language::NotSet ? language : stored.language,
          stored.sound_notification_policy,
          stored.deck_backup_policy,
          stored.review_audio_policy,
          stored.review_db_backup_policy,
          stored.calibration_recall_rule,
          stored.minimize_to_tray};
}

Settings stored_settings(const EffectiveSettings& effective) {
  return {effective.minimum_cards_per_session, effective.language,
          effective.sound_notification_policy, effective.deck_backup_policy,
          effective.review_audio_policy,       effective.review_db_backup_policy,
          effective.calibration_recall_rule,   effective.minimize_to_tray};
}

std::string_view sound_notification_policy_name(SoundNotificationPolicy policy) {
  return name_of(kSoundNames, policy);
}
std::optional<SoundNotificationPolicy> parse_sound_notification_policy(std::string_view text) {
  return parse_name<SoundNotificationPolicy>(kSoundNames, text);
}
std::string_view deck_backup_policy_name(DeckBackupPolicy policy) {
  return name_of(kDeckBackupNames, policy);
}
std::optional<DeckBackupPolicy> parse_deck_backup_policy(std::string_view text) {
  return parse_name<DeckBackupPolicy>(kDeckBackupNames, text);
}
std::string_view review_audio_policy_name(ReviewAudioPolicy policy) {
  return name_of(kAudioNames, policy);
}
std::optional<ReviewAudioPolicy> parse_review_audio_policy(std::string_view text) {
  return parse_name<ReviewAudioPolicy>(kAudioNames, text);
}
std::string_view review_db_backup_policy_name(ReviewDbBackupPolicy policy) {
  return name_of(kDbBackupNames, policy);
}
std::optional<ReviewDbBackupPolicy> parse_review_db_backup_policy(std::string_view text) {
  return parse_name<ReviewDbBackupPolicy>(kDbBackupNames, text);
}
std::string_view calibration_recall_rule_name(CalibrationRecallRule rule) {
  return name_of(kRecallRuleNames, rule);
}
std::optional<CalibrationRecallRule> parse_calibration_recall_rule(std::string_view text) {
  return parse_name<CalibrationRecallRule>(kRecallRuleNames, text);
}

}  // namespace velmor
