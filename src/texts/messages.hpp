// Interface languages and the three ways to a user-visible text: plain lookup by the English
// text, the singular or plural form chosen by a count, and named placeholders filled in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmor {

// One byte, stored as is in the settings; NotSet is also what an unrecognised language text
// parses to. Every text operation is given one of the first three.
enum class Language : std::uint8_t {
  English = 0,
  Spanish = 1,
  Galician = 2,
  NotSet = 3,
};

// Indexed by the resolved languages English, Spanish and Galician; NotSet has no code.
inline constexpr std::array<std::string_view, 3> LANGUAGE_CODES{"en", "es", "gl"};

// The code of a language; a language that was never resolved reads as English.
std::string_view language_code(Language language);

// "es-ES", " GL_es ", "en_US.UTF-8" and the like; NotSet for anything else.
Language parse_language_code(std::string_view text);

// The translation of an English text for the language code, or the English text itself (the
// same view) when the code is not "es" or "gl" or the text is not in the catalogue.
std::string_view translate(std::string_view code, std::string_view english);

// The singular form when count is exactly 1, the plural otherwise; translated when the English
// singular is a counted text of the catalogue, else the caller's own English form.
std::string_view translate_plural(std::string_view code, std::string_view singular,
                                  std::string_view plural, std::uint64_t count);

// One named value for a "{name}" placeholder, already written out by the caller.
struct MessageArg {
  std::string_view name;
  std::string value;
};

// The template translated first, then every "{name}" of an argument replaced in one pass over
// the template: values are never translated and never read as placeholders themselves. A
// placeholder without an argument stays as it is. A value's invalid UTF-8 (an error text quoting
// a damaged file, say) reads as U+FFFD, so that the window never gets a text it cannot show.
std::string translate_with_args(Language language, std::string_view english_template,
                                std::span<const MessageArg> args);

}  // namespace velmor
