/*
 * Holds the translation catalogue to rules that span whole tables and to rows whose exact
 * translations are fixed. The small text readers at the top pull placeholders, mnemonics,
 * accelerators and product names out of a text; `broken_rule` compares them between a key and its
 * translation and names the first difference, which the tests expect to be empty. Further tests
 * cover lookup by key, the separation of plain keys from counted ones, and the choice of form by
 * count. The menu test translates the labels of each menu and compares their mnemonic letters.
 */
#include "texts/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "texts/messages.hpp"

namespace velmor {
namespace {

using namespace std::string_view_literals;

// The "{name}" placeholders of a text, in order, repeats included.
std::vector<std::string_view> placeholders(std::string_view text) {
  std::vector<std::string_view> found;
  // The search resumes one byte after the opening brace, not after the closing one, so in "{x
  // {name}" the outer piece is refused for its space and "{name}" is still found.
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    // With no closing brace from here on, no later opening brace can be closed either.
    if (close == std::string_view::npos)
      break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // Lower-case letters and underscores alone make a name: "{card_count}" counts, while "{}",
    // "{Name}" and "{card2}" are plain text.
    const bool is_name = !name.empty() && std::ranges::all_of(name, [](char c) {
      return (c >= 'a' && c <= 'z') || c == '_';
    });
    if (is_name)
      found.push_back(text.substr(open, close - open + 1));
  }
  return found;
}

// Counts without overlap, since each search starts after the last match. `part` must not be empty,
// or the search would stay in one place for ever.
std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "Velmor" as a word of its own: "Velmore" does not keep the product name.
std::size_t product_names(std::string_view text) {
  // The match minds case, so in "Velmor deck (*.velmor-deck)" only the first word counts and the
  // file extension does not.
  constexpr std::string_view name = "Velmor";
  std::size_t count = 0;
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + name.size())) {
    const std::size_t end = at + name.size();
    const bool letter_before = at > 0 && is_ascii_letter(text[at - 1]);
    const bool letter_after = end < text.size() && is_ascii_letter(text[end]);
    if (!letter_before && !letter_after)
      ++count;
  }
  return count;
}

// A mnemonic must stand before a letter: an ASCII letter or the first byte of an accented one.
bool mnemonics_on_letters(std::string_view text) {
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    if (at + 1 == text.size())
      return false;
    const auto next = static_cast<unsigned char>(text[at + 1]);
    // 0xC3 is the first UTF-8 byte of the letters from U+00C0 to U+00FF, such as the "ó" of
    // "Opc&ións". Lower bytes that are no ASCII letter, such as a space, a digit or a second "&",
    // are refused.
    if (!is_ascii_letter(static_cast<char>(next)) && next < 0xC3)
      return false;
  }
  return true;
}

// The accelerator name after the last tab, or nothing when the text has no tab.
std::string_view accelerator(std::string_view text) {
  const std::size_t tab = text.rfind('\t');
  return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

// The shortcut a button writes at its end, "(Ctrl+Y)", or nothing.
std::string_view button_shortcut(std::string_view text) {
  // The result keeps its leading space, as in " (Ctrl+Y)" from "Yes (Ctrl+Y)". A text that does
  // not end in ")" gives nothing, so a shortcut named in mid-sentence is not compared.
  const std::size_t open = text.rfind(" (Ctrl+");
  return (open != std::string_view::npos && text.ends_with(')')) ? text.substr(open)
                                                                 : std::string_view{};
}

std::string_view expected_accelerator(std::string_view key, std::string_view language) {
  // The one accelerator that differs from its key: Spanish opens a deck with Ctrl-A, while
  // Galician keeps Ctrl-O. Any other key hands its own accelerator on.
  if (language == "es" && key == "&Open Deck\tCtrl-O")
    return "Ctrl-A";
  return accelerator(key);
}

// Every rule a translation keeps from its key; returns the first broken one, or nothing.
std::string broken_rule(std::string_view key, std::string_view text, std::string_view language) {
  if (text.empty())
    return "empty translation";
  // The lists are compared in order, so a translation that swaps {duration} and {timestamp} fails
  // even though it holds both.
  if (placeholders(text) != placeholders(key))
    return "placeholders differ";
  if (occurrences(text, "&") != occurrences(key, "&"))
    return "mnemonic count differs";
  // The counts are already equal at this point, so a key with two mnemonics is reported here
  // through its translation.
  if (occurrences(text, "&") > 1 || !mnemonics_on_letters(text))
    return "mnemonic not a single one on a letter";
  if (occurrences(text, "\n") != occurrences(key, "\n"))
    return "line feeds differ";
  if (occurrences(text, "\t") != occurrences(key, "\t"))
    return "tabs differ";
  if (accelerator(text) != expected_accelerator(key, language))
    return "accelerator differs";
  if (button_shortcut(text) != button_shortcut(key))
    return "button shortcut differs";
  if (product_names(text) != product_names(key))
    return "product name changed";
  return {};
}

TEST(Catalogue, HoldsEveryPlainAndCountedText) {
  // Exact sizes make an entry dropped or added by accident show up; a deliberate change to the
  // catalogue has to change these numbers too.
  EXPECT_EQ(catalogue_entries().size(), 372u);
  EXPECT_EQ(plural_entries().size(), 17u);
}

TEST(Catalogue, EveryTranslationKeepsTheWritingRulesOfItsKey) {
  for (const CatalogueEntry& entry : catalogue_entries()) {
    EXPECT_EQ(broken_rule(entry.english, entry.spanish, "es"), "") << entry.english;
    EXPECT_EQ(broken_rule(entry.english, entry.galician, "gl"), "") << entry.english;
    EXPECT_LE(occurrences(entry.english, "&"), 1u) << entry.english;
    // The key's own mnemonic needs this check, because `broken_rule` looks at the placing in the
    // translation only.
    EXPECT_TRUE(mnemonics_on_letters(entry.english)) << entry.english;
  }
}

TEST(Catalogue, EveryCountedFormKeepsThePlaceholdersOfItsSingular) {
  // All four forms are measured against the English singular, so a singular form may not write
  // "one" in place of {card_count}. The language code matters only for the Open Deck accelerator,
  // so "gl" serves the Spanish forms as well.
  for (const PluralEntry& entry : plural_entries()) {
    for (const std::string_view form : {entry.spanish_singular, entry.spanish_plural,
                                        entry.galician_singular, entry.galician_plural})
      EXPECT_EQ(broken_rule(entry.english_singular, form, "gl"), "")
          << entry.english_singular << " / " << form;
  }
}

TEST(Catalogue, EveryKeyIsFoundByItsOwnBytes) {
  for (const CatalogueEntry& entry : catalogue_entries()) {
    // Compares addresses, not contents: if two entries shared a key, the lookup could return only
    // one of them and the other would fail here.
    EXPECT_EQ(find_catalogue_entry(entry.english), &entry) << entry.english;
    EXPECT_TRUE(is_catalogue_key(entry.english)) << entry.english;
    EXPECT_EQ(find_plural_entry(entry.english), nullptr) << entry.english;
  }
  for (const PluralEntry& entry : plural_entries()) {
    EXPECT_EQ(find_plural_entry(entry.english_singular), &entry) << entry.english_singular;
    EXPECT_FALSE(is_catalogue_key(entry.english_singular)) << entry.english_singular;
  }
}

TEST(Catalogue, NoTranslatedFormIsItselfAKeyOfAnotherEntry) {
  // A counted message is translated a second time when its placeholders are filled, so a form
  // that is also a key would be replaced by that key's text.
  for (const PluralEntry& entry : plural_entries()) {
    for (const std::string_view form : {entry.spanish_singular, entry.spanish_plural,
                                        entry.galician_singular, entry.galician_plural})
      EXPECT_FALSE(is_catalogue_key(form)) << form;
  }
}

TEST(Catalogue, KeysRunFromTwoBytesToTheDashboardBlock) {
  const auto entries = catalogue_entries();
  const auto longest = std::ranges::max_element(
      entries, {}, [](const CatalogueEntry& entry) { return entry.english.size(); });
  // Sizes are in bytes.
  EXPECT_EQ(longest->english.size(), 1202u);
  EXPECT_TRUE(longest->english.starts_with("Cards:\nTotal cards: {total_cards}\n"));
  for (const CatalogueEntry& entry : entries)
    EXPECT_GE(entry.english.size(), 2u) << entry.english;
}

TEST(Catalogue, LookupMissesNearKeys) {
  // Each text misses in its own way: letter case, one byte short, a trailing space, one letter too
  // many, nothing at all, and a byte that cannot occur in UTF-8.
  for (const std::string_view near :
       {"&add card\tCtrl-N"sv, "Cance"sv, "Cancel "sv, "Cancell"sv, ""sv, "\xFF"sv}) {
    EXPECT_FALSE(is_catalogue_key(near)) << near;
    EXPECT_EQ(find_plural_entry(near), nullptr) << near;
  }
}

// The letter a label's mnemonic marks, lower-cased when ASCII; the whole UTF-8 letter otherwise.
std::string mnemonic_letter(std::string_view label) {
  const std::size_t at = label.find('&');
  // A label without a mnemonic gives an empty string, so two of them in one menu would count as a
  // clash.
  if (at == std::string_view::npos || at + 1 == label.size())
    return {};
  const auto first = static_cast<unsigned char>(label[at + 1]);
  // Upper and lower case must compare equal, since "&File" and "Un&flag" both answer to "f": 'F'
  // is 70, and 70 + 32 is 'f'.
  if (first < 0x80)
    return std::string(1, static_cast<char>(first >= 'A' && first <= 'Z' ? first + 32 : first));
  return std::string(label.substr(at + 1, 2));
}

// One place of a menu: the labels it can show, of which one at a time.
using MenuSlot = std::vector<std::string_view>;

// One menu per row, the menu bar itself first. Labels must match their catalogue keys byte for
// byte, accelerator included; a mistyped one would come back untranslated, and its English letter
// would be compared in all three languages.
const std::vector<std::vector<MenuSlot>> kMenus = {
    {{"&File"}, {"&Cards"}, {"&View"}, {"&Help"}},
    {{"&Open Deck\tCtrl-O"},
     {"&Recent Decks"},
     {"Deck &Properties"},
     {"Edit Deck &Metadata"},
     {"Opt&ions"},
     {"&Learning Dashboard\tCtrl-L"},
     {"Scrub Review &Database"},
     {"Reclaim Database &Space"},
     {"&Quit"}},
    {{"&Add Card\tCtrl-N"},
     {"Add Card &Batch"},
     {"&Edit Selected Card\tCtrl-E", "&Edit Current Card\tCtrl-E"},
     {"&Remove Selected Card\tDelete"},
     {"Su&spend Selected Card", "Unsu&spend Selected Card"},
     {"&Flag Selected Card\tCtrl-F", "Un&flag Selected Card\tCtrl-F", "&Flag Current Card\tCtrl-F",
      "Un&flag Current Card\tCtrl-F"},
     {"Review Flagged &Cards"},
     {"&Defer Selected Card until Tomorrow\tCtrl-D", "Clear Selected Card &Deferral\tCtrl-D"},
     {"Make Selected Card Re&versible\tCtrl-R", "Remove Re&verse Card\tCtrl-R"},
     {"Mark Selected Card &Non-Reversible", "Allow Selected Card Reversa&l"},
     {"Make &Possible Cards Reversible"},
     {"Undo Last B&ulk Reversal"}},
    {{"&Deck Order"},
     {"&Next Scheduled Review"},
     {"&Last Reviewed"},
     {"&Prompt Text"},
     {"&Response Text"},
     {"Estimated Re&call"},
     {"&Ascending"},
     {"Descendin&g"}},
    {{"&User Guide"}, {"Project &Wiki"}, {"Report &Bug"}, {"&About Velmor"}},
    {{"&Restore"}, {"&Quit"}},
};

TEST(Catalogue, MnemonicsOfOneMenuStayDistinctInEveryLanguage) {
  for (const std::string_view code : {"en"sv, "es"sv, "gl"sv}) {
    for (const auto& menu : kMenus) {
      for (std::size_t i = 0; i < menu.size(); ++i) {
        // Starting at i + 1 takes each pair of slots once, six pairs for the four-slot menu bar.
        // Labels within one slot are not compared, so "Su&spend" and "Unsu&spend" may share their
        // "s".
        for (std::size_t j = i + 1; j < menu.size(); ++j) {
          for (const std::string_view a : menu[i]) {
            for (const std::string_view b : menu[j])
              EXPECT_NE(mnemonic_letter(translate(code, a)), mnemonic_letter(translate(code, b)))
                  << code << ": " << translate(code, a) << " / " << translate(code, b);
          }
        }
      }
    }
  }
}

struct TellingRow {
  std::string_view english;
  std::string_view spanish;
  std::string_view galician;
};

// The rows include near twins that need entries of their own, such as "No" and "no" or "Yes" and
// "Yes (Ctrl+Y)", and texts that stay the same in translation, such as "URL".
constexpr TellingRow kTellingRows[] = {
    {"English", "Inglés", "Inglés"},
    {"Spanish", "Español", "Español"},
    {"Galician", "Gallego", "Galego"},
    {"Language", "Idioma", "Idioma"},
    {"&File", "&Archivo", "&Arquivo"},
    {"&Help", "A&yuda", "Ax&uda"},
    {"Opt&ions", "&Opciones", "Opc&ións"},
    {"&Recent Decks", "&Mazos recientes", "Mazos &recentes"},
    {"Descendin&g", "&Descendente", "&Descendente"},
    {"&Add Card\tCtrl-N", "Aña&dir carta\tCtrl-N", "Enga&dir carta\tCtrl-N"},
    {"&Open Deck\tCtrl-O", "&Abrir mazo\tCtrl-A", "&Abrir mazo\tCtrl-O"},
    {"&Remove Selected Card\tDelete", "E&liminar carta seleccionada\tDelete",
     "E&liminar carta seleccionada\tDelete"},
    {"&Defer Selected Card until Tomorrow\tCtrl-D",
     "Apla&zar carta seleccionada hasta mañana\tCtrl-D",
     "Ad&iar carta seleccionada ata mañá\tCtrl-D"},
    {"Play/Stop Audio (Ctrl+P)", "Reproducir/detener audio (Ctrl+P)",
     "Reproducir/deter audio (Ctrl+P)"},
    {"Yes (Ctrl+Y)", "Sí (Ctrl+Y)", "Si (Ctrl+Y)"},
    {"No (Ctrl+N)", "No (Ctrl+N)", "Non (Ctrl+N)"},
    {"Yes", "Sí", "Si"},
    {"No", "No", "Non"},
    {"no", "no", "non"},
    {"URL", "URL", "URL"},
    {"Manual", "Manual", "Manual"},
    {"normal", "normal", "normal"},
    {"About Velmor", "Acerca de Velmor", "Sobre Velmor"},
    {"Velmor Review", "Repaso de Velmor", "Repaso de Velmor"},
    {"Report &Bug", "Informar de &error", "Informar dun &erro"},
    {"{duration} ago ({timestamp})", "hace {duration} ({timestamp})",
     "hai {duration} ({timestamp})"},
    {"in {duration} ({timestamp})", "en {duration} ({timestamp})", "en {duration} ({timestamp})"},
    {"Recorded review {review_id} for card {completed_index} of {total_cards}.",
     "Se registró el repaso {review_id} para la carta {completed_index} de {total_cards}.",
     "Rexistrouse o repaso {review_id} para a carta {completed_index} de {total_cards}."},
    {"Could not read {path}: {source}", "No se pudo leer {path}: {source}",
     "Non se puido ler {path}: {source}"},
    {"docs/user-guide.html", "docs/user-guide-es.html", "docs/user-guide-gl.html"},
    {"Velmor deck (*.velmor-deck)|*.velmor-deck|All files (*.*)|*.*",
     "Mazo de Velmor (*.velmor-deck)|*.velmor-deck|Todos los archivos (*.*)|*.*",
     "Mazo de Velmor (*.velmor-deck)|*.velmor-deck|Todos os ficheiros (*.*)|*.*"},
};

TEST(Catalogue, GivesTheFixedTranslationsOfTellingRows) {
  for (const TellingRow& row : kTellingRows) {
    EXPECT_EQ(translate("en", row.english), row.english);
    EXPECT_EQ(translate("es", row.english), row.spanish) << row.english;
    EXPECT_EQ(translate("gl", row.english), row.galician) << row.english;
  }
}

TEST(Catalogue, ResourceKeysSelectTheResourceOfEachLanguage) {
  EXPECT_EQ(translate("es", USER_GUIDE_PATH), "docs/user-guide-es.html");
  EXPECT_EQ(translate("gl", USER_GUIDE_PATH), "docs/user-guide-gl.html");
  EXPECT_EQ(translate("en", USER_GUIDE_PATH), "docs/user-guide.html");

  // Only the two ends of the address are fixed here, which leaves the host open.
  EXPECT_TRUE(PROJECT_WIKI_ADDRESS.starts_with("https://"));
  EXPECT_TRUE(PROJECT_WIKI_ADDRESS.ends_with("/velmor.cgi/wiki?name=home"));
  EXPECT_EQ(translate("es", PROJECT_WIKI_ADDRESS), std::string(PROJECT_WIKI_ADDRESS) + "-es");
  EXPECT_EQ(translate("gl", PROJECT_WIKI_ADDRESS), std::string(PROJECT_WIKI_ADDRESS) + "-gl");

  // Takes everything before the script path, scheme included, so that the bug report address is
  // tied to the same host as the wiki.
  const std::string_view host =
      PROJECT_WIKI_ADDRESS.substr(0, PROJECT_WIKI_ADDRESS.find("/velmor.cgi/"));
  EXPECT_EQ(BUG_REPORT_ADDRESS, std::string(host) + "/velmor.cgi/tktnew");
  for (const std::string_view code : {"en"sv, "es"sv, "gl"sv})
    EXPECT_EQ(translate(code, BUG_REPORT_ADDRESS), BUG_REPORT_ADDRESS) << code;

  EXPECT_TRUE(is_catalogue_key(DECK_FILE_FILTER));
}

TEST(Catalogue, AboutTextTranslatesOnlyItsLabels) {
  // The entry is found by its opening lines, so the details further down can change without
  // touching this test.
  const auto about = std::ranges::find_if(catalogue_entries(), [](const CatalogueEntry& entry) {
    return entry.english.starts_with("Velmor\n\nCurrent version: {version}\nStatus: beta\n\n");
  });
  ASSERT_NE(about, catalogue_entries().end());
  auto relabelled = std::string(about->english);
  for (const auto& [from, to] :
       {std::pair{"Current version: "sv, "Versión actual: "sv},
        std::pair{"Status: beta"sv, "Estado: beta"sv}, std::pair{"Author: "sv, "Autor: "sv},
        std::pair{"Support: "sv, "Soporte: "sv}}) {
    // Searched afresh for each label, because every replacement can shift the text behind it. The
    // first match is the one replaced.
    const std::size_t at = relabelled.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    relabelled.replace(at, from.size(), to);
  }
  // One relabelled text serves both languages, as their four labels are spelled alike; a
  // difference anywhere else in the text fails too.
  EXPECT_EQ(about->spanish, relabelled);
  EXPECT_EQ(about->galician, relabelled);
}

struct CountedCase {
  std::string_view singular;
  std::string_view plural;
  std::uint64_t count;
  std::string_view english;
  std::string_view spanish;
  std::string_view galician;
};

// Zero takes the plural, as in "pendientes". "Cancel" has no plural entry, so each language gives
// back the English form that the count selects. Placeholders come back unfilled, as {card_count}
// shows.
constexpr CountedCase kCountedCases[] = {
    {"due", "due", 1, "due", "pendiente", "pendente"},
    {"due", "due", 0, "due", "pendientes", "pendentes"},
    {"due", "due", 2, "due", "pendientes", "pendentes"},
    {"year", "years", 2, "years", "años", "anos"},
    {"year", "years", 1, "year", "año", "ano"},
    {"Cancel", "Cancels", 1, "Cancel", "Cancel", "Cancel"},
    {"Make {card_count} card reversible?", "Make {card_count} cards reversible?", 3,
     "Make {card_count} cards reversible?", "¿Hacer reversibles {card_count} cartas?",
     "Facer reversibles {card_count} cartas?"},
};

TEST(Catalogue, CountedTextsChooseTheirFormByTheCount) {
  for (const CountedCase& c : kCountedCases) {
    EXPECT_EQ(translate_plural("en", c.singular, c.plural, c.count), c.english) << c.singular;
    EXPECT_EQ(translate_plural("es", c.singular, c.plural, c.count), c.spanish) << c.singular;
    EXPECT_EQ(translate_plural("gl", c.singular, c.plural, c.count), c.galician) << c.singular;
  }
}

TEST(Catalogue, PlainLookupLeavesCountedWordsInEnglish) {
  // Counted words sit in the plural table alone, so the plain lookup hands them back unchanged;
  // translating "day" takes `translate_plural` and a count.
  for (const std::string_view code : {"en"sv, "es"sv, "gl"sv}) {
    EXPECT_EQ(translate(code, "day"), "day") << code;
    EXPECT_EQ(translate(code, "due"), "due") << code;
  }
}

}  // namespace
}  // namespace velmor
