// Bringing an open review database to schema version 10: the version table and its repair,
// the migration steps from versions 1 to 9, the move of legacy suspensions and the rebuild of
// review_events with the checks of version 10. Inside the store.
#pragma once

#include <cstdint>
#include <expected>

#include "store/error.hpp"
#include "store/sql.hpp"
#include "store/store.hpp"

namespace velmor {

// Brings the file to version 10. Each migration step runs together with its version write in
// one transaction, so that an interrupted step leaves the file at its old version, whole. A
// version table holding two or more rows, or one row outside 1..10, gives
// UnsupportedSchemaVersion.
[[nodiscard]] std::expected<void, StoreError> open_and_migrate(ReviewStore& store);

// Replaces every stored version with this one, in one transaction.
[[nodiscard]] std::expected<void, StoreError> write_schema_version(ReviewStore& store,
                                                                   std::int64_t version);

// Rebuilds a version table whose definition carries a CHECK without it, keeping every row.
[[nodiscard]] std::expected<void, StoreError> repair_schema_version_table(ReviewStore& store);

// Moves the rows of a legacy card_suspensions table into card_states as active suspensions and
// drops it; nothing when the table is absent.
[[nodiscard]] std::expected<void, StoreError> move_legacy_suspensions(ReviewStore& store);

}  // namespace velmor
