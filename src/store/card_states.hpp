// Inside the store: reading a key set from a query. The operations on flags, suspensions and
// deferrals are in store/store.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "engine/study_item.hpp"
#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {

// Column 0 of every row of a query, read as text, as a key set; a row that is not text fails.
[[nodiscard]] std::expected<DatumKeySet, StoreError> read_key_set(ReviewStore& store,
                                                                  std::string_view sql,
                                                                  SqlParams params = {});

}  // namespace velmor
