/*
 * Replacing a deck file is a chain that stops at its first failure: look for an outside change,
 * render the text, back up, write, then record the written text in the state for later checks.
 * Installing new cards is a separate half that reports no error, so whatever can fail has to be
 * done before it. A rewrite that changes no cards, such as save_deck_metadata, uses the first half
 * alone.
 */
#include "app/cards/deck_file_write.hpp"

#include <utility>

#include "app/cards/card_operation_support.hpp"
#include "app/files/backups.hpp"
#include "app/files/file_ops.hpp"
#include "platform/expected.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

constexpr std::string_view kDeckChangedElsewhereStatus =
    "The deck file was changed by another program. Reopen the deck before changing its cards.";

}  // namespace

std::expected<void, std::string> refuse_deck_changed_elsewhere(AppState& state) {
  if (check_deck_file(state.deck_file, state.deck_path) == DeckFileCheck::Changed) {
    return std::unexpected(msg_deck_changed_elsewhere(state.language, state.deck_path));
  }
  return {};
}

bool note_deck_changed_elsewhere(AppState& state) {
  if (check_deck_file(state.deck_file, state.deck_path) != DeckFileCheck::Changed) {
    return false;
  }
  state.status_message = translated(state, kDeckChangedElsewhereStatus);
  return true;
}

std::expected<std::optional<std::string>, std::string> replace_deck_file(
    AppState& state, const DeckMetadata& metadata, DeckVersion version,
    std::span<const DeckCard> cards) {
  VELMOR_TRY(refuse_deck_changed_elsewhere(state));
  // Rendering comes before the backup, so cards that cannot be rendered cost no backup and leave
  // the file alone.
  const auto text = write_deck_text(metadata, version, cards);
  if (!text) {
    return std::unexpected(msg_deck_save_failed(state.language, display_text(text.error())));
  }
  const auto backup =
      backup_deck_per_policy(state.deck_path, state.backups_dir, state.settings.deck_backup_policy);
  if (!backup) {
    return std::unexpected(file_write_error_text(state.language, state.deck_path, backup.error()));
  }
  if (auto written = write_file_atomically(state.deck_path, *text); !written) {
    return std::unexpected(file_write_error_text(state.language, state.deck_path, written.error()));
  }
  // Later checks compare the file with this record; with the old one, the program's own write
  // would look like a change by another program.
  state.deck_file = record_deck_file(state.deck_path, *text);
  if (!backup->prune_warning) {
    return std::optional<std::string>();
  }
  return std::optional<std::string>(
      msg_deck_backup_prune_warning(state.language, display_text(*backup->prune_warning)));
}

void install_deck_cards(AppState& state, std::vector<DeckCard> cards,
                        std::optional<DatumKey> select_key, std::string status) {
  state.cards = std::move(cards);
  state.session.reset();
  state.selected_key = std::move(select_key);
  // The rows are built from the cards and key set above, so this follows them; the status comes
  // last, so the caller's text is the one that stands.
  refresh_rows_and_selection(state);
  state.status_message = std::move(status);
}

}  // namespace velmor
