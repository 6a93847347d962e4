// Inside the store: the allocator of card ids and the ids stored keys keep from new cards.
// The operations on ids are in store/store.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/deck_format.hpp"
#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {


}  // namespace velmor
