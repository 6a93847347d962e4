// The message catalogue: every English text of the program with its Spanish and Galician
// texts, the counted texts with their singular and plural forms, and the English keys of the
// texts that name a per-language resource.
#pragma once

#include <span>
#include <string_view>

namespace velmor {

struct CatalogueEntry {
  std::string_view english;
  std::string_view spanish;
  std::string_view galician;
};

// A counted text, keyed by its English singular; the English plural is given by each caller.
struct PluralEntry {
  std::string_view english_singular;
  std::string_view spanish_singular;
  std::string_view spanish_plural;
  std::string_view galician_singular;
  std::string_view galician_plural;
};

// Every plain entry, in byte order of the English key (each key once).
std::span<const CatalogueEntry> catalogue_entries();

// Every counted entry, in byte order of the English singular (each singular once).
std::span<const PluralEntry> plural_entries();

// The entry whose English key is exactly these bytes, or nullptr.
const CatalogueEntry* find_catalogue_entry(std::string_view english);
const PluralEntry* find_plural_entry(std::string_view english_singular);

// Whether the exact text is a key of the plain tables (counted texts are not).
bool is_catalogue_key(std::string_view english);

// Keys whose translations select the resource of the language in use.
inline constexpr std::string_view USER_GUIDE_PATH = "docs/user-guide.html";
inline constexpr std::string_view PROJECT_WIKI_ADDRESS =
    "https://velmor.example.org/velmor.cgi/wiki?name=home";
inline constexpr std::string_view BUG_REPORT_ADDRESS =
    "https://velmor.example.org/velmor.cgi/tktnew";
inline constexpr std::string_view DECK_FILE_FILTER =
    "Velmor deck (*.velmor-deck)|*.velmor-deck|All files (*.*)|*.*";

}  // namespace velmor
