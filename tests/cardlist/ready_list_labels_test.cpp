/*
 * Checks the text shown for a row of the card list: the first non-blank line of the prompt, a
 * suffix when there are more lines, then the markers for the item's state. The same cases run in
 * three languages. Further tests cover labels for a list of row numbers and the translated names
 * of the filter kinds.
 */
#include "cardlist/ready_list_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ready_list_fixture.hpp"
#include "texts/messages.hpp"

namespace velmor {
namespace {

using testing::study_item;

constexpr Language kLanguages[] = {Language::English, Language::Spanish, Language::Galician};

// Looks the marker up by its English text, so the label tests follow the wording of the catalogue
// and check only which markers appear and in what order.
std::string marker(std::string_view english, Language language) {
  return std::string(translate(language_code(language), english));
}

struct HeadCase {
  std::string_view name;
  std::string_view prompt;
  std::string_view label;
};

// The suffix depends on whether anything follows the first line break, not on which line gave the
// text. A single final line break adds nothing, but one more character after it does, even a
// second break. A prompt of blanks over several lines has no text to show, which leaves the suffix
// alone with its leading space.
constexpr HeadCase kHeadCases[] = {
    {"one line", "What is the capital?", "What is the capital?"},
    {"blanks around one line", " \t word \u00a0", "word"},
    {"text on the third line", "\n   \r\n  third line  \nfourth", "third line ..."},
    {"final CR LF is no further line", "single\r\n", "single"},
    {"one more character after it is", "single\r\nx", "single ..."},
    {"final LF is no further line", "single\n", "single"},
    {"two final line breaks are", "single\n\n", "single ..."},
    {"blank first line, text on the second", "  \nsecond", "second ..."},
    {"long first line stays whole",
     "a first line that is far longer than any list column would ever show on screen\nmore",
     "a first line that is far longer than any list column would ever show on screen ..."},
    {"only blanks", " \n\t\n ", " ..."},
    {"empty", "", ""},
    {"lone CR does not end a line", "a\rb", "a\rb"},
};

TEST(ReadyRowLabel, HeadIsTheFirstNonBlankLineWithASuffixForMoreLines) {
  // With all the key sets empty and the item not reversed there are no markers, so the label is
  // the head alone and must be the same in each language.
  const DatumKeySet none;
  for (const Language language : kLanguages) {
    for (const auto& c : kHeadCases) {
      const StudyItem item = study_item(c.prompt, "response", "card:1");
      EXPECT_EQ(ready_row_label(item, none, none, none, none, language), c.label)
          << c.name << " in " << language_code(language);
    }
  }
}

TEST(ReadyRowLabel, MarkersFollowInTheirOrderInEachLanguage) {
  // card:7:reverse is in all four sets, to show the full order; the other keys are in some of
  // them, to show that an absent marker leaves no double space.
  const DatumKeySet suspended{"card:7:reverse", "card:2"};
  const DatumKeySet flagged{"card:7:reverse", "card:3"};
  const DatumKeySet deferred{"card:7:reverse", "card:2"};
  const DatumKeySet non_reversible{"card:7:reverse", "card:2"};
  for (const Language language : kLanguages) {
    const std::string reverse = marker("(reverse)", language);
    const std::string suspended_marker = marker("(suspended)", language);
    const std::string flagged_marker = marker("(flagged)", language);
    const std::string deferred_marker = marker("(deferred)", language);
    const std::string non_reversible_marker = marker("(non-reversible)", language);
    if (language != Language::English) {
      // The catalogue must hold these; an English marker in a Spanish list is a fault.
      EXPECT_NE(reverse, "(reverse)");
      EXPECT_NE(non_reversible_marker, "(non-reversible)");
    }
    // The reverse marker comes from the reversed flag of the item and not from its key: card:3 has
    // no ":reverse" in its key and still gets it. The other four markers come from the sets.
    const struct {
      StudyItem item;
      std::string label;
    } cases[] = {
        {study_item("Plain", "r", "card:1"), "Plain"},
        {study_item("All marks", "r", "card:7:reverse", true),
         "All marks " + reverse + " " + suspended_marker + " " + flagged_marker + " " +
             deferred_marker + " " + non_reversible_marker},
        {study_item("Reverse\nflagged\nthree lines", "r", "card:3", true),
         "Reverse ... " + reverse + " " + flagged_marker},
        {study_item("  Suspended one line  ", "r", "card:2"),
         "Suspended one line " + suspended_marker + " " + deferred_marker + " " +
             non_reversible_marker},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(ready_row_label(c.item, suspended, flagged, deferred, non_reversible, language),
                c.label)
          << c.item.datum_key << " in " << language_code(language);
    }
  }
}

TEST(ReadyRowLabels, OneLabelPerRowInRowOrderSkippingRowsPastTheEnd) {
  const std::vector<StudyItem> items = {study_item("zero", "r", "card:1"),
                                        study_item("one", "r", "card:2"),
                                        study_item("two", "r", "card:3")};
  const DatumKeySet none;
  const DatumKeySet flagged{"card:2"};
  // Three items allow rows 0 to 2, so 7 and 3 are skipped without a blank in their place. The
  // result is then shorter than the row list, and label i need not belong to row i: "zero" is
  // label 1 but comes from the third entry.
  const std::vector<std::size_t> rows = {2, 7, 0, 3, 1};
  EXPECT_EQ(ready_row_labels(rows, items, none, flagged, none, none, Language::English),
            (std::vector<std::string>{"two", "zero", "one (flagged)"}));
  EXPECT_TRUE(ready_row_labels({}, items, none, none, none, none, Language::Spanish).empty());
}

TEST(LocalizedFilterName, EnglishNamesAndTheirTranslations) {
  struct Names {
    std::string_view english;
    std::string_view spanish;
    std::string_view galician;
  };
  // Listed in the order of kReadyCardFilters, since the loop below pairs the two by index alone.
  const Names names[] = {
      {"All cards", "Todas las cartas", "Todas as cartas"},
      {"Due cards", "Cartas pendientes", "Cartas pendentes"},
      {"New cards", "Cartas nuevas", "Cartas novas"},
      {"Not due cards", "Cartas no pendientes", "Cartas non pendentes"},
      {"Suspended cards", "Cartas suspendidas", "Cartas suspendidas"},
      {"Flagged cards", "Cartas marcadas", "Cartas marcadas"},
      {"Deferred cards", "Cartas aplazadas", "Cartas adiadas"},
      {"Non-reversible cards", "Cartas no reversibles", "Cartas non reversibles"},
      {"Reverse cards", "Cartas inversas", "Cartas inversas"},
      {"Duplicated prompts", "Preguntas duplicadas", "Preguntas duplicadas"},
      {"Duplicated responses", "Respuestas duplicadas", "Respostas duplicadas"},
  };
  // This must stop the test on a mismatch, because the loop runs to the number of filters and
  // would otherwise read past the end of names.
  ASSERT_EQ(std::size(names), kReadyCardFilters.size());
  for (std::size_t i = 0; i < kReadyCardFilters.size(); ++i) {
    const ReadyCardFilter filter = kReadyCardFilters[i];
    EXPECT_EQ(localized_filter_name(filter, Language::English), names[i].english);
    EXPECT_EQ(localized_filter_name(filter, Language::Spanish), names[i].spanish);
    EXPECT_EQ(localized_filter_name(filter, Language::Galician), names[i].galician);
  }
}

}  // namespace
}  // namespace velmor
