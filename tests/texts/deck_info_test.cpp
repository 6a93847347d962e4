/*
 * Checks the short text that describes a deck: its version, then title, author, description and
 * URL, in that fixed order. The version comes from its own argument and the rest from the metadata
 * keys, with a translated "None" for a missing key.
 */
#include "texts/deck_info.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

TEST(DeckInformation, ShowsVersionOneAndNoneWithoutHeader) {
  // Empty metadata still gives all five lines.
  EXPECT_EQ(format_deck_information(Language::English, {}, DeckVersion::V1),
            "Deck version: 1\nTitle: None\nAuthor: None\nDescription: None\nURL: None\n");
}

TEST(DeckInformation, ShowsStoredPropertiesAsStoredAndNoOtherKeys) {
  // The title is present but empty, so its line ends after the label instead of showing "None".
  // The {total_cards} in the description must not be filled in, and the unknown key must not
  // appear.
  const DeckMetadata metadata = {
      {"author", "Ana Pérez"}, {"description", "Irregular verbs, with {total_cards} examples"},
      {"title", ""},           {"url", "https://example.org/verbs"},
      {"zz_extra", "hidden"},
  };
  EXPECT_EQ(format_deck_information(Language::English, metadata, DeckVersion::V2),
            "Deck version: 2\nTitle: \nAuthor: Ana Pérez\nDescription: Irregular verbs, with "
            "{total_cards} examples\nURL: https://example.org/verbs\n");
}

TEST(DeckInformation, TranslatesLabelsAndNoneButNotValues) {
  const DeckMetadata metadata = {{"title", "Verbs"}, {"url", "https://example.org/verbs"}};
  for (const Language language : {Language::Spanish, Language::Galician}) {
    const std::string text = format_deck_information(language, metadata, DeckVersion::V2);
    EXPECT_NE(text, format_deck_information(Language::English, metadata, DeckVersion::V2));
    EXPECT_NE(text.find(": 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": Verbs\n"), std::string::npos) << text;
    // "URL" is written the same in all three languages, so the complete line can be searched for.
    EXPECT_NE(text.find("URL: https://example.org/verbs\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("None"), std::string::npos) << text;
    EXPECT_EQ(text.find("Author"), std::string::npos) << text;
  }
}

TEST(DeckInformation, WritesTheWholeTextInSpanishAndGalician) {
  const DeckMetadata metadata = {{"title", "Verbos"}};
  EXPECT_EQ(format_deck_information(Language::Spanish, metadata, DeckVersion::V2),
            "Versión del mazo: 2\nTítulo: Verbos\nAutor: Ninguna\nDescripción: Ninguna\nURL: "
            "Ninguna\n");
  // A version 1 deck with a title still shows it: the version does not decide which properties are
  // written.
  EXPECT_EQ(format_deck_information(Language::Galician, metadata, DeckVersion::V1),
            "Versión do mazo: 1\nTítulo: Verbos\nAutor: Ningunha\nDescrición: Ningunha\nURL: "
            "Ningunha\n");
}

}  // namespace
}  // namespace velmor
