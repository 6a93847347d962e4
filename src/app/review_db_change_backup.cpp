/*
 * Copies the review database into the backups folder unless the policy is Off; a failed copy comes
 * back as message text in the state's language, naming the database, the folder and the cause.
 */
#include "app/review_db_change_backup.hpp"

#include "app/backups.hpp"
#include "texts/message_builders.hpp"

namespace velmor {

std::expected<void, std::string> backup_review_db_after_change(AppState& state) {
  if (state.settings.review_db_backup_policy == ReviewDbBackupPolicy::Off) {
    return {};
  }
  auto copied = backup_review_database(state.review_db_path, state.backups_dir, state.review_store);
  if (!copied) {
    return std::unexpected(msg_review_db_backup_failed(
        state.language, path_display_text(state.review_db_path),
        path_display_text(state.backups_dir), display_text(copied.error())));
  }
  return {};
}

}  // namespace velmor
