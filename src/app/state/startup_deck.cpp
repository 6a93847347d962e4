// The deck opened at start-up, and new empty deck files.

#include <utility>

#include "app/files/app_config.hpp"
#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

constexpr std::string_view kSettingsFileName = "velmor.ini";
constexpr std::string_view kDefaultDeck = "decks/deck.velmor-deck";

// Writes a deck file holding only the version header; an existing file is never replaced. The
// error is the creation text.
std::expected<void, std::string> create_empty_deck_file(const Path& deck_path, Language language) {
  if (auto folder = create_parent_folder(deck_path); !folder) {
    return std::unexpected(
        msg_deck_create_failed(language, deck_path, display_text(folder.error())));
  }
  const auto text = write_deck(Deck{{}, {}, DeckVersion::V2});
  if (!text) {
    return std::unexpected(msg_deck_create_failed(language, deck_path, display_text(text.error())));
  }
  if (auto created = create_new_file_with(deck_path, *text); !created) {
    return std::unexpected(
        msg_deck_create_failed(language, deck_path, display_text(created.error())));
  }
  return {};
}

}  // namespace

Path existing_path_or_default(const Path& default_path, const Path& configured_path) {
  return platform::file_information_readable(configured_path) ? configured_path : default_path;
}

std::expected<AppState, std::string> open_startup_deck(Language language,
                                                       const EffectiveSettings& settings) {
  const AppConfig config =
      load_config(resolve_beside_executable(Path(kSettingsFileName))).value_or(AppConfig{});
  const Path default_deck = resolve_beside_executable(Path(kDefaultDeck));
  // The stored path is used as it is, not resolved beside the executable.
  const Path deck_path = config.last_open_deck
                             ? existing_path_or_default(default_deck, *config.last_open_deck)
                             : default_deck;
  // Known before anything is tried, so that every failure can name both files.
  const Path review_db_path = review_database_path_for_deck(deck_path);
  const auto fail = [&](const std::string& error) {
    return std::unexpected(msg_no_deck_open(language, error, deck_path, review_db_path));
  };
  if (!platform::file_information_readable(deck_path)) {
    if (auto created = create_empty_deck_file(deck_path, language); !created) {
      return fail(created.error());
    }
  }
  auto state = open_app_state(deck_path, review_db_path, language, settings);
  if (!state) {
    return fail(state.error());
  }
  state->ready_card_filter = config.ready_card_filter;
  state->ready_card_sort = config.ready_card_sort;
  state->ready_card_sort_direction = config.ready_card_sort_direction;
  state->selected_key.reset();
  refresh_rows_and_selection(*state);
  return state;
}

std::expected<AppState, std::string> create_and_open_deck(const Path& deck_path, Language language,
                                                          const EffectiveSettings& settings) {
  VELMOR_TRY(create_empty_deck_file(deck_path, language));
  return open_app_state(deck_path, review_database_path_for_deck(deck_path), language, settings);
}

}  // namespace velmor
