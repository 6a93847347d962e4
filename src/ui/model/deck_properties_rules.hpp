// The deck properties editor apart from the window: its four fields and the header keys they
// edit, the single-line rule, and the header that Save hands back.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/deck_format.hpp"

namespace velmor {

// Title, author, description and URL, in the order the dialog checks them.
inline constexpr std::array<std::string_view, 4> kDeckPropertyKeys{"title", "author", "description",
                                                                   "url"};
using DeckPropertyFields = std::array<std::string, 4>;

// Each field's value, empty where the header lacks its key.
DeckPropertyFields deck_property_fields(const DeckMetadata& metadata);

// The first field (as typed) holding a line feed or a carriage return: a header value is one
// line of the deck file.
std::optional<std::size_t> first_multi_line_field(const DeckPropertyFields& fields);

struct EditedDeckHeader {
  DeckMetadata metadata;
  DeckVersion version = DeckVersion::V2;
};

// Every other key kept; each field trimmed as the deck reader trims, stored under its key, or
// the key removed when nothing is left. The file then carries its header: V2.
EditedDeckHeader apply_deck_property_fields(DeckMetadata metadata,
                                            const DeckPropertyFields& fields);

}  // namespace velmor
