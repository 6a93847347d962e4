/*
 * Passes the message builders' English texts to the translation functions, which take either the
 * language itself or its code.
 */
#include "texts/builder_support.hpp"

#include <vector>

namespace velmor::builder {

std::string fill(Language language, std::string_view english, std::initializer_list<Value> values) {
  std::vector<MessageArg> args;
  args.reserve(values.size());
  for (const Value& value : values) {
    // The value's text is copied into an owned string, so the argument does not depend on the
    // caller's buffer.
    args.push_back(MessageArg{value.name, std::string(value.text)});
  }
  return translate_with_args(language, english, args);
}

std::string_view counted(Language language, templates::PluralTemplate forms, std::uint64_t count) {
  return translate_plural(language_code(language), forms.singular, forms.plural, count);
}

std::string_view fixed(Language language, std::string_view english) {
  return translate(language_code(language), english);
}

}  // namespace velmor::builder
