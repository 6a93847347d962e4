/*
 * Reads and writes the settings file, a text of key=value lines in a [settings] and a [state]
 * section. Reading is lenient: a line or value that is not understood is passed over and the field
 * keeps what it had. The savers share one path, which loads the file, changes part of the result
 * and writes it back whole only if something differs. Startup reads the same file but carries on
 * without it when it cannot be read, and the migration folds two legacy files into it before
 * deleting them.
 */
#include "app/files/app_config.hpp"

#include <algorithm>
#include <charconv>

#include "app/files/file_ops.hpp"
#include "platform/environment.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "platform/text.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

constexpr std::string_view kSettingsSection = "settings";
constexpr std::string_view kStateSection = "state";

// Both parts are views into the text being parsed and are valid only as long as that text.
struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyValue> split_key_value(std::string_view line) {
  // Only the first equals sign splits, so a value may hold more of them: "recent_deck = a=b.txt"
  // gives the key "recent_deck" and the value "a=b.txt".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  return KeyValue{trim_white_space(line.substr(0, equals)),
                  trim_white_space(line.substr(equals + 1))};
}

// Comments and blank lines carry nothing; the same rule for both file formats.
bool is_skipped_line(std::string_view line, bool semicolon_comments) {
  return line.empty() || line.front() == '#' || (semicolon_comments && line.front() == ';');
}

std::optional<std::uint64_t> parse_minimum_cards(std::string_view value) {
  // One leading plus is allowed: "+12" gives 12. An empty text, a plus alone, "-3" and "1 2" are
  // rejected.
  if (value.starts_with('+'))
    value.remove_prefix(1);
  if (value.empty() || !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The digits were checked above, so what fails here is a number too large for 64 bits.
  if (error != std::errc{} || end != value.data() + value.size())
    return std::nullopt;
  return number;
}

// A rejected value leaves the field as it was, at its default or at the value of an earlier line.
// When a key is repeated, the last accepted value wins.
template <typename T>
void set_when_accepted(T& field, std::optional<T> parsed) {
  if (parsed)
    field = *parsed;
}

// Reads one key of "[settings]" into the options; false when the key is not one of them.
bool apply_settings_key(Settings& settings, std::string_view key, std::string_view value) {
  if (key == "language") {
    const Language language = parse_language_code(value);
    if (language != Language::NotSet)
      settings.language = language;
  } else if (key == "minimum_cards_per_session") {
    set_when_accepted(settings.minimum_cards_per_session, parse_minimum_cards(value));
  } else if (key == "deck_backup_policy") {
    set_when_accepted(settings.deck_backup_policy, parse_deck_backup_policy(value));
  } else if (key == "review_db_backup_policy") {
    set_when_accepted(settings.review_db_backup_policy, parse_review_db_backup_policy(value));
  } else if (key == "sound_notification_policy") {
    set_when_accepted(settings.sound_notification_policy, parse_sound_notification_policy(value));
  } else if (key == "sound_notifications") {
    // This on/off key sets the same field as sound_notification_policy, so the later of the two
    // lines wins. Text that parse_config_bool does not know means Never here; it is not ignored as
    // an unknown policy name is. Only the policy key is written back.
    settings.sound_notification_policy =
        parse_config_bool(value) ? SoundNotificationPolicy::Always : SoundNotificationPolicy::Never;
  } else if (key == "review_audio_policy") {
    set_when_accepted(settings.review_audio_policy, parse_review_audio_policy(value));
  } else if (key == "calibration_recall_rule") {
    set_when_accepted(settings.calibration_recall_rule, parse_calibration_recall_rule(value));
  } else if (key == "minimize_to_tray") {
    settings.minimize_to_tray = parse_config_bool(value);
  } else {
    // False lets parse_config_text offer the key to the [state] reader. A known key with a
    // rejected value still returns true, so it goes no further.
    return false;
  }
  return true;
}

// The keys of "[state]"; the sort direction is settled after the last line, because an
// explicit direction wins over the default of a sort key wherever the two stand.
class StateReader {
 public:
  explicit StateReader(AppConfig& config) : config_(config) {}

  void apply(std::string_view key, std::string_view value) {
    // Lines are cut at line feeds only, so a path may still hold a carriage return; such a path
    // could never be written back and would make every later save fail, so it is dropped here.
    const bool is_path = key == "last_open_deck" || key == "recent_deck";
    if (is_path && value.find('\r') != std::string_view::npos)
      return;
    if (key == "last_open_deck") {
      if (!value.empty())
        config_.last_open_deck = Path(std::string(value));
    } else if (key == "recent_deck") {
      add_recent_deck(Path(std::string(value)));
    } else if (key == "ready_card_filter") {
      set_when_accepted(config_.ready_card_filter, parse_ready_card_filter(value));
    } else if (key == "ready_card_sort") {
      if (const auto sort = parse_ready_card_sort(value)) {
        // The sort key sets only the default direction: descending for LastReviewed, ascending for
        // the other sorts. An explicit direction is kept apart, so finish can prefer it even if
        // its line came first.
        config_.ready_card_sort = *sort;
        default_direction_ = *sort == ReadyCardSort::LastReviewed
                                 ? ReadyCardSortDirection::Descending
                                 : ReadyCardSortDirection::Ascending;
      }
    } else if (key == "ready_card_sort_direction") {
      if (const auto direction = parse_ready_card_sort_direction(value)) {
        explicit_direction_ = *direction;
        direction_is_explicit_ = true;
      }
    }
  }

  // Has to run after the last line; until then the direction read from the file is not in the
  // config. A file that names a last deck but no recent ones gets that deck as its only recent
  // entry.
  void finish() {
    config_.ready_card_sort_direction =
        direction_is_explicit_ ? explicit_direction_ : default_direction_;
    if (config_.recent_decks.empty() && config_.last_open_deck) {
      config_.recent_decks.push_back(*config_.last_open_deck);
    }
  }

 private:
  void add_recent_deck(const Path& deck) {
    // The file lists the newest deck first, so once the list is full the later, older entries are
    // ignored. Of two equal paths the first keeps its place.
    if (deck.empty() || config_.recent_decks.size() >= kMaxRecentDecks)
      return;
    const bool listed = std::ranges::any_of(
        config_.recent_decks, [&](const Path& recent) { return paths_equal(recent, deck); });
    if (!listed)
      config_.recent_decks.push_back(deck);
  }

  AppConfig& config_;
  // While this is false, explicit_direction_ holds only its initial value and is not used.
  bool direction_is_explicit_ = false;
  ReadyCardSortDirection explicit_direction_ = ReadyCardSortDirection::Ascending;
  ReadyCardSortDirection default_direction_ = ReadyCardSortDirection::Ascending;
};

// A line break inside a path would end its line early and let the rest of the path stand as
// lines of their own (another setting, say), so such a path is never written.
bool holds_line_break(const Path& path) {
  return path.native().find_first_of("\r\n") != std::string::npos;
}

[[nodiscard]] std::expected<void, IoError> write_config(const Path& settings_file,
                                                        const AppConfig& config) {
  // The check covers the whole recent list, even entries that rendering would cut off, and runs
  // before the write, so a refusal leaves the existing file as it is.
  const bool unwritable = (config.last_open_deck && holds_line_break(*config.last_open_deck)) ||
                          std::ranges::any_of(config.recent_decks, holds_line_break);
  if (unwritable) {
    return std::unexpected(io_error(
        IoErrorKind::InvalidInput,
        "a deck path contains a line break or carriage return, which the settings file cannot "
        "hold"));
  }
  return write_file_atomically(
      settings_file, render_config_text(config.settings, config.last_open_deck, config.recent_decks,
                                        config.ready_card_filter, config.ready_card_sort,
                                        config.ready_card_sort_direction));
}

ConfigFileError read_failure(const Path& path, IoError error) {
  return ConfigFileError{ConfigFileError::Stage::Read, path, std::move(error)};
}

// Also used for a legacy file that cannot be deleted, which the user therefore sees as a failed
// write.
ConfigFileError write_failure(const Path& path, IoError error) {
  return ConfigFileError{ConfigFileError::Stage::Write, path, std::move(error)};
}

// Starts from what the file holds now, so a saver replaces its own part and keeps the rest. If
// loading fails, nothing is written, which keeps a file that could not be read from being replaced
// by defaults. The loaded copy is kept beside the changed one so that an unchanged config costs no
// write.
template <typename Change>
[[nodiscard]] std::expected<void, ConfigFileError> update_config(const Path& settings_file,
                                                                 Change&& change) {
  VELMOR_ASSIGN_OR_RETURN(const AppConfig loaded, load_config(settings_file));
  AppConfig changed = loaded;
  change(changed);
  return save_config_if_changed(settings_file, loaded, changed);
}

// The legacy format has no sections, so every line is tried as a settings key and unknown keys are
// dropped. A semicolon does not start a comment here.
Settings parse_legacy_settings(std::string_view text) {
  Settings settings;
  for (const std::string_view raw : split_lines(text)) {
    const std::string_view line = trim_white_space(raw);
    if (is_skipped_line(line, false))
      continue;
    if (const auto entry = split_key_value(line)) {
      apply_settings_key(settings, entry->key, entry->value);
    }
  }
  return settings;
}

Language locale_language() {
  const std::optional<std::string> name = platform::user_locale_name();
  if (!name || !is_valid_utf8(*name))
    return Language::English;
  const Language language = parse_language_code(*name);
  return language == Language::NotSet ? Language::English : language;
}

// Nothing is returned for a variable that is unset, not UTF-8 or not a known language, so a
// mistyped value does not displace the language already chosen.
std::optional<Language> environment_language() {
  const std::optional<std::string> value = platform::environment_variable("VELMOR_LANGUAGE");
  if (!value || !is_valid_utf8(*value))
    return std::nullopt;
  const Language language = parse_language_code(*value);
  if (language == Language::NotSet)
    return std::nullopt;
  return language;
}

}  // namespace

// Decides whether a save writes at all. Paths are compared with paths_equal, so two spellings it
// treats as equal are no change; the order of the recent decks does count.
bool operator==(const AppConfig& a, const AppConfig& b) {
  const bool same_last_open =
      a.last_open_deck.has_value() == b.last_open_deck.has_value() &&
      (!a.last_open_deck || paths_equal(*a.last_open_deck, *b.last_open_deck));
  return a.settings == b.settings && same_last_open &&
         std::ranges::equal(a.recent_decks, b.recent_decks, paths_equal) &&
         a.ready_card_filter == b.ready_card_filter && a.ready_card_sort == b.ready_card_sort &&
         a.ready_card_sort_direction == b.ready_card_sort_direction;
}

std::string display_text(const ConfigFileError& error, Language language) {
  if (error.stage == ConfigFileError::Stage::Read)
    return msg_file_read_failed(language, error.path, error.error.text);
  return msg_file_write_failed(language, error.path, error.error.text);
}

std::expected<AppConfig, ConfigFileError> load_config(const Path& settings_file) {
  auto text = platform::read_utf8_file(settings_file);
  if (text)
    return parse_config_text(*text);
  // Only a missing file stands for a default config. Other read errors are passed on, because a
  // saver that took them as defaults would overwrite the user's file.
  if (text.error().kind == IoErrorKind::NotFound)
    return AppConfig{};
  return std::unexpected(read_failure(settings_file, std::move(text.error())));
}

AppConfig parse_config_text(std::string_view text) {
  AppConfig config;
  StateReader state(config);
  std::optional<std::string> section;
  for (const std::string_view raw : split_lines(text)) {
    const std::string_view line = trim_white_space(raw);
    if (is_skipped_line(line, true))
      continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string_view name = trim_white_space(line.substr(1, line.size() - 2));
      // An empty header such as "[]" goes back to the state before the first header, where keys of
      // both sections are accepted.
      section = name.empty() ? std::nullopt : std::optional<std::string>(name);
      continue;
    }
    // Settings are tried first. Before any header, "language=en" is taken there, while
    // "ready_card_sort" is refused there and goes on to the state reader. Under a header with some
    // other name, a key reaches neither.
    const auto entry = split_key_value(line);
    if (!entry)
      continue;
    // Keys before the first section header belong to both sections.
    if ((!section || *section == kSettingsSection) &&
        apply_settings_key(config.settings, entry->key, entry->value)) {
      continue;
    }
    if (!section || *section == kStateSection)
      state.apply(entry->key, entry->value);
  }
  state.finish();
  return config;
}

bool parse_config_bool(std::string_view text) {
  // Only ASCII letters are lowered, so the result does not depend on the locale. " On " is true;
  // "2", "enabled" and an empty text are false.
  std::string lowered(trim_white_space(text));
  std::ranges::transform(lowered, lowered.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return lowered == "1" || lowered == "on" || lowered == "yes" || lowered == "true";
}

// The key names and value names have to stay the ones the parser accepts, or a saved choice is
// lost at the next load. The text is built from known fields alone, so comments, unknown keys and
// foreign sections in the old file do not survive a save.
std::string render_config_text(const Settings& settings, const std::optional<Path>& last_open_deck,
                               std::span<const Path> recent_decks, ReadyCardFilter filter,
                               ReadyCardSort sort, ReadyCardSortDirection direction) {
  std::string text = "[settings]\n";
  const auto line = [&text](std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append("\n");
  };
  // An unset language is left out, so loading the file gives NotSet again and not a language
  // nobody chose.
  if (settings.language != Language::NotSet)
    line("language", language_code(settings.language));
  line("minimum_cards_per_session", std::to_string(settings.minimum_cards_per_session));
  line("deck_backup_policy", deck_backup_policy_name(settings.deck_backup_policy));
  line("review_db_backup_policy", review_db_backup_policy_name(settings.review_db_backup_policy));
  line("sound_notification_policy",
       sound_notification_policy_name(settings.sound_notification_policy));
  line("review_audio_policy", review_audio_policy_name(settings.review_audio_policy));
  line("calibration_recall_rule", calibration_recall_rule_name(settings.calibration_recall_rule));
  line("minimize_to_tray", settings.minimize_to_tray ? "true" : "false");
  text.append("\n[state]\n");
  if (last_open_deck)
    line("last_open_deck", path_display_text(*last_open_deck));
  // The smaller of the two sizes is needed because first must not be asked for more elements than
  // the span has.
  for (const Path& deck : recent_decks.first(std::min(recent_decks.size(), kMaxRecentDecks))) {
    line("recent_deck", path_display_text(deck));
  }
  line("ready_card_filter", ready_card_filter_name(filter));
  line("ready_card_sort", ready_card_sort_name(sort));
  line("ready_card_sort_direction", ready_card_sort_direction_name(direction));
  return text;
}

std::expected<void, ConfigFileError> save_config_if_changed(const Path& settings_file,
                                                            const AppConfig& old_config,
                                                            const AppConfig& new_config) {
  if (old_config == new_config)
    return {};
  if (auto written = write_config(settings_file, new_config); !written)
    return std::unexpected(write_failure(settings_file, std::move(written.error())));
  return {};
}

std::expected<void, ConfigFileError> save_settings_to_config(const Path& settings_file,
                                                             const EffectiveSettings& settings) {
  return update_config(settings_file,
                       [&](AppConfig& config) { config.settings = stored_settings(settings); });
}

std::expected<void, ConfigFileError> remember_open_deck(const Path& settings_file,
                                                        const Path& deck) {
  // Both fields change in one update and so in one write. Reopening the deck that is already last
  // opened and first in the list changes nothing, and the file is not written.
  return update_config(settings_file, [&](AppConfig& config) {
    config.last_open_deck = deck;
    push_recent_deck(config.recent_decks, deck);
  });
}

std::expected<void, ConfigFileError> save_ready_list_state(const Path& settings_file,
                                                           ReadyCardFilter filter,
                                                           ReadyCardSort sort,
                                                           ReadyCardSortDirection direction) {
  return update_config(settings_file, [&](AppConfig& config) {
    config.ready_card_filter = filter;
    config.ready_card_sort = sort;
    config.ready_card_sort_direction = direction;
  });
}

// Removing the deck before inserting it moves a known deck to the front without pushing another
// out: [A, B, C] with B becomes [B, A, C]. Only a new deck in a full list drops the oldest. The
// deck must not refer to an element of the list, since erasing shifts the elements.
void push_recent_deck(std::vector<Path>& recent_decks, const Path& deck) {
  std::erase_if(recent_decks, [&](const Path& recent) { return paths_equal(recent, deck); });
  recent_decks.insert(recent_decks.begin(), deck);
  if (recent_decks.size() > kMaxRecentDecks)
    recent_decks.resize(kMaxRecentDecks);
}

std::vector<Path> recent_decks_except_current(std::span<const Path> recent_decks,
                                              const std::optional<Path>& current_deck) {
  std::vector<Path> others;
  for (const Path& deck : recent_decks) {
    // Without a current deck the whole list is returned; the order is kept in either case.
    if (!current_deck || !paths_equal(deck, *current_deck))
      others.push_back(deck);
  }
  return others;
}

EffectiveSettings load_startup_settings(const Path& settings_file) {
  AppConfig config;
  // Unlike load_config, this takes any read error as defaults, so an unreadable file does not stop
  // the start.
  if (auto text = platform::read_utf8_file(settings_file))
    config = parse_config_text(*text);
  EffectiveSettings settings = effective_settings(config.settings, locale_language());
  // The environment is applied last and so wins over the file and the locale. It changes only the
  // returned settings, not the file.
  if (const auto language = environment_language())
    settings.language = *language;
  return settings;
}

// Both legacy files are read and the merged config is written before either is deleted. A failure
// up to that point therefore leaves them in place, and a later call can do the merge again.
std::expected<void, ConfigFileError> migrate_legacy_config(const Path& settings_file,
                                                           const Path& legacy_settings_file,
                                                           const Path& legacy_last_deck_file) {
  const bool settings_present = platform::file_information_readable(legacy_settings_file);
  const bool last_deck_present = platform::file_information_readable(legacy_last_deck_file);
  if (!settings_present && !last_deck_present)
    return {};
  VELMOR_ASSIGN_OR_RETURN(AppConfig config, load_config(settings_file));
  if (settings_present) {
    auto text = platform::read_utf8_file(legacy_settings_file);
    if (!text) {
      return std::unexpected(read_failure(legacy_settings_file, std::move(text.error())));
    }
    // The settings are replaced as a whole, not key by key: a key absent from the legacy file
    // falls back to its default even if the current file had set it.
    config.settings = parse_legacy_settings(*text);
  }
  if (last_deck_present) {
    // An unreadable file stops the merge: taking it as empty would forget the last deck.
    auto text = platform::read_utf8_file(legacy_last_deck_file);
    if (!text) {
      return std::unexpected(read_failure(legacy_last_deck_file, std::move(text.error())));
    }
    const std::string_view deck = trim_white_space(*text);
    // A legacy file that is present but blank clears the last deck; the recent list stays as
    // loaded.
    config.last_open_deck = std::nullopt;
    if (!deck.empty()) {
      config.last_open_deck = Path(std::string(deck));
      push_recent_deck(config.recent_decks, *config.last_open_deck);
    }
  }
  if (auto written = write_config(settings_file, config); !written) {
    return std::unexpected(write_failure(settings_file, std::move(written.error())));
  }
  for (const auto& [present, file] : {std::pair{settings_present, legacy_settings_file},
                                      std::pair{last_deck_present, legacy_last_deck_file}}) {
    if (!present)
      continue;
    // By now the new file is written, so an error here loses no data. A legacy file left behind is
    // merged again by the next call.
    if (auto deleted = platform::delete_file(file); !deleted) {
      return std::unexpected(write_failure(file, std::move(deleted.error())));
    }
  }
  return {};
}

}  // namespace velmor
