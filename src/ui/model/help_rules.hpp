// The decisions behind the Help menu's actions and the confirmation boxes: the file URL of a
// local page, where the deck file dialog starts, the two backup flags the database questions
// mention, and the kinds of card removal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/settings.hpp"
#include "platform/path_text.hpp"

namespace velmor {

// "file:///" and the path without its leading "/", every byte but A-Z a-z 0-9 - . _ ~ / :
// written as "%" and two upper-case hexadecimal digits. On Linux "\" is an ordinary byte of a
// file name, so it is encoded like any other instead of being read as a separator. None when
// the path holds a NUL: no browser could be handed such a path.
std::optional<std::string> file_url_for_path(std::string_view path_text);

// Where the deck file dialog opens: the deck's folder and file name, each empty when the path
// has none or it is not valid UTF-8.
struct DeckDialogStart {
  std::string folder;
  std::string file_name;

  bool operator==(const DeckDialogStart&) const = default;
};
DeckDialogStart deck_dialog_start(const Path& deck_path);

// What the database-wide questions tell the user about the review database backup.
struct ReviewBackupFlags {
  bool backups_off = false;
  // The one retained backup is replaced by the backup taken before the operation.
  bool retained_backup_overwritten = false;

  bool operator==(const ReviewBackupFlags&) const = default;
};
ReviewBackupFlags review_backup_flags(ReviewDbBackupPolicy policy);

// What removing the selected row takes away, and so which question is asked.
enum class RemoveKind : std::uint8_t {
  Card = 0,             // a card without a reversal
  CardWithReverse = 1,  // a card and its generated reverse side
  ReverseCard = 2,      // only the reverse side
};

}  // namespace velmor
