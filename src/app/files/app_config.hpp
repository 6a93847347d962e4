// The settings file "velmor.ini": its options and view state, read and written whole; every
// change reloads the file, changes a copy and writes it only when the copy differs. Also the
// one-time merge of the two legacy files and the choice of the start-up language.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/settings.hpp"
#include "cardlist/ready_list_names.hpp"
#include "platform/io_error.hpp"
#include "platform/path_text.hpp"
#include "texts/messages.hpp"

namespace velmor {

inline constexpr std::size_t kMaxRecentDecks = 8;

struct AppConfig {
  std::vector<Path> recent_decks;  // most recent first, no two equal as paths, at most 8
  std::optional<Path> last_open_deck;
  Settings settings;
  ReadyCardSortDirection ready_card_sort_direction = ReadyCardSortDirection::Ascending;
  ReadyCardSort ready_card_sort = ReadyCardSort::DeckOrder;
  ReadyCardFilter ready_card_filter = ReadyCardFilter::All;
};

// Every field compared; the paths as paths (component by component).
bool operator==(const AppConfig& a, const AppConfig& b);

// A settings file that could not be read (nothing was changed then) or written: the stage, the
// file and the system's error. Closing the program goes on after a failed read.
struct ConfigFileError {
  enum class Stage : std::uint8_t { Read, Write };
  Stage stage = Stage::Write;
  Path path;
  IoError error;
};

// "Could not read <path>: <error>" or "Could not write <path>: <error>", in the language.
std::string display_text(const ConfigFileError& error, Language language);

// Defaults when the file does not exist; a Read error when it cannot be read or is not UTF-8.
[[nodiscard]] std::expected<AppConfig, ConfigFileError> load_config(const Path& settings_file);
AppConfig parse_config_text(std::string_view text);
// True exactly for "1", "on", "yes" and "true", trimmed, in any ASCII letter case.
bool parse_config_bool(std::string_view text);
std::string render_config_text(const Settings& settings, const std::optional<Path>& last_open_deck,
                               std::span<const Path> recent_decks, ReadyCardFilter filter,
                               ReadyCardSort sort, ReadyCardSortDirection direction);

// Writes the new configuration when it differs from the old; a failure is a Write error.
[[nodiscard]] std::expected<void, ConfigFileError> save_config_if_changed(
    const Path& settings_file, const AppConfig& old_config, const AppConfig& new_config);

[[nodiscard]] std::expected<void, ConfigFileError> save_settings_to_config(
    const Path& settings_file, const EffectiveSettings& settings);
[[nodiscard]] std::expected<void, ConfigFileError> remember_open_deck(const Path& settings_file,
                                                                      const Path& deck);
[[nodiscard]] std::expected<void, ConfigFileError> save_ready_list_state(
    const Path& settings_file, ReadyCardFilter filter, ReadyCardSort sort,
    ReadyCardSortDirection direction);

// Moves the deck to the front, without other entries equal to it, and keeps the first 8.
void push_recent_deck(std::vector<Path>& recent_decks, const Path& deck);
std::vector<Path> recent_decks_except_current(std::span<const Path> recent_decks,
                                              const std::optional<Path>& current_deck);

// The options for start-up, never failing: the language from VELMOR_LANGUAGE, else the file's
// "language=", else the user's locale, else English.
EffectiveSettings load_startup_settings(const Path& settings_file);

// Merges "velmor-settings.txt" and "velmor-last-open-deck.txt" into the settings file once and
// deletes them; a failure leaves both legacy files for the next start.
[[nodiscard]] std::expected<void, ConfigFileError> migrate_legacy_config(
    const Path& settings_file, const Path& legacy_settings_file, const Path& legacy_last_deck_file);

}  // namespace velmor
