/*
 * Turns plain values into what pages and dialogs take: a percent-escaped file URL, the folder and
 * name texts of a deck path, and two backup flags. The three public functions share no state and
 * can be called in any order.
 */
#include "ui/model/help_rules.hpp"

namespace velmor {
namespace {

bool kept_in_url(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/' || byte == ':';
}

}  // namespace

std::optional<std::string> file_url_for_path(std::string_view path_text) {
  if (path_text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t first_kept = path_text.find_first_not_of('/');
  path_text.remove_prefix(first_kept == std::string_view::npos ? path_text.size() : first_kept);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file:///";
  url.reserve(url.size() + path_text.size() * 3);
  for (const char c : path_text) {
    // Where char is signed, a byte from 0x80 up is negative, and its shift would index outside
    // kHex. As unsigned, 0xC3 gives digits 12 and 3: "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (kept_in_url(byte)) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

DeckDialogStart deck_dialog_start(const Path& deck_path) {
  DeckDialogStart start;
  if (const std::optional<Path> parent = path_parent(deck_path)) {
    start.folder = path_utf8_text(*parent).value_or("");
  }
  if (const std::optional<std::string> name = path_file_name(deck_path)) {
    start.file_name = is_valid_utf8(*name) ? *name : "";
  }
  return start;
}

ReviewBackupFlags review_backup_flags(ReviewDbBackupPolicy policy) {
  return {.backups_off = policy == ReviewDbBackupPolicy::Off,
          .retained_backup_overwritten = policy == ReviewDbBackupPolicy::OnSessionStart};
}

}  // namespace velmor
