// The dialogs' decisions without a window: the file URL, the deck dialog's start, the exam's
// setup value, question outcome, grading and summary, the options' choice tables and spin, the
// deck properties' header, and the dialogs' keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/app_config.hpp"
#include "support/temp_dir.hpp"
#include "texts/catalogue.hpp"
#include "ui/model/deck_properties_rules.hpp"
#include "ui/model/dialog_keys.hpp"
#include "ui/model/exam_dialog_rules.hpp"
#include "ui/model/help_rules.hpp"
#include "ui/model/options_choices.hpp"

namespace velmor {
namespace {

using namespace std::string_view_literals;

// A path and the URL expected for it; an empty url means the path must be refused.
struct UrlCase {
  std::string_view path;
  std::optional<std::string_view> url;
};

// Encoding works on UTF-8 bytes, not characters: "ñ" is the two bytes C3 B1 and becomes %C3%B1.
// Leading slashes end up as exactly one, added for a relative path and reduced from three in
// "///srv//guide", while the double slash inside stays. The path with a NUL needs the sv suffix,
// because a plain literal would end at the NUL and look like the valid path "/x/a".
TEST(FileUrl, EncodesEveryByteButTheKeptOnes) {
  const UrlCase cases[] = {
      {"/opt/My Docs/docs/user-guide.html", "file:///opt/My%20Docs/docs/user-guide.html"},
      {"/home/añá/guía.html", "file:///home/a%C3%B1%C3%A1/gu%C3%ADa.html"},
      {"/a~b_c-d.e:f/", "file:///a~b_c-d.e:f/"},
      // On Linux a backslash belongs to the name; turning it into "/" would open another file.
      {"/data/a\\b.html", "file:///data/a%5Cb.html"},
      {"/x/100%.html", "file:///x/100%25.html"},
      {"/x/#1?q.html", "file:///x/%231%3Fq.html"},
      {"///srv//guide", "file:///srv//guide"},
      {"relative/guide.html", "file:///relative/guide.html"},
      {"/x/\"q';$(touch x)", "file:///x/%22q%27%3B%24%28touch%20x%29"},
      {"/x/a\0b"sv, std::nullopt},
  };
  for (const UrlCase& c : cases) {
    const std::optional<std::string> url = file_url_for_path(c.path);
    // Checked before either optional is dereferenced; a refusal that was expected simply skips the
    // comparison.
    ASSERT_EQ(url.has_value(), c.url.has_value()) << c.path;
    if (url) {
      EXPECT_EQ(*url, *c.url) << c.path;
    }
  }
}

// Folder and file name are judged separately. The byte FF cannot occur in UTF-8, so whichever part
// holds it comes back empty while the other part is kept.
TEST(DeckDialogStart, SplitsTheDeckPathAndDropsWhatIsNotText) {
  EXPECT_EQ(deck_dialog_start("/home/u/decks/words.velmor-deck"),
            (DeckDialogStart{"/home/u/decks", "words.velmor-deck"}));
  EXPECT_EQ(deck_dialog_start("words.velmor-deck"), (DeckDialogStart{"", "words.velmor-deck"}));
  EXPECT_EQ(deck_dialog_start(Path("/home/u/bad\xff/a.deck")), (DeckDialogStart{"", "a.deck"}));
  EXPECT_EQ(deck_dialog_start(Path("/home/u/bad\xff.deck")), (DeckDialogStart{"/home/u", ""}));
}

// The two flags are opposites under both policies: with backups off there is no retained backup to
// overwrite.
TEST(ReviewBackupFlags, FollowThePolicy) {
  EXPECT_EQ(review_backup_flags(ReviewDbBackupPolicy::OnSessionStart),
            (ReviewBackupFlags{.backups_off = false, .retained_backup_overwritten = true}));
  EXPECT_EQ(review_backup_flags(ReviewDbBackupPolicy::Off),
            (ReviewBackupFlags{.backups_off = true, .retained_backup_overwritten = false}));
}

// One typed text and its expected result. The problem is compared just when value is empty, so its
// default lets the ordinary refusals leave it out.
struct SizeCase {
  std::string_view text;
  bool percentage;
  std::optional<std::uint64_t> value;
  ExamSizeProblem problem = ExamSizeProblem::NotWholeNumber;
};

// Blanks around the number and a single plus sign are tolerated; signs, fractions, exponents and
// hex are not. 18446744073709551615 is the largest 64-bit value and passes, while one more
// overflows and is reported as not a whole number. The limit of 100 applies to percentages alone
// and is checked after parsing, so that same largest value gives PercentageAbove100 there. Zero is
// NotWholeNumber in both modes.
TEST(ExamSetupValue, AcceptsWholePositiveNumbersOnly) {
  const SizeCase cases[] = {
      {"7", false, 7},
      {" +12\t", false, 12},
      {"18446744073709551615", false, 18446744073709551615u},
      {"18446744073709551616", false, std::nullopt},
      {"0", false, std::nullopt},
      {"+0", true, std::nullopt},
      {"", false, std::nullopt},
      {"   ", false, std::nullopt},
      {"+", false, std::nullopt},
      {"-3", false, std::nullopt},
      {"++3", false, std::nullopt},
      {"3.0", false, std::nullopt},
      {"1e3", false, std::nullopt},
      {"0x10", false, std::nullopt},
      {"1 2", false, std::nullopt},
      {"\xD9\xA3", false, std::nullopt},  // an Arabic-Indic three is no decimal digit here
      {"100", true, 100},
      {"101", true, std::nullopt, ExamSizeProblem::PercentageAbove100},
      {"101", false, 101},
      {"18446744073709551615", true, std::nullopt, ExamSizeProblem::PercentageAbove100},
  };
  for (const SizeCase& c : cases) {
    const auto value = parse_exam_size_value(c.text, c.percentage);
    // Both sides must agree on success first, since the branches below read either the value or
    // the error.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (value) {
      EXPECT_EQ(*value, *c.value) << c.text;
    } else {
      EXPECT_EQ(value.error(), c.problem) << c.text;
    }
  }
  EXPECT_EQ(exam_size_problem_text(ExamSizeProblem::NotWholeNumber),
            "Enter a whole number greater than zero.");
  EXPECT_EQ(exam_size_problem_text(ExamSizeProblem::PercentageAbove100),
            "Enter a percentage from 1 to 100.");
}

// The number of active cards is clamped to the range 1 to 20: 0 becomes 1, 7 stays 7 and 45
// becomes 20. The lower end matters because the parser above refuses zero.
TEST(ExamSetupValue, StartsAtTheActiveCardsBetweenOneAndTwenty) {
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {
      {0, 1}, {1, 1}, {7, 7}, {20, 20}, {45, 20}};
  for (const auto& [active, initial] : cases) {
    EXPECT_EQ(initial_exam_size_value(active), initial) << active;
  }
}

const ExamQuestion kQuestion{"card:4", "capital of France", "Paris"};

// A submitted answer counts even when it is empty. When the exam ends without submitting, the text
// is kept if it has something other than blanks, so "Lyon" survives and " \t\r\n" does not. The
// ideographic space U+3000 is a blank too, so a check for ASCII spaces would fail here.
TEST(ExamQuestionOutcome, KeepsTheTypedAnswerUnlessTheExamEndsBlank) {
  using Kind = ExamQuestionOutcome::Kind;
  struct Case {
    bool submitted;
    std::string_view typed;
    Kind kind;
  };
  const Case cases[] = {
      {true, "Paris", Kind::Submitted}, {true, "", Kind::Submitted},
      {true, " \n", Kind::Submitted},   {false, "Lyon", Kind::EndedWithAnswer},
      {false, " \t\r\n", Kind::Ended},  {false, "", Kind::Ended},
      {false, "\u3000", Kind::Ended},
  };
  for (const Case& c : cases) {
    const ExamQuestionOutcome outcome =
        exam_question_outcome(kQuestion, c.submitted, std::string(c.typed));
    EXPECT_EQ(outcome.kind, c.kind) << c.typed;
    // An answer is absent for Ended and present for the other two kinds, so callers have to check
    // before using it.
    ASSERT_EQ(outcome.answer.has_value(), c.kind != Kind::Ended) << c.typed;
    if (outcome.answer) {
      EXPECT_EQ(outcome.answer->datum_key, "card:4");
      EXPECT_EQ(outcome.answer->prompt, "capital of France");
      EXPECT_EQ(outcome.answer->response, "Paris");
      // The text is stored as typed: the submitted " \n" is not trimmed.
      EXPECT_EQ(outcome.answer->answer, c.typed);
      // Acceptance is decided later by grading, so a fresh answer starts out not accepted, even
      // "Paris", which matches the response.
      EXPECT_FALSE(outcome.answer->accepted);
    }
  }
}

// Takes the expected response first and the typed text second; swapping them would still compile.
// The answer starts as not accepted, so a true flag after grading was set by the grading.
ExamAnswer answer_of(std::string_view response, std::string_view typed) {
  return ExamAnswer{"card:1", "prompt", std::string(response), std::string(typed), false};
}

// The callback is asked about mismatches alone, and its result becomes the accepted flag.
// Surrounding blanks are ignored and CRLF, CR and LF count as the same line end, which settles the
// first three answers unasked. Case matters, so "paris" is put to the user, who accepts it; "Roma"
// is asked about and refused.
TEST(ExamGrading, ManualModeAsksOnlyForAnswersThatDoNotMatch) {
  const std::vector<ExamAnswer> answers = {
      answer_of("Paris", "  Paris \r\n"),  // blanks and line end only: accepted unasked
      answer_of("a\r\nb", "a\nb"),        answer_of("a\r\nb", "a\rb"),
      answer_of("Paris", "paris"),  // case differs: asked
      answer_of("Rome", "Roma"),
  };
  std::vector<std::string> asked;
  const std::vector<ExamAnswer> graded =
      grade_exam_answers_manually(answers, [&](const ExamAnswer& answer) {
        asked.push_back(answer.answer);
        return answer.answer == "paris";
      });
  // Checks the order of the questions as well as their number: they follow the order of the
  // answers.
  EXPECT_THAT(asked, ::testing::ElementsAre("paris", "Roma"));
  std::vector<bool> accepted;
  for (const ExamAnswer& answer : graded) {
    accepted.push_back(answer.accepted);
  }
  EXPECT_THAT(accepted, ::testing::ElementsAre(true, true, true, true, false));
}

// In exact mode the callback shows a wrong answer, and returning true ends the showing; it does
// not accept the answer as it would in manual mode. The mismatches are "x", "y" and "z". The first
// run stops after "x", the second goes through all three, and both must give the same grades.
TEST(ExamGrading, ExactModeGradesByMatchAndSummaryStopsTheReview) {
  const std::vector<ExamAnswer> answers = {answer_of("a", "a"), answer_of("b", "x"),
                                           answer_of("c", "c"), answer_of("d", "y"),
                                           answer_of("e", "z")};
  const ExamResultSplit split = split_exam_results(answers);
  ASSERT_EQ(split.inexact.size(), 3u);
  EXPECT_EQ(split.inexact[0].answer, "x");
  EXPECT_EQ(split.inexact[2].answer, "z");
  int shown = 0;
  const std::vector<ExamAnswer> graded =
      grade_exam_answers_exactly(answers, [&](const ExamAnswer&) { return ++shown == 1; });
  EXPECT_EQ(shown, 1);
  // The matches are "a" and "c". "x" stays refused although the callback returned true for it.
  EXPECT_EQ(std::ranges::count_if(graded, [](const ExamAnswer& a) { return a.accepted; }), 2);
  int all_shown = 0;
  const std::vector<ExamAnswer> graded_all =
      grade_exam_answers_exactly(answers, [&](const ExamAnswer&) {
        ++all_shown;
        return false;
      });
  ASSERT_EQ(graded_all.size(), graded.size());
  // Compares the flags one by one, to show that stopping early leaves no answer graded
  // differently.
  for (std::size_t i = 0; i < graded.size(); ++i) {
    EXPECT_EQ(graded_all[i].accepted, graded[i].accepted) << i;
  }
  EXPECT_EQ(all_shown, 3);
}

// Both figures are worked out per submitted answer and rounded down. In the first row 2 of 5 gives
// 40 percent and 100 seconds over 5 gives 20; dividing by the leading 10 would give 20 and 10. In
// the second, 1 of 3 is 33 and 10 over 3 is 3. In the third, the two ones add up to 2 correct, 66
// percent, and a total of 0 seconds is still shown as "1 second".
TEST(ExamSummary, PercentagesAndTimesRoundDown) {
  struct Case {
    ExamTotals totals;
    std::uint64_t correct;
    std::uint64_t percentage;
    std::string_view per_question;
  };
  const Case cases[] = {
      {{10, 5, 2, 0, 3, 100, true}, 2, 40, "20 seconds"},
      {{3, 3, 1, 0, 2, 10, false}, 1, 33, "3 seconds"},
      {{3, 3, 1, 1, 1, 0, false}, 2, 66, "1 second"},
  };
  for (const Case& c : cases) {
    const ExamSummary summary = exam_summary_from_totals(Language::English, c.totals);
    EXPECT_EQ(summary.correct_answers, c.correct);
    EXPECT_EQ(summary.correct_percentage, c.percentage);
    EXPECT_EQ(summary.time_per_question, c.per_question);
    EXPECT_EQ(summary.submitted_answers, c.totals.submitted_answers);
    EXPECT_EQ(summary.ended_early, c.totals.ended_early);
  }
}

// Blank means empty or whitespace alone. Any other answer is shown exactly as typed, so " b "
// keeps its spaces.
TEST(ExamGrading, ABlankAnswerIsShownAsNoAnswer) {
  EXPECT_EQ(exam_answer_shown(Language::English, answer_of("a", " \n")), "No answer entered");
  EXPECT_EQ(exam_answer_shown(Language::Spanish, answer_of("a", "")),
            translate("es", "No answer entered"));
  EXPECT_EQ(exam_answer_shown(Language::English, answer_of("a", " b ")), " b ");
}

// Checks a choice table in both directions, value to index and index to value, against the order
// the caller spells out. The order matters because a list's selection is stored as an index.
template <typename Value, std::size_t N>
void expect_table_both_ways(const std::array<ChoiceItem<Value>, N>& table,
                            const std::vector<Value>& in_list_order) {
  const std::span<const ChoiceItem<Value>> items(table);
  // Adding an entry to a table fails here until the expected list has it too; the check also
  // guards the indexing in the loop.
  ASSERT_EQ(in_list_order.size(), N);
  for (std::size_t i = 0; i < N; ++i) {
    EXPECT_EQ(choice_index_of(items, in_list_order[i]), static_cast<int>(i));
    EXPECT_EQ(choice_value_at(items, static_cast<int>(i)), in_list_order[i]);
  }
  // The index -1, which wxWidgets uses for no selection, and the index just past the end must both
  // give no value.
  EXPECT_EQ(choice_value_at(items, -1), std::nullopt);
  EXPECT_EQ(choice_value_at(items, static_cast<int>(N)), std::nullopt);
}

TEST(OptionsChoices, EachListHasItsOwnOrder) {
  expect_table_both_ways(kLanguageChoices,
                         {Language::English, Language::Spanish, Language::Galician});
  expect_table_both_ways(kDeckBackupChoices, {DeckBackupPolicy::Full, DeckBackupPolicy::LastOnly,
                                              DeckBackupPolicy::None});
  expect_table_both_ways(kReviewDbBackupChoices,
                         {ReviewDbBackupPolicy::OnSessionStart, ReviewDbBackupPolicy::Off});
  expect_table_both_ways(
      kSoundNotificationChoices,
      {SoundNotificationPolicy::Never, SoundNotificationPolicy::Always,
       SoundNotificationPolicy::WhenVisible, SoundNotificationPolicy::WhenInTray});
  expect_table_both_ways(kReviewAudioChoices, {ReviewAudioPolicy::Off, ReviewAudioPolicy::Manual,
                                               ReviewAudioPolicy::Automatic});
  expect_table_both_ways(kCalibrationRecallChoices,
                         {CalibrationRecallRule::Lenient, CalibrationRecallRule::Strict});
  // The labels are used as translation keys, so one the catalogue does not know could not be
  // translated.
  for (const auto& item : kSoundNotificationChoices) {
    EXPECT_TRUE(is_catalogue_key(item.label)) << item.label;
  }
}

// The spin cannot go above 100,000, so a stored 200,000 opens as 100,000. Left alone, it must save
// 200,000 again and not the capped figure; changed to 99,999, it saves that. The selection carries
// the opening value next to the shown one, which makes the two situations distinguishable. A
// deliberate 0 is saved as 0.
TEST(OptionsChoices, AnUntouchedSpinKeepsTheStoredMinimum) {
  struct Case {
    std::uint64_t stored;
    int shown_after;  // -1: left as it opened
    std::uint64_t kept;
  };
  const Case cases[] = {
      {200'000, -1, 200'000},
      {18446744073709551615u, -1, 18446744073709551615u},
      {200'000, 99'999, 99'999},
      {12, -1, 12},
      {12, 40, 40},
      {12, 0, 0},
  };
  for (const Case& c : cases) {
    EffectiveSettings settings;
    settings.minimum_cards_per_session = c.stored;
    OptionsSelection shown = options_selection_for(settings);
    EXPECT_EQ(shown.minimum_cards_opened_with, minimum_cards_spin_value(c.stored));
    // A negative shown_after leaves the selection as options_selection_for() made it, like a
    // dialog confirmed without touching the spin.
    if (c.shown_after >= 0) {
      shown.minimum_cards_shown = c.shown_after;
    }
    EXPECT_EQ(settings_from_options(settings, shown).minimum_cards_per_session, c.kept) << c.stored;
  }
  EXPECT_EQ(minimum_cards_spin_value(200'000), 100'000);
}

// Follows a set of choices from the current settings through the selection indices and the
// settings file, then back.
TEST(OptionsChoices, TheResultTakesTheSelectionsAndSavesOnlyTableValues) {
  EffectiveSettings current;
  current.language = Language::Galician;
  current.sound_notification_policy = SoundNotificationPolicy::Always;
  current.review_audio_policy = ReviewAudioPolicy::Automatic;
  current.minimum_cards_per_session = 200'000;
  OptionsSelection shown = options_selection_for(current);
  // The indices follow the table orders tested above: Galician is entry 2, Always entry 1 and
  // Automatic entry 2.
  EXPECT_EQ(shown.language, 2);
  EXPECT_EQ(shown.sound_notifications, 1);
  EXPECT_EQ(shown.review_audio, 2);
  shown.review_audio = 0;
  shown.deck_backups = 1;
  shown.review_db_backups = -1;  // no valid selection: the field stays
  // Index 7 lies past this two-entry table. Like -1, it has to leave the current value alone.
  shown.calibration_recall_rule = 7;
  shown.minimize_to_tray = true;
  const EffectiveSettings edited = settings_from_options(current, shown);
  EXPECT_EQ(edited.review_audio_policy, ReviewAudioPolicy::Off);
  EXPECT_EQ(edited.deck_backup_policy, DeckBackupPolicy::LastOnly);
  EXPECT_EQ(edited.review_db_backup_policy, current.review_db_backup_policy);
  EXPECT_EQ(edited.calibration_recall_rule, current.calibration_recall_rule);
  EXPECT_TRUE(edited.minimize_to_tray);

  testing::TempDir folder;
  const Path settings_file = folder / "velmor.ini";
  ASSERT_TRUE(save_settings_to_config(settings_file, edited));
  const auto config = load_config(settings_file);
  ASSERT_TRUE(config);
  // English is passed here while the edited settings hold Galician, so the comparison fails if the
  // language is not read back from the file.
  EXPECT_EQ(effective_settings(config->settings, Language::English), edited);
  const std::string text = testing::read_file(settings_file);
  // The file holds the full 200,000, not the capped spin value, because the minimum was left
  // untouched in this selection.
  EXPECT_THAT(text, ::testing::HasSubstr("200000"));
  EXPECT_THAT(text, ::testing::HasSubstr("last-only"));
  EXPECT_THAT(text, ::testing::HasSubstr("always"));
}

// The four fields stand for the title, a second one blank here, the description and the URL.
// Metadata without a field, such as lang_pair, has to pass through an edit unharmed.
TEST(DeckProperties, SaveTrimsDropsBlankKeysAndKeepsTheRest) {
  const DeckMetadata opened = {{"title", "Old"}, {"description", "Words"}, {"lang_pair", "es-gl"}};
  const DeckPropertyFields fields = deck_property_fields(opened);
  EXPECT_EQ(fields, (DeckPropertyFields{"Old", "", "Words", ""}));
  const EditedDeckHeader edited =
      apply_deck_property_fields(opened, {"  New title\t", "", " \u00A0\u3000", "https://x.org"});
  EXPECT_EQ(
      edited.metadata,
      (DeckMetadata{{"title", "New title"}, {"lang_pair", "es-gl"}, {"url", "https://x.org"}}));
  EXPECT_EQ(edited.version, DeckVersion::V2);
  // Saving without a change returns the same metadata: the two empty fields do not create keys.
  EXPECT_EQ(apply_deck_property_fields(opened, fields).metadata, opened);
  // Even an empty header comes out as version V2.
  EXPECT_EQ(apply_deck_property_fields({}, {}).version, DeckVersion::V2);
}

// The result is the index of the first offending field, so with breaks in fields 0 and 3 it is 0.
// A lone carriage return counts as a line break, and so does one newline at the very end.
TEST(DeckProperties, TheFirstMultiLineFieldIsRefused) {
  struct Case {
    DeckPropertyFields fields;
    std::optional<std::size_t> refused;
  };
  const Case cases[] = {
      {{"a", "b", "c", "d"}, std::nullopt},
      {{"a\nb", "", "", "x\ny"}, 0},
      {{"", "", "", "https://x\n"}, 3},
      {{"", "a\r\nb", "", ""}, 1},
      {{"", "", "a\rb", ""}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_multi_line_field(c.fields), c.refused);
  }
}

// Whatever the user types, an accepted value reads back from the written file unchanged and
// a refused one never reaches it.
TEST(DeckProperties, NothingTypedBreaksTheDeckFile) {
  // Control characters, the Unicode line separator and an equals sign must survive the round trip;
  // CR and LF must be refused. The "\x01" literal is split because a following b would be read as
  // another hex digit of the escape.
  const std::string_view typed[] = {"a\tb",
                                    "a\x01"
                                    "b",
                                    "a\u2028b",
                                    "a\nb",
                                    "a\r\nb",
                                    "a\rb",
                                    "   ",
                                    "key=value = 3"};
  // A deck text needs a valid card to go with the header; the dereference relies on "p" and "r"
  // being accepted.
  const std::vector<DeckCard> cards = {*card_from_strings("p", "r")};
  for (const std::string_view value : typed) {
    const DeckPropertyFields fields{std::string(value), "", std::string(value), ""};
    // A refusal is right just for values with a CR or LF. Such a value skips the writing step, as
    // it would when the dialog refuses it.
    if (first_multi_line_field(fields)) {
      EXPECT_NE(std::string(value).find_first_of("\r\n"), std::string::npos) << value;
      continue;
    }
    const EditedDeckHeader edited = apply_deck_property_fields({{"extra", "kept"}}, fields);
    const auto text = write_deck_text(edited.metadata, edited.version, cards);
    ASSERT_TRUE(text) << value;
    const auto deck = parse_deck_text(*text);
    ASSERT_TRUE(deck) << value;
    // Compares with the edited metadata rather than the typed text, because trimming comes first:
    // for "   " both keys are dropped and "extra" alone remains.
    EXPECT_EQ(deck->metadata, edited.metadata) << value;
    EXPECT_EQ(deck->version, DeckVersion::V2);
    EXPECT_EQ(deck->cards.size(), 1u);
  }
}

// Builds a key press from a key code and the character it typed, either of which may be 0, since
// the checks below must cope with events that carry one without the other.
DialogKey key(int code, std::uint32_t typed = 0, bool control = false, bool shift = false) {
  return DialogKey{.key_code = code, .typed = typed, .control = control, .shift = shift};
}

// Enter is recognised by its code, by the numpad's own code without a character, or by a line feed
// without a code. A letter with Control may arrive as the letter in either case or as a control
// code, its place in the alphabet: P is 16 and Y is 25. Without Control held, P does not match.
TEST(DialogKeys, EnterAndControlLettersAsGtkSendsThem) {
  EXPECT_TRUE(is_enter_key(key(13, 13)));
  EXPECT_TRUE(is_enter_key(key(kNumpadEnterKeyCode)));
  EXPECT_TRUE(is_enter_key(key(0, 10)));
  EXPECT_FALSE(is_enter_key(key(9, 9)));
  EXPECT_TRUE(is_control_letter(key(80, 80, true), 'P'));  // GTK: code and character 80
  EXPECT_TRUE(is_control_letter(key(0, 'p', true), 'P'));
  EXPECT_TRUE(is_control_letter(key(16, 16, true), 'P'));
  EXPECT_FALSE(is_control_letter(key(80, 80, false), 'P'));
  EXPECT_FALSE(is_control_letter(key(81, 81, true), 'P'));
  EXPECT_TRUE(is_control_letter(key(25, 0, true), 'Y'));
  EXPECT_TRUE(is_control_letter(key(0, 'n', true), 'N'));
}

// Control+Enter adds the card from either field, even when the card is not filled in. Tab in the
// response adds a filled card and otherwise returns to the prompt, while Shift+Tab goes back even
// when it is filled. Control+Tab and plain Enter are passed on to the toolkit.
TEST(DialogKeys, BatchTable) {
  struct Case {
    BatchField field;
    DialogKey key;
    bool filled;
    BatchKeyAction action;
  };
  using enum BatchKeyAction;
  const Case cases[] = {
      {BatchField::Prompt, key(13, 13, true), false, AddCard},
      {BatchField::Prompt, key(kNumpadEnterKeyCode, 0, true), true, AddCard},
      {BatchField::Prompt, key(13, 13), true, PassOn},  // a new line
      {BatchField::Prompt, key(9, 9), true, PassOn},    // Tab moves on
      {BatchField::Response, key(13, 13, true), true, AddCard},
      {BatchField::Response, key(9, 9), true, AddCard},
      {BatchField::Response, key(9, 9), false, FocusPrompt},
      {BatchField::Response, key(9, 0, false, true), true, FocusPrompt},  // GTK's Shift+Tab
      {BatchField::Response, key(9, 9, true), true, PassOn},
      {BatchField::Response, key(13, 13), true, PassOn},
      {BatchField::Response, key('A', 'a'), true, PassOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch_key_action(c.field, c.key, c.filled), c.action)
        << static_cast<int>(c.field) << ' ' << c.key.key_code << ' ' << c.key.control;
  }
}

TEST(DialogKeys, ExamAndGradeTables) {
  using enum ExamKeyAction;
  EXPECT_EQ(exam_answer_key_action(key(80, 80, true), true), ToggleAudio);
  // With false as the second argument Control+P is swallowed, not passed on, so the text field
  // does not get to act on it.
  EXPECT_EQ(exam_answer_key_action(key(80, 80, true), false), Consume);
  EXPECT_EQ(exam_answer_key_action(key(13, 13), false), Submit);
  // Enter submits whatever modifiers are held, here Control and Shift together.
  EXPECT_EQ(exam_answer_key_action(key(13, 13, true, true), true), Submit);
  EXPECT_EQ(exam_answer_key_action(key(kNumpadEnterKeyCode), true), Submit);
  EXPECT_EQ(exam_answer_key_action(key('P', 'p'), true), PassOn);
  EXPECT_EQ(exam_control_key_action(key(16, 0, true)), ToggleAudio);
  // On the other controls Enter is passed on and does not submit, unlike in the answer field.
  EXPECT_EQ(exam_control_key_action(key(13, 13)), PassOn);
  // Yes and No need Control: 89 is Y as a letter and 14 is N as a control code. A plain "y" is
  // passed on.
  EXPECT_EQ(grade_key_action(key(89, 89, true)), GradeKeyAction::Yes);
  EXPECT_EQ(grade_key_action(key(14, 0, true)), GradeKeyAction::No);
  EXPECT_EQ(grade_key_action(key(89, 'y')), GradeKeyAction::PassOn);
}

// With both texts blank the prompt is the one reported. The response is named once the prompt is
// valid, and a lone newline counts as a blank response. error() may be read here because both
// calls are expected to fail.
TEST(CardFields, ThePromptIsCheckedFirst) {
  EXPECT_EQ(card_field_problem(card_from_strings(" ", " ").error()).message, "Prompt required.");
  const CardFieldProblem response = card_field_problem(card_from_strings("p", "\n").error());
  EXPECT_EQ(response.message, "Response required.");
  EXPECT_EQ(response.field, BatchField::Response);
}

}  // namespace
}  // namespace velmor
