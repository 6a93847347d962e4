// The read-only summary of the open deck's header: its format version and four properties.
#pragma once

#include <string>

#include "engine/deck_format.hpp"
#include "texts/messages.hpp"

namespace velmor {

// Five "label: value" lines, each ended by a line feed; an absent property reads "None".
std::string format_deck_information(Language language, const DeckMetadata& metadata,
                                    DeckVersion version);

}  // namespace velmor
