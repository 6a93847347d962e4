// Inside the store: the nested-reverse-key rule the consistency check applies to every table.
// The check itself is in store/store.hpp.
#pragma once

#include <expected>
#include <span>
#include <string_view>

#include "engine/deck_format.hpp"
#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {

// A key with ":reverse" twice at its end fails with "<table> contains nested reverse key <key>".
[[nodiscard]] std::expected<void, StoreError> check_nested_reverse_key(std::string_view table,
                                                                       std::string_view datum_key);

}  // namespace velmor
