/*
 * Builds the deck summary as plain text: a version row first, then the table's rows in table
 * order, each looked up in the metadata by its key. Labels go through the language lookup; stored
 * values are appended unchanged.
 */
#include "texts/deck_info.hpp"

#include <array>
#include <string_view>

#include "texts/builder_support.hpp"
#include "texts/message_templates.hpp"

namespace velmor {
namespace {

namespace t = templates;

struct PropertyRow {
  std::string_view label;
  std::string_view key;
};

constexpr std::array<PropertyRow, 4> kPropertyRows = {{
    {t::kTitleLabel, "title"},
    {t::kAuthorLabel, "author"},
    {t::kDescriptionLabel, "description"},
    {t::kUrlLabel, "url"},
}};

void append_row(std::string& text, Language language, std::string_view label,
                std::string_view value) {
  text.append(builder::fixed(language, label));
  text.append(": ");
  text.append(value);
  text.push_back('\n');
}

}  // namespace

std::string format_deck_information(Language language, const DeckMetadata& metadata,
                                    DeckVersion version) {
  std::string text;
  // The enumerator's number counts from zero, so 0 prints as 1; a single digit can show only
  // values 0 to 8.
  const char version_digit = static_cast<char>('1' + static_cast<int>(version));
  append_row(text, language, t::kDeckVersionLabel, std::string_view(&version_digit, 1));
  for (const PropertyRow& row : kPropertyRows) {
    // A property stored as empty text still counts as present and prints an empty value.
    const auto stored = metadata.find(std::string(row.key));
    append_row(text, language, row.label,
               stored != metadata.end() ? std::string_view(stored->second)
                                        : builder::fixed(language, t::kNone));
  }
  return text;
}

}  // namespace velmor
