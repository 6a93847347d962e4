/*
 * Moves deck properties between the metadata map and an array of edit fields, where field i
 * belongs to kDeckPropertyKeys[i].
 */
#include "ui/model/deck_properties_rules.hpp"
#include "platform/text.hpp"

namespace velmor {

// A key absent from the metadata leaves its field empty.
DeckPropertyFields deck_property_fields(const DeckMetadata& metadata) {
  DeckPropertyFields fields;
  for (std::size_t i = 0; i < kDeckPropertyKeys.size(); ++i) {
    if (const auto found = metadata.find(std::string(kDeckPropertyKeys[i]));
        found != metadata.end()) {
      fields[i] = found->second;
    }
  }
  return fields;
}

std::optional<std::size_t> first_multi_line_field(const DeckPropertyFields& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].find_first_of("\r\n") != std::string::npos) {
      return i;
    }
  }
  return std::nullopt;
}

// Works on its own copy of the metadata, so keys outside the list survive unchanged.
EditedDeckHeader apply_deck_property_fields(DeckMetadata metadata,
                                            const DeckPropertyFields& fields) {
  for (std::size_t i = 0; i < kDeckPropertyKeys.size(); ++i) {
    const std::string key(kDeckPropertyKeys[i]);
    // "  Physics " is stored as "Physics", and a field of blanks alone removes its key.
    const std::string_view value = trim_white_space(fields[i]);
    if (value.empty()) {
      metadata.erase(key);
    } else {
      metadata[key] = std::string(value);
    }
  }
  return {.metadata = std::move(metadata), .version = DeckVersion::V2};
}

}  // namespace velmor
