/*
 * Checks how language codes are read and how English texts are looked up, counted and filled. Most
 * tests walk a table of cases and stream the case into the failure message, so a failing row names
 * itself. The lookup tests compare data pointers as well as text, because a missing translation
 * has to hand back the caller's own view instead of a copy. The filling tests build on that
 * lookup: the template is translated first and its placeholders are replaced afterwards.
 */
#include "texts/messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmor {
namespace {

using namespace std::string_view_literals;

struct LanguageCodeCase {
  std::string_view text;
  Language expected;
};

// Whitespace around the code is dropped, including UTF-8 encoded spaces such as the no-break
// space, and letter case is ignored. The language part ends at the first '-' or '_', so
// "en_US.UTF-8" yields "en", while "en.UTF-8" has no separator, is compared whole and stays
// NotSet.
constexpr LanguageCodeCase kLanguageCodes[] = {
    {"es-ES", Language::Spanish},
    {" GL_es ", Language::Galician},
    {"EN", Language::English},
    {"es-", Language::Spanish},
    {"en_US.UTF-8", Language::English},
    {"en.UTF-8", Language::NotSet},
    {"eng", Language::NotSet},
    {"-es", Language::NotSet},
    {"e", Language::NotSet},
    {"", Language::NotSet},
    {"pt-BR", Language::NotSet},
    {"\xC3\xA9-ES", Language::NotSet},
    {"\xC2\xA0\xE3\x80\x80gl\xE2\x80\xA8", Language::Galician},
    {"\t\r\nes\v\f", Language::Spanish},
    {"gL-x-y", Language::Galician},
    {"e s", Language::NotSet},
};

TEST(ParseLanguageCode, ReadsTheLanguagePartBeforeTheFirstSeparator) {
  for (const auto& c : kLanguageCodes)
    EXPECT_EQ(parse_language_code(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LanguageCode, IndexesTheCodeTableAndReadsAnUnsetLanguageAsEnglish) {
  EXPECT_EQ(language_code(Language::English), "en");
  EXPECT_EQ(language_code(Language::Spanish), "es");
  EXPECT_EQ(language_code(Language::Galician), "gl");
  EXPECT_EQ(language_code(Language::NotSet), "en");
}

// The strings are named locals because the result may point into them. An empty std::string still
// has a non-null data pointer, so the "es" and empty row would notice a default string_view being
// returned. "ES" finds nothing here, although parse_language_code accepts capitals.
TEST(Translate, ReturnsTheCallersOwnTextWhereThereIsNoTranslation) {
  const std::string unknown = "Not a catalogue text";
  const std::string key = "Cancel";
  const std::string empty;
  const struct {
    std::string_view code;
    std::string_view english;
  } cases[] = {
      {"en", key}, {"ES", key},     {"e", key},      {"esp", key},
      {"", key},   {"es", unknown}, {"gl", unknown}, {"es", empty},
  };
  for (const auto& c : cases) {
    const std::string_view result = translate(c.code, c.english);
    EXPECT_EQ(result.data(), c.english.data()) << c.code << " / " << c.english;
    EXPECT_EQ(result.size(), c.english.size()) << c.code << " / " << c.english;
  }
}

// A lower-case letter or one trailing space is enough to miss the entry, and the input then comes
// back as it was, mnemonic and shortcut included.
TEST(Translate, MatchesKeysByExactBytes) {
  EXPECT_EQ(translate("es", "&Add Card\tCtrl-N"), "Aña&dir carta\tCtrl-N");
  EXPECT_EQ(translate("gl", "&Add Card\tCtrl-N"), "Enga&dir carta\tCtrl-N");
  EXPECT_EQ(translate("es", "&add card\tCtrl-N"), "&add card\tCtrl-N");
  EXPECT_EQ(translate("es", "&Add Card\tCtrl-N "), "&Add Card\tCtrl-N ");
  EXPECT_EQ(translate("es", "Yes"), "Sí");
  EXPECT_EQ(translate("gl", "Yes"), "Si");
}

// "day" has a Spanish form, as the plural tests show, but it is reachable through translate_plural
// and not through translate.
TEST(Translate, DoesNotConsultTheCountedTexts) {
  for (const std::string_view code : {"en"sv, "es"sv, "gl"sv})
    EXPECT_EQ(translate(code, "day"), "day") << code;
}

struct PluralCase {
  std::string_view code;
  std::uint64_t count;
  std::string_view expected;
};

TEST(TranslatePlural, TakesTheSingularForExactlyOneInEveryLanguage) {
  // Zero takes the plural. With an unknown code such as "xx" or "ES" the count still chooses, but
  // between the caller's own English forms.
  constexpr PluralCase cases[] = {
      {"en", 0, "days"}, {"en", 1, "day"},           {"en", 2, "days"}, {"es", 0, "días"},
      {"es", 1, "día"},  {"es", 2, "días"},          {"gl", 0, "días"}, {"gl", 1, "día"},
      {"gl", 2, "días"}, {"es", UINT64_MAX, "días"}, {"xx", 1, "day"},  {"ES", 2, "days"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(translate_plural(c.code, "day", "days", c.count), c.expected)
        << c.code << " " << c.count;
}

// The plural argument serves as a fallback, so "anything" is ignored once "year" is found.
TEST(TranslatePlural, KeysOnTheSingularAlone) {
  EXPECT_EQ(translate_plural("es", "year", "anything", 2), "años");
  EXPECT_EQ(translate_plural("gl", "year", "anything", 2), "anos");
}

TEST(TranslatePlural, ReturnsTheCallersFormsForAPairThatIsNotCounted) {
  const std::string singular = "Cancel";
  const std::string plural = "Cancels";
  for (const std::string_view code : {"en"sv, "es"sv, "gl"sv}) {
    EXPECT_EQ(translate_plural(code, singular, plural, 1).data(), singular.data()) << code;
    EXPECT_EQ(translate_plural(code, singular, plural, 0).data(), plural.data()) << code;
    EXPECT_EQ(translate_plural(code, singular, plural, 3).data(), plural.data()) << code;
  }
}

// The template with its placeholders is the lookup key, so filling it first would leave a text
// that has no entry. The path value also contains {source}, which must survive although an
// argument has that name.
TEST(TranslateWithArgs, TranslatesTheTemplateBeforeFillingIt) {
  const std::vector<MessageArg> args = {{"path", "/d/{source}"}, {"source", "denied"}};
  EXPECT_EQ(translate_with_args(Language::Spanish, "Could not read {path}: {source}", args),
            "No se pudo leer /d/{source}: denied");
  EXPECT_EQ(translate_with_args(Language::Galician, "Could not read {path}: {source}", args),
            "Non se puido ler /d/{source}: denied");
  EXPECT_EQ(translate_with_args(Language::English, "Could not read {path}: {source}", args),
            "Could not read /d/{source}: denied");
}

struct FillCase {
  std::string_view name;
  std::string_view english_template;
  std::vector<MessageArg> args;
  std::string_view expected;
};

TEST(TranslateWithArgs, FillsEveryPlaceholderInOnePass) {
  // Inserted values are not scanned again. Replacing repeatedly until nothing matched would never
  // finish on the row where {path} becomes "{path}{path}".
  const FillCase cases[] = {
      {"no arguments", "Total {total_cards}.", {}, "Total {total_cards}."},
      {"one placeholder", "Total {total_cards}.", {{"total_cards", "7"}}, "Total 7."},
      {"absent placeholder", "Total {total_cards}.", {{"due_cards", "3"}}, "Total {total_cards}."},
      {"every occurrence", "{n}+{n}={n}{n}", {{"n", "1"}}, "1+1=11"},
      {"empty value", "a{n}b", {{"n", ""}}, "ab"},
      {"case-sensitive name", "{Path} {path}", {{"path", "x"}}, "{Path} x"},
      {"unmatched braces stay", "{ {path} }{", {{"path", "x"}}, "{ x }{"},
      {"later argument leaves an earlier value alone",
       "A {first}",
       {{"first", "<{path}>"}, {"path", "p"}},
       "A <{path}>"},
      {"earlier argument does not fill a later value",
       "A {path} {first}",
       {{"path", "p"}, {"first", "<{path}>"}},
       "A p <{path}>"},
      {"value holding its own placeholder", "{path}", {{"path", "{path}{path}"}}, "{path}{path}"},
      {"adjacent occurrences", "{a}{a}", {{"a", "{a"}}, "{a{a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(translate_with_args(Language::English, c.english_template, c.args), c.expected)
        << c.name;
}

// An error text may quote bytes of a damaged file; the window shows no text that is not UTF-8.
TEST(TranslateWithArgs, ValuesOfInvalidUtf8ReadAsReplacementCharacters) {
  // The lone \xFF becomes one replacement character, the complete pair \xC3\xA9 is kept, and the
  // cut-off sequence \xE2\x82 at the end becomes one replacement character, not two.
  const std::vector<MessageArg> args = {{"source", "NULL value in t\xFF.\xC3\xA9 \xE2\x82"}};
  EXPECT_EQ(translate_with_args(Language::Spanish, "Could not save deck: {source}", args),
            "No se pudo guardar el mazo: NULL value in t\xEF\xBF\xBD.\xC3\xA9 \xEF\xBF\xBD");
}

TEST(TranslateWithArgs, LeavesTheArgumentsUnchanged) {
  const std::vector<MessageArg> args = {{"path", "a"}};
  EXPECT_EQ(translate_with_args(Language::Spanish, "{path}", args), "a");
  EXPECT_EQ(args.front().value, "a");
}

}  // namespace
}  // namespace velmor
