// The copy of the review database that an operation changing it takes first, as the review
// database backup policy says.
#pragma once

#include <expected>
#include <string>

#include "app/app_state.hpp"

namespace velmor {

// Under "off" nothing is copied; otherwise the database is copied into the backups folder, and
// a failed copy is the text that stops the calling operation before it changes anything.
[[nodiscard]] std::expected<void, std::string> backup_review_db_after_change(AppState& state);

}  // namespace velmor
