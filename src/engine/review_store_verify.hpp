// The consistency check of the review database against the deck, run when a deck is opened and
// after a scrub. Reads only.
#pragma once

#include <expected>
#include <span>
#include <string_view>

#include "engine/deck_format.hpp"
#include "engine/review_store.hpp"
#include "engine/store_error.hpp"

namespace velmor {

// A key with ":reverse" twice at its end fails with "<table> contains nested reverse key <key>".
std::expected<void, StoreError> check_nested_reverse_key(std::string_view table,
                                                         std::string_view datum_key);

// Checks, in order: review events, card schedules, card states, foreign keys, the deck's datum
// keys, the reversal keys, and the responses of reversed cards. The first broken rule is returned.
std::expected<void, StoreError> verify_review_database(ReviewStore& store,
                                                       std::span<const DeckCard> cards);

}  // namespace velmor
