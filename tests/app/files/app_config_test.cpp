/*
 * Checks the settings file from its text form up to its handling on disk. The first tests render
 * and parse text without touching a file; the `ConfigFile` and `LegacyMerge` tests then work in a
 * temporary folder. The savers read the file as it is, change their own fields and write when the
 * result differs, so they depend on the parser reading back what the renderer wrote. An error
 * records whether the read or the write failed, and its text is made later in the language asked
 * for. Startup reads the same file but falls back to defaults instead of failing, and the legacy
 * merge folds two older files into it and deletes them after the write.
 */
#include "app/files/app_config.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/environment.hpp"
#include "support/temp_dir.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using platform::ScopedEnvironmentOverride;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Hands the fields of a config to the renderer one by one; the tests also use it to show a parsed
// config when a comparison fails.
std::string render(const AppConfig& config) {
  return render_config_text(config.settings, config.last_open_deck, config.recent_decks,
                            config.ready_card_filter, config.ready_card_sort,
                            config.ready_card_sort_direction);
}

// An unset language, an unset last deck and an empty recent list have no line at all, so the file
// doesn't fix a language that nobody chose. The other keys are written even at their defaults.
constexpr std::string_view kDefaultText =
    "[settings]\n"
    "minimum_cards_per_session=0\n"
    "deck_backup_policy=full\n"
    "review_db_backup_policy=on-session-start\n"
    "sound_notification_policy=never\n"
    "review_audio_policy=off\n"
    "calibration_recall_rule=lenient\n"
    "minimize_to_tray=false\n"
    "\n"
    "[state]\n"
    "ready_card_filter=all\n"
    "ready_card_sort=deck-order\n"
    "ready_card_sort_direction=ascending\n";

TEST(RenderConfigText, DefaultsGolden) {
  EXPECT_EQ(render(AppConfig{}), kDefaultText);
}

TEST(RenderConfigText, EveryFieldGolden) {
  AppConfig config;
  // The values are given by position, in the order of the struct's fields and not that of the
  // file, so a field moved in the struct must be moved here too. The number is the largest 64-bit
  // unsigned value, which must come out without loss of digits.
  config.settings = {18446744073709551615ull,
                     Language::Galician,
                     SoundNotificationPolicy::WhenInTray,
                     DeckBackupPolicy::LastOnly,
                     ReviewAudioPolicy::Automatic,
                     ReviewDbBackupPolicy::Off,
                     CalibrationRecallRule::Strict,
                     true};
  // The byte 0xFF isn't valid UTF-8. It is written as U+FFFD, the bytes EF BF BD below, which
  // keeps the file readable: the loader refuses a file with invalid UTF-8. Such a path doesn't
  // read back as the same path.
  config.last_open_deck = Path("/home/u/decks/gallego \xFF.velmor-deck");
  // Nine decks go in and eight come out: the renderer cuts the list itself and doesn't count on
  // its caller for the limit.
  for (int i = 1; i <= 9; ++i)
    config.recent_decks.push_back("/d/" + std::to_string(i));
  config.ready_card_filter = ReadyCardFilter::DuplicateResponses;
  config.ready_card_sort = ReadyCardSort::EstimatedRecall;
  config.ready_card_sort_direction = ReadyCardSortDirection::Descending;
  EXPECT_EQ(render(config),
            "[settings]\n"
            "language=gl\n"
            "minimum_cards_per_session=18446744073709551615\n"
            "deck_backup_policy=last-only\n"
            "review_db_backup_policy=off\n"
            "sound_notification_policy=when-in-tray\n"
            "review_audio_policy=automatic\n"
            "calibration_recall_rule=strict\n"
            "minimize_to_tray=true\n"
            "\n"
            "[state]\n"
            "last_open_deck=/home/u/decks/gallego \xEF\xBF\xBD.velmor-deck\n"
            "recent_deck=/d/1\nrecent_deck=/d/2\nrecent_deck=/d/3\nrecent_deck=/d/4\n"
            "recent_deck=/d/5\nrecent_deck=/d/6\nrecent_deck=/d/7\nrecent_deck=/d/8\n"
            "ready_card_filter=duplicate-responses\n"
            "ready_card_sort=estimated-recall\n"
            "ready_card_sort_direction=descending\n");
}

// A text and the config it must give. An `expect` that does nothing means that the result has to
// equal the defaults.
struct ParseCase {
  const char* what;
  std::string text;
  std::function<void(AppConfig&)> expect;  // changes the defaults into the expected value
};

// Keys before any header, or under an empty one, are read as if no section had been named, while
// an unknown header such as `[Settings]` hides what follows it. A value that isn't accepted leaves
// the earlier one in place: after `deck_backup_policy=none`, the misspelt `Full` changes nothing.
// The switches differ, as any text is a value for them: `banana` turns off a tray setting that
// `yes` had turned on, and the old sound switch with `banana` turns `always` back into `never`.
const ParseCase kParseCases[] = {
    {"empty file", "", [](AppConfig&) {}},
    {"key before any header", "minimize_to_tray=yes",
     [](AppConfig& c) { c.settings.minimize_to_tray = true; }},
    {"a capitalised header hides its keys",
     "[Settings]\nminimize_to_tray=yes\n[settings]\nreview_audio_policy=manual\n",
     [](AppConfig& c) { c.settings.review_audio_policy = ReviewAudioPolicy::Manual; }},
    {"an empty header is no section", "[state]\n[  ]\nminimize_to_tray=on\n",
     [](AppConfig& c) { c.settings.minimize_to_tray = true; }},
    {"keys of the other section are ignored",
     "[state]\nminimize_to_tray=yes\n[settings]\nlast_open_deck=/d/a\n", [](AppConfig&) {}},
    {"names are exact", "deck_backup_policy=none\ndeck_backup_policy=Full\nDeck_backup_policy=full",
     [](AppConfig& c) { c.settings.deck_backup_policy = DeckBackupPolicy::None; }},
    {"blanks around key and value", "  deck_backup_policy  =  none  ",
     [](AppConfig& c) { c.settings.deck_backup_policy = DeckBackupPolicy::None; }},
    {"Unicode white space is trimmed", "\xC2\xA0minimize_to_tray=yes\xE3\x80\x80\r\n",
     [](AppConfig& c) { c.settings.minimize_to_tray = true; }},
    {"comments and lines without equals sign",
     "#minimize_to_tray=yes\n  ;minimize_to_tray=yes\nminimize_to_tray\n", [](AppConfig&) {}},
    {"plus sign", "minimum_cards_per_session=+20",
     [](AppConfig& c) { c.settings.minimum_cards_per_session = 20; }},
    {"largest minimum", "minimum_cards_per_session=18446744073709551615",
     [](AppConfig& c) { c.settings.minimum_cards_per_session = 18446744073709551615ull; }},
    {"unaccepted minimums keep the previous value",
     "minimum_cards_per_session=5\nminimum_cards_per_session=-1\nminimum_cards_per_session=abc\n"
     "minimum_cards_per_session=\nminimum_cards_per_session=+\nminimum_cards_per_session=-\n"
     "minimum_cards_per_session=18446744073709551616\nminimum_cards_per_session=2 0\n"
     "minimum_cards_per_session=++2\n",
     [](AppConfig& c) { c.settings.minimum_cards_per_session = 5; }},
    {"language code with region", "language=ES_es",
     [](AppConfig& c) { c.settings.language = Language::Spanish; }},
    {"unknown language keeps the previous one", "language=gl\nlanguage=fr",
     [](AppConfig& c) { c.settings.language = Language::Galician; }},
    {"old sound switch on", "sound_notifications=TRUE",
     [](AppConfig& c) { c.settings.sound_notification_policy = SoundNotificationPolicy::Always; }},
    {"old sound switch with any other value",
     "sound_notification_policy=always\nsound_notifications=banana", [](AppConfig&) {}},
    {"boolean keys accept any value", "minimize_to_tray=yes\nminimize_to_tray=banana",
     [](AppConfig&) {}},
    {"every policy name",
     "sound_notification_policy=when-visible\nreview_db_backup_policy=off\n"
     "review_audio_policy=automatic\ncalibration_recall_rule=strict\n",
     [](AppConfig& c) {
       // Each of the four names differs from its default, so a key that the parser skipped would
       // show.
       c.settings.sound_notification_policy = SoundNotificationPolicy::WhenVisible;
       c.settings.review_db_backup_policy = ReviewDbBackupPolicy::Off;
       c.settings.review_audio_policy = ReviewAudioPolicy::Automatic;
       c.settings.calibration_recall_rule = CalibrationRecallRule::Strict;
     }},
    {"last-reviewed sorts descending by default", "ready_card_sort=last-reviewed",
     [](AppConfig& c) {
       // The other default, for deck order, is ascending. The direction therefore can't be settled
       // until the whole text is read, since an explicit one may stand before the sort key or
       // after it.
       c.ready_card_sort = ReadyCardSort::LastReviewed;
       c.ready_card_sort_direction = ReadyCardSortDirection::Descending;
     }},
    {"an explicit direction wins wherever it stands",
     "ready_card_sort_direction=ascending\nready_card_sort=last-reviewed",
     [](AppConfig& c) { c.ready_card_sort = ReadyCardSort::LastReviewed; }},
    {"an unaccepted sort keeps key and default",
     "ready_card_sort=last-reviewed\nready_card_sort=Prompt-text\nready_card_sort_direction=up",
     [](AppConfig& c) {
       // `Prompt-text` fails on its capital letter and `up` is no direction. The earlier sort
       // stays, and the direction counts as not given, so the descending default of last-reviewed
       // applies.
       c.ready_card_sort = ReadyCardSort::LastReviewed;
       c.ready_card_sort_direction = ReadyCardSortDirection::Descending;
     }},
    {"filter", "[state]\nready_card_filter=duplicate-prompts\nready_card_filter=Due",
     [](AppConfig& c) { c.ready_card_filter = ReadyCardFilter::DuplicatePrompts; }},
    {"a last-open deck alone becomes the recent list", "last_open_deck=/d/a\nlast_open_deck=",
     [](AppConfig& c) {
       // The empty second value doesn't clear the first. With no recent deck in the text, the
       // last-open deck becomes the whole recent list.
       c.last_open_deck = Path("/d/a");
       c.recent_decks = {"/d/a"};
     }},
    {"recent decks: eight distinct ones, equal paths once",
     "recent_deck=/d/1\nrecent_deck=/d//1/\nrecent_deck=\nrecent_deck=/d/2\nrecent_deck=/d/3\n"
     "recent_deck=/d/4\nrecent_deck=/d/5\nrecent_deck=/d/6\nrecent_deck=/d/7\n"
     "recent_deck=/d/8\nrecent_deck=/d/9\nlast_open_deck=/d/x\n",
     [](AppConfig& c) {
       // `/d//1/` is the same path as `/d/1` and is dropped, the empty entry is skipped, and
       // `/d/9` comes ninth and is cut. `/d/x` isn't added, because the file has a recent list of
       // its own.
       c.last_open_deck = Path("/d/x");
       c.recent_decks = {"/d/1", "/d/2", "/d/3", "/d/4", "/d/5", "/d/6", "/d/7", "/d/8"};
     }},
};

TEST(ParseConfigText, EveryRule) {
  for (const auto& c : kParseCases) {
    // Starts from the defaults, so a key that changes a field it shouldn't is caught as well as
    // one that has no effect.
    AppConfig expected;
    c.expect(expected);
    const AppConfig parsed = parse_config_text(c.text);
    EXPECT_TRUE(parsed == expected) << c.what << "\n" << render(parsed);
  }
}

TEST(ParseConfigText, ReadsBackWhatItWrites) {
  AppConfig config;
  config.settings.language = Language::Spanish;
  config.settings.minimum_cards_per_session = 12;
  config.last_open_deck = Path("/d/b");
  config.recent_decks = {"/d/b", "/d/a"};
  // The direction stays ascending here, which isn't the default for this sort. It survives the
  // round trip because the renderer writes the direction every time; left out, it would read back
  // as descending.
  config.ready_card_sort = ReadyCardSort::LastReviewed;
  EXPECT_TRUE(parse_config_text(render(config)) == config);
}

struct BoolCase {
  std::string_view text;
  bool value;
};

// The text is trimmed and compared without regard to case, but as a whole: `y`, `truee` and `o n`
// are false, as is an empty text. There is no error for an unknown word.
constexpr BoolCase kBools[] = {{"1", true},      {"on", true},  {" YES ", true}, {"True", true},
                               {"0", false},     {"no", false}, {"", false},     {"y", false},
                               {"truee", false}, {"o n", false}};

TEST(ParseConfigBool, OnlyTheFourTrueForms) {
  for (const auto& c : kBools)
    EXPECT_EQ(parse_config_bool(c.text), c.value) << c.text;
}

TEST(AppConfigEquality, PathsCompareAsPaths) {
  AppConfig a;
  AppConfig b;
  a.last_open_deck = Path("/d/a");
  // A doubled slash and a trailing one don't make another path; further down, neither does a `.`
  // step. A config that differs in such spelling alone is therefore no reason to write the file.
  b.last_open_deck = Path("/d//a/");
  EXPECT_TRUE(a == b);
  b.last_open_deck.reset();
  EXPECT_FALSE(a == b);
  b.last_open_deck = Path("/d/a");
  // Lists of different length are unequal even when the shorter one is the start of the longer.
  a.recent_decks = {"/d/a", "/d/b"};
  b.recent_decks = {"/d/a"};
  EXPECT_FALSE(a == b);
  b.recent_decks = {"/d/./a", "/d/b"};
  EXPECT_TRUE(a == b);
  b.settings.language = Language::English;
  EXPECT_FALSE(a == b);  // NotSet equals only NotSet
}

TEST(RecentDecks, PushMovesToTheFrontAndKeepsEight) {
  std::vector<Path> recent = {"/d/1", "/d/2", "/d/3", "/d/4", "/d/5", "/d/6", "/d/7", "/d/8"};
  // The path is already in the list under another spelling, so its old entry goes and the list
  // stays at eight.
  push_recent_deck(recent, "/d//3/");
  EXPECT_EQ(recent,
            (std::vector<Path>{"/d//3/", "/d/1", "/d/2", "/d/4", "/d/5", "/d/6", "/d/7", "/d/8"}));
  // A path not yet in the list pushes out the last entry, `/d/8`.
  push_recent_deck(recent, "/d/9");
  EXPECT_EQ(recent,
            (std::vector<Path>{"/d/9", "/d//3/", "/d/1", "/d/2", "/d/4", "/d/5", "/d/6", "/d/7"}));
  // The current deck is matched as a path too: `/d/3` takes out `/d//3/`. Without a current deck
  // the list comes back unchanged.
  EXPECT_EQ(recent_decks_except_current(recent, Path("/d/3")),
            (std::vector<Path>{"/d/9", "/d/1", "/d/2", "/d/4", "/d/5", "/d/6", "/d/7"}));
  EXPECT_EQ(recent_decks_except_current(recent, std::nullopt), recent);
}

class ConfigFile : public ::testing::Test {
 protected:
  // Tells whether the file was replaced: a save that renames a new file over it changes the
  // number, and a file left alone keeps it.
  ino_t inode() const {
    struct stat info {};
    EXPECT_EQ(::stat(file_.c_str(), &info), 0);
    return info.st_ino;
  }

  TempDir dir_;
  // Built from `dir_`, so it must be declared after it. The file isn't created here; a test that
  // needs one writes it.
  Path file_ = dir_ / "velmor.ini";
};

TEST_F(ConfigFile, LoadGivesDefaultsForAMissingFileAndEnglishReadErrors) {
  // A missing file is no error, as on a first start.
  EXPECT_TRUE(load_config(file_).value() == AppConfig{});
  // One invalid byte fails the whole file, although the line before it is good.
  write_file(file_, "minimize_to_tray=yes\n\xFF\n");
  EXPECT_EQ(display_text(load_config(file_).error(), Language::English),
            "Could not read " + file_.native() + ": stream did not contain valid UTF-8");
  fs::remove(file_);
  // A folder in the file's place can't be read. The number 21 in the message is the one Linux
  // gives this error.
  fs::create_directory(file_);
  EXPECT_EQ(display_text(load_config(file_).error(), Language::English),
            "Could not read " + file_.native() + ": Is a directory (os error 21)");
}

TEST_F(ConfigFile, SavesOnlyWhatChanged) {
  // The old and the new config are equal, so not even a first file is made.
  EXPECT_TRUE(save_config_if_changed(file_, AppConfig{}, AppConfig{}));
  EXPECT_FALSE(fs::exists(file_));
  EffectiveSettings settings;
  // These settings always name a language, whereas the missing file stands for a config with none.
  // That difference alone causes the write, and the file starts with the 11 characters of the
  // header line and the 12 of `language=en`, 23 in all.
  ASSERT_TRUE(save_settings_to_config(file_, settings));
  const std::string written = read_file(file_);
  EXPECT_EQ(written.substr(0, 23), "[settings]\nlanguage=en\n");  // explicit from now on
  const ino_t before = inode();
  // Both savers find on disk what they would write, so neither writes.
  ASSERT_TRUE(save_settings_to_config(file_, settings));
  ASSERT_TRUE(save_ready_list_state(file_, ReadyCardFilter::All, ReadyCardSort::DeckOrder,
                                    ReadyCardSortDirection::Ascending));
  EXPECT_EQ(inode(), before);  // an atomic write would have made a new file
  EXPECT_EQ(read_file(file_), written);
}

TEST_F(ConfigFile, EachSaverChangesOnlyItsOwnFields) {
  // The 7 and the `due` filter are there to be replaced, while `/d/old` has to survive all three
  // savers.
  write_file(file_,
             "[settings]\nminimum_cards_per_session=7\n[state]\nrecent_deck=/d/old\n"
             "ready_card_filter=due\n");
  // Each saver reads the file again before its change. One that wrote from its own fields alone
  // would lose what the savers before it stored.
  ASSERT_TRUE(remember_open_deck(file_, "/d/new"));
  EffectiveSettings settings;
  settings.language = Language::Spanish;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  ASSERT_TRUE(save_settings_to_config(file_, settings));
  ASSERT_TRUE(save_ready_list_state(file_, ReadyCardFilter::Flagged, ReadyCardSort::PromptText,
                                    ReadyCardSortDirection::Descending));
  const AppConfig config = load_config(file_).value();
  EXPECT_EQ(config.settings.language, Language::Spanish);
  EXPECT_EQ(config.settings.minimum_cards_per_session, 0u);  // the whole section replaced
  EXPECT_EQ(config.settings.deck_backup_policy, DeckBackupPolicy::None);
  EXPECT_EQ(config.last_open_deck, Path("/d/new"));
  EXPECT_EQ(config.recent_decks, (std::vector<Path>{"/d/new", "/d/old"}));
  EXPECT_EQ(config.ready_card_filter, ReadyCardFilter::Flagged);
  EXPECT_EQ(config.ready_card_sort, ReadyCardSort::PromptText);
  EXPECT_EQ(config.ready_card_sort_direction, ReadyCardSortDirection::Descending);
}

TEST_F(ConfigFile, AFailedReadIsToldApartFromAFailedWrite) {
  // A saver has to read the file before it can keep the other fields. When that fails it stops,
  // since going on from defaults would wipe the rest of the user's settings.
  write_file(file_, "\xFF");
  const auto unreadable = save_ready_list_state(
      file_, ReadyCardFilter::Due, ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending);
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().stage, ConfigFileError::Stage::Read);
  EXPECT_EQ(display_text(unreadable.error(), Language::Spanish),
            display_text(load_config(file_).error(), Language::Spanish));
  EXPECT_EQ(read_file(file_), "\xFF");

  // The settings file's name fits, its temporary sibling's does not.
  const Path long_name = dir_ / std::string(250, 'v');
  // The read finds no such file and goes on from the defaults, and the `Due` filter differs from
  // them, so a write is tried. A name of 250 bytes is within the usual Linux limit of 255, but the
  // longer temporary name isn't.
  const auto unwritable = save_ready_list_state(
      long_name, ReadyCardFilter::Due, ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending);
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.error().stage, ConfigFileError::Stage::Write);
  EXPECT_EQ(
      display_text(unwritable.error(), Language::Spanish),
      msg_file_write_failed(Language::Spanish, long_name, "File name too long (os error 36)"));
}

TEST_F(ConfigFile, APathWithALineBreakIsNeverWritten) {
  ASSERT_TRUE(remember_open_deck(file_, "/d/a"));
  const std::string before = read_file(file_);
  // The file holds one entry per line, so what follows the break would be read as a line of its
  // own. A lone carriage return is refused as well.
  for (const char* deck : {"/d/x\ndeck_backup_policy=none", "/d/x\rdeck_backup_policy=none"}) {
    const auto saved = remember_open_deck(file_, deck);
    ASSERT_FALSE(saved) << deck;
    // The refusal is reported as a failed write although it comes before the file is changed.
    EXPECT_EQ(saved.error().stage, ConfigFileError::Stage::Write);
    EXPECT_EQ(display_text(saved.error(), Language::English),
              msg_file_write_failed(Language::English, file_,
                                    "a deck path contains a line break or carriage return, which "
                                    "the settings file cannot hold"));
    EXPECT_EQ(read_file(file_), before);
  }
}

// An empty optional means that the source is absent: no language line in the file, or the variable
// not set. `locale` is the value given to `LANG`.
struct StartupLanguageCase {
  const char* what;
  std::optional<std::string> file_language;
  std::optional<std::string> environment;
  std::optional<std::string> locale;
  Language expected;
};

// The order is environment, file, locale, then English. An unknown environment value is passed
// over and doesn't end the search: with `fr` there, `gl` in the file and a Spanish locale, the
// file decides.
const StartupLanguageCase kStartupLanguages[] = {
    {"environment over file", "gl", "ES_es", std::nullopt, Language::Spanish},
    {"unknown environment value changes nothing", "gl", "fr", "es_ES.UTF-8", Language::Galician},
    {"non-Unicode environment value changes nothing", "gl", "es\xFF", std::nullopt,
     Language::Galician},
    {"file over locale", "es", std::nullopt, "gl_ES.UTF-8", Language::Spanish},
    {"locale without file language", std::nullopt, std::nullopt, "gl_ES.UTF-8", Language::Galician},
    {"C locale means English", std::nullopt, std::nullopt, "C", Language::English},
    {"unknown locale means English", std::nullopt, std::nullopt, "fr_FR.UTF-8", Language::English},
    {"nothing set", std::nullopt, std::nullopt, std::nullopt, Language::English},
};

TEST_F(ConfigFile, StartupLanguagePrecedence) {
  for (const auto& c : kStartupLanguages) {
    write_file(file_, "minimum_cards_per_session=3\n" +
                          (c.file_language ? "language=" + *c.file_language + "\n" : ""));
    const ScopedEnvironmentOverride environment("VELMOR_LANGUAGE", c.environment);
    // `LC_ALL` and `LC_MESSAGES` go before `LANG` by the POSIX rules, so they are removed;
    // otherwise the locale of the machine running the test could decide the result.
    const ScopedEnvironmentOverride all("LC_ALL", std::nullopt);
    const ScopedEnvironmentOverride messages("LC_MESSAGES", std::nullopt);
    const ScopedEnvironmentOverride lang("LANG", c.locale);
    const EffectiveSettings settings = load_startup_settings(file_);
    EXPECT_EQ(settings.language, c.expected) << c.what;
    // The other settings come from the file whichever source gives the language.
    EXPECT_EQ(settings.minimum_cards_per_session, 3u) << c.what;
  }
}

TEST_F(ConfigFile, StartupSettingsNeverFail) {
  const ScopedEnvironmentOverride environment("VELMOR_LANGUAGE", "gl");
  // The 3 is lost with the rest of the unreadable file. The environment is still asked, so the
  // language is Galician over otherwise default settings.
  write_file(file_, "minimum_cards_per_session=3\n\xFF");
  EffectiveSettings expected;
  expected.language = Language::Galician;
  EXPECT_EQ(load_startup_settings(file_), expected);
  EXPECT_EQ(load_startup_settings(dir_ / "missing.ini"), expected);
}

// Adds the two older files that the merge takes in. Neither exists until a test writes it, and the
// merge accepts that one or both are missing.
class LegacyMerge : public ConfigFile {
 protected:
  Path legacy_settings_ = dir_ / "velmor-settings.txt";
  Path legacy_deck_ = dir_ / "velmor-last-open-deck.txt";
};

TEST_F(LegacyMerge, MergesBothFilesAndDeletesThem) {
  // The legacy settings replace the whole section, so `language=gl` and the backup policy `none`
  // don't survive. The recent deck is in the other section and is kept.
  write_file(file_, "language=gl\ndeck_backup_policy=none\n[state]\nrecent_deck=/d/old\n");
  write_file(legacy_settings_,
             "# old settings\nsound_notifications=false\n;review_audio_policy=manual\n"
             "[settings]\nminimize_to_tray=1\n");
  write_file(legacy_deck_, "  /d/last.velmor-deck\n");
  ASSERT_TRUE(migrate_legacy_config(file_, legacy_settings_, legacy_deck_));
  AppConfig expected;
  expected.settings.minimize_to_tray = true;
  expected.last_open_deck = Path("/d/last.velmor-deck");
  // The path from the legacy file is trimmed and put in front of the decks already known.
  expected.recent_decks = {"/d/last.velmor-deck", "/d/old"};
  EXPECT_EQ(read_file(file_), render(expected));
  EXPECT_FALSE(fs::exists(legacy_settings_));
  EXPECT_FALSE(fs::exists(legacy_deck_));
}

TEST_F(LegacyMerge, AnEmptyLastDeckFileClearsTheLastOpenDeck) {
  write_file(file_, "[state]\nlast_open_deck=/d/a\nrecent_deck=/d/a\n");
  // Blanks alone trim to an empty path. Unlike a missing file, which says nothing, this one says
  // that no deck was open, so the last-open deck is cleared while the recent list stays.
  write_file(legacy_deck_, " \n");
  ASSERT_TRUE(migrate_legacy_config(file_, legacy_settings_, legacy_deck_));
  const AppConfig config = load_config(file_).value();
  EXPECT_FALSE(config.last_open_deck);
  EXPECT_EQ(config.recent_decks, std::vector<Path>{"/d/a"});
  EXPECT_FALSE(fs::exists(legacy_deck_));
}

TEST_F(LegacyMerge, NoLegacyFileTouchesNothing) {
  ASSERT_TRUE(migrate_legacy_config(file_, legacy_settings_, legacy_deck_));
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(LegacyMerge, AnUnreadableLegacyFileStopsTheMergeAndKeepsBoth) {
  for (const bool settings_unreadable : {true, false}) {
    // The first round breaks the settings file and the second the deck file. In the second, the
    // settings are read without trouble and still nothing is written: both files must be read
    // before either is merged.
    write_file(legacy_settings_, settings_unreadable ? "minimize_to_tray=1\n\xFF" : "");
    write_file(legacy_deck_, settings_unreadable ? "/d/a" : "/d/\xFF");
    const Path& unreadable = settings_unreadable ? legacy_settings_ : legacy_deck_;
    const auto merged = migrate_legacy_config(file_, legacy_settings_, legacy_deck_);
    ASSERT_FALSE(merged) << settings_unreadable;
    EXPECT_EQ(display_text(merged.error(), Language::English),
              "Could not read " + unreadable.native() + ": stream did not contain valid UTF-8");
    EXPECT_TRUE(fs::exists(legacy_settings_));
    EXPECT_TRUE(fs::exists(legacy_deck_));
    // This also leaves the folder without a settings file for the second round.
    EXPECT_FALSE(fs::exists(file_));
  }
}

TEST_F(LegacyMerge, FailuresAreInEnglishAndKeepTheLegacyFiles) {
  write_file(legacy_deck_, "/d/a");
  // First the current settings file can't be read, and the merge gives the same error as a plain
  // load.
  write_file(file_, "\xFF");
  EXPECT_EQ(display_text(migrate_legacy_config(file_, legacy_settings_, legacy_deck_).error(),
                         Language::English),
            display_text(load_config(file_).error(), Language::English));
  // Then the read passes, as no such file exists, and the write fails on the long temporary name.
  const Path unwritable = dir_ / std::string(250, 'v');
  EXPECT_EQ(
      display_text(migrate_legacy_config(unwritable, legacy_settings_, legacy_deck_).error(),
                   Language::English),
      msg_file_write_failed(Language::English, unwritable, "File name too long (os error 36)"));
  // Holds after both failures: the legacy files are deleted once the merged file is written, so a
  // later start can try again.
  EXPECT_TRUE(fs::exists(legacy_deck_));
}

}  // namespace
}  // namespace velmor
