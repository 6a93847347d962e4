// Shared steps of the message builders: counted forms, fixed texts and template filling.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/message_templates.hpp"
#include "texts/messages.hpp"

namespace velmor::builder {

// One placeholder and its written value, borrowed for the duration of one fill.
struct Value {
  std::string_view name;
  std::string_view text;
};

// The English template translated, then each placeholder replaced in the order given.
std::string fill(Language language, std::string_view english, std::initializer_list<Value> values);

// The singular form for a count of exactly 1, the plural otherwise, in the language.
std::string_view counted(Language language, templates::PluralTemplate forms, std::uint64_t count);

// The plain translation of a fixed text.
std::string_view fixed(Language language, std::string_view english);

}  // namespace velmor::builder
