/*
 * Picks the wording of user-visible texts: a language becomes a two-letter code, the code selects
 * a catalogue column, and the caller's English text is used when no translation applies.
 * translate_with_args runs the whole chain and then fills the placeholders. LANGUAGE_CODES must
 * stay in the order of the Language values, because both directions convert by index.
 */
#include "texts/messages.hpp"

#include <cstddef>
#include <optional>

#include "platform/path_text.hpp"
#include "platform/text.hpp"
#include "texts/catalogue.hpp"

namespace velmor {
namespace {

enum class TranslatedLanguage { Spanish, Galician };

// Only the exact two-byte codes "es" and "gl" select a table; "en" and anything else do not.
std::optional<TranslatedLanguage> translated_language(std::string_view code) {
  if (code == LANGUAGE_CODES[1])
    return TranslatedLanguage::Spanish;
  if (code == LANGUAGE_CODES[2])
    return TranslatedLanguage::Galician;
  return std::nullopt;
}

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of the argument a placeholder names, if any.
const MessageArg* find_arg(std::span<const MessageArg> args, std::string_view name) {
  // The first match wins, so a later argument with the same name is ignored. The pointer refers
  // into the caller's span.
  for (const MessageArg& arg : args) {
    if (arg.name == name)
      return &arg;
  }
  return nullptr;
}

}  // namespace

std::string_view language_code(Language language) {
  const auto index = static_cast<std::size_t>(language);
  // NotSet is 3, one past the last code, so the bounds test gives it "en".
  return index < LANGUAGE_CODES.size() ? LANGUAGE_CODES[index] : LANGUAGE_CODES[0];
}

Language parse_language_code(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  // Without a separator, find_first_of gives npos and substr keeps the whole text. " GL_es " is
  // trimmed, cut to "GL", lowered to "gl" and found at index 2, Galician; "eng" has three
  // characters and gives NotSet.
  const std::string_view language_part = trimmed.substr(0, trimmed.find_first_of("-_"));
  if (language_part.size() != 2)
    return Language::NotSet;
  const std::string lowered{ascii_lower(language_part[0]), ascii_lower(language_part[1])};
  for (std::size_t index = 0; index < LANGUAGE_CODES.size(); ++index) {
    if (lowered == LANGUAGE_CODES[index])
      return static_cast<Language>(index);
  }
  return Language::NotSet;
}

std::string_view translate(std::string_view code, std::string_view english) {
  const auto language = translated_language(code);
  if (!language)
    return english;
  const CatalogueEntry* entry = find_catalogue_entry(english);
  if (entry == nullptr)
    return english;
  return *language == TranslatedLanguage::Spanish ? entry->spanish : entry->galician;
}

std::string_view translate_plural(std::string_view code, std::string_view singular,
                                  std::string_view plural, std::uint64_t count) {
  const bool one = count == 1;
  const auto language = translated_language(code);
  // Null also when no table is selected, so after the next check the language is known to be set.
  const PluralEntry* entry = language ? find_plural_entry(singular) : nullptr;
  if (entry == nullptr)
    return one ? singular : plural;
  if (*language == TranslatedLanguage::Spanish)
    return one ? entry->spanish_singular : entry->spanish_plural;
  return one ? entry->galician_singular : entry->galician_plural;
}

std::string translate_with_args(Language language, std::string_view english_template,
                                std::span<const MessageArg> args) {
  // One pass over the template: an inserted value is never scanned again, so a value that
  // looks like a placeholder ("{summary}" as a file name) stays as it is.
  const std::string_view text = translate(language_code(language), english_template);
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t open = text.find('{', from);
    // With no "{" left, close becomes npos too and one test covers both cases; open + 1 would wrap
    // to 0 there.
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
    if (close == std::string_view::npos) {
      break;
    }
    result.append(text.substr(from, open - from));
    const MessageArg* arg = find_arg(args, text.substr(open + 1, close - open - 1));
    if (arg == nullptr) {
      // Only the brace is copied and the scan resumes right after it, so in "{x {name}" the inner
      // placeholder is still filled.
      result.push_back('{');
      from = open + 1;
      continue;
    }
    result.append(lossy_utf8(arg->value));
    from = close + 1;
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace velmor
