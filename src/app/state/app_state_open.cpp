// Opening a deck with its one-time repairs of the deck file and the review database, and the
// rewrite of the deck file that ends every card change.

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>
#include <variant>

#include "app/cards/deck_file_write.hpp"
#include "app/files/backups.hpp"
#include "app/files/file_ops.hpp"
#include "app/state/app_state.hpp"
#include "app/state/review_cache.hpp"
#include "platform/clock.hpp"
#include "platform/expected.hpp"
#include "platform/file_system.hpp"
#include "store/store.hpp"
#include "texts/message_builders.hpp"

namespace velmor {
namespace {

// A byte-order mark some editors put before the first line; the header must be the first text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  return text;
}

// A failure inside the repair transaction: a store error (reported with the database path) or a
// text already final.
using RepairFailure = std::variant<StoreError, std::string>;

struct Repair {
  Path deck_path;
  Path review_db_path;
  Language language = Language::English;
  std::string original_bytes;
  std::vector<DeckCard> cards;
  DeckMetadata metadata;
  DeckVersion version = DeckVersion::V1;
  DatumKeySet legacy_exclusions;
  bool rewrite = false;
  bool file_replaced = false;
  std::string replaced_text;  // what the file holds once it was replaced
};

std::string database_failure_text(const Repair& repair, const StoreError& error) {
  return msg_review_db_open_failed(repair.language, repair.review_db_path, display_text(error));
}

std::string repair_failure_text(const Repair& repair, const RepairFailure& failure) {
  if (const auto* error = std::get_if<StoreError>(&failure)) {
    return database_failure_text(repair, *error);
  }
  return std::get<std::string>(failure);
}

bool lacks_an_id(const std::vector<DeckCard>& cards) {
  return std::ranges::any_of(cards, [](const DeckCard& card) { return !card.id; });
}

// Steps that give a card its id, mark the cards the legacy exclusions name, drop the reversals of
// non-reversible cards, check the database, purge ended marks and rewrite the deck file. They run
// in one transaction that commits only after the file is replaced, so the database never holds
// history under an id the file lacks. An end between the replace and the commit (a kill, a power
// cut) leaves the new ids in the file and the history under the content keys; the next open then
// moves it, as the assignment moves the rows of every card whose content key still has any and
// whose id has none.
std::expected<void, RepairFailure> repair_in_transaction(Repair& repair, ReviewStore& store) {
  std::vector<DatumKey> earlier_keys;
  if (!repair.legacy_exclusions.empty()) {
    earlier_keys.reserve(repair.cards.size());
    for (const DeckCard& card : repair.cards) {
      earlier_keys.push_back(datum_key_of(card));
    }
  }
  VELMOR_ASSIGN_OR_RETURN(AssignedCardIds assigned,
                          assign_missing_card_ids(std::move(repair.cards), store));
  repair.cards = std::move(assigned.cards);
  repair.rewrite = repair.rewrite || assigned.changed;
  if (mark_legacy_non_reversible(repair.cards, earlier_keys, repair.legacy_exclusions)) {
    repair.rewrite = true;
  }
  const std::vector<DatumKey> non_reversible = non_reversible_card_keys(repair.cards);
  if (!non_reversible.empty()) {
    VELMOR_TRY(set_manual_reversals(store, non_reversible, false));
  }
  VELMOR_TRY(verify_review_database(store, repair.cards));
  if (const auto now = platform::read_system_clock()) {
    VELMOR_TRY(purge_ended_card_states(store, now->secs));
  }
  if (!repair.rewrite) {
    return {};
  }
  auto text = write_deck_text(repair.metadata, repair.version, repair.cards);
  if (!text) {
    return std::unexpected(msg_deck_save_failed(repair.language, display_text(text.error())));
  }
  if (auto written = write_file_atomically(repair.deck_path, *text); !written) {
    return std::unexpected(
        file_write_error_text(repair.language, repair.deck_path, written.error()));
  }
  repair.file_replaced = true;
  repair.replaced_text = std::move(*text);
  return {};
}

// Runs the repair; when its commit fails after the file was replaced, the file gets its original
// bytes back, so that the deck and the database agree as they did before.
std::expected<void, std::string> run_repair(Repair& repair, ReviewStore& store) {
  auto repaired = run_in_one_transaction<RepairFailure>(
      store, [&] { return repair_in_transaction(repair, store); });
  if (repaired) {
    return {};
  }
  if (repair.file_replaced) {
    ignore_failure(write_file_atomically(repair.deck_path, repair.original_bytes));
  }
  return std::unexpected(repair_failure_text(repair, repaired.error()));
}

bool needs_backup(const Repair& repair) {
  return repair.version == DeckVersion::V1 || lacks_an_id(repair.cards) ||
         !repair.legacy_exclusions.empty();
}

AppState make_state(Repair repair, ReviewStore store, const Path& backups_dir,
                    const EffectiveSettings& settings) {
  AppState state(std::move(store));
  state.deck_path = std::move(repair.deck_path);
  state.review_db_path = std::move(repair.review_db_path);
  state.backups_dir = backups_dir;
  state.cards = std::move(repair.cards);
  if (!state.cards.empty()) {
    state.selected_key = datum_key_of(state.cards.front());
  }
  state.settings = settings;
  state.metadata = std::move(repair.metadata);
  state.deck_version = repair.version;
  ReadyRows rows(state.cards.size());
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  *state.visible_rows.write() = std::move(rows);
  state.language = repair.language;
  return state;
}

}  // namespace

bool mark_legacy_non_reversible(std::span<DeckCard> cards, std::span<const DatumKey> earlier_keys,
                                const DatumKeySet& exclusions) {
  if (exclusions.empty()) {
    return false;
  }
  bool changed = false;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    DeckCard& card = cards[i];
    const bool excluded = exclusions.contains(datum_key_of(card)) ||
                          (i < earlier_keys.size() && exclusions.contains(earlier_keys[i]));
    if (excluded && !card.non_reversible) {
      card.non_reversible = true;
      changed = true;
    }
  }
  return changed;
}

std::expected<AppState, std::string> open_app_state(const Path& deck_path,
                                                    const Path& review_db_path, Language language,
                                                    const EffectiveSettings& settings) {
  const Path backups_dir = resolve_beside_executable("backups");
  Repair repair;
  repair.deck_path = deck_path;
  repair.review_db_path = review_db_path;
  repair.language = language;

  auto bytes = platform::read_utf8_file(deck_path);
  if (!bytes) {
    return std::unexpected(msg_deck_read_failed(language, deck_path, display_text(bytes.error())));
  }
  repair.original_bytes = std::move(*bytes);
  auto deck = parse_deck_text(without_byte_order_mark(repair.original_bytes));
  if (!deck) {
    return std::unexpected(msg_deck_parse_failed(language, deck_path, display_text(deck.error())));
  }
  repair.cards = std::move(deck->cards);
  repair.metadata = std::move(deck->metadata);
  repair.version = deck->version;

  auto store = open_review_store(review_db_path);
  if (!store) {
    return std::unexpected(database_failure_text(repair, store.error()));
  }
  auto legacy = legacy_exclusion_keys(*store);
  if (!legacy) {
    return std::unexpected(database_failure_text(repair, legacy.error()));
  }
  repair.legacy_exclusions = std::move(*legacy);

  std::optional<std::string> prune_warning;
  if (needs_backup(repair)) {
    auto backup = backup_deck_per_policy(deck_path, backups_dir, settings.deck_backup_policy);
    if (!backup) {
      return std::unexpected(file_write_error_text(language, deck_path, backup.error()));
    }
    if (backup->prune_warning) {
      prune_warning = msg_deck_backup_prune_warning(language, display_text(*backup->prune_warning));
    }
    if (repair.version == DeckVersion::V1) {
      repair.version = DeckVersion::V2;
      repair.rewrite = true;
    }
  }

  VELMOR_TRY(run_repair(repair, *store));
  if (!repair.legacy_exclusions.empty()) {
    if (auto dropped = drop_legacy_exclusions(*store); !dropped) {
      return std::unexpected(database_failure_text(repair, dropped.error()));
    }
  }

  // Taken now, after the repair: another program's write since the read is then either in the
  // stamp, close enough to now for the bytes to be compared, or in those bytes.
  DeckFileRecord deck_file = record_deck_file(
      deck_path, repair.file_replaced ? repair.replaced_text : repair.original_bytes);
  AppState state = make_state(std::move(repair), std::move(*store), backups_dir, settings);
  state.deck_file = std::move(deck_file);
  if (prune_warning) {
    state.status_message = std::move(*prune_warning);
  }
  prime_review_facts(state);
  return state;
}

std::expected<AppState, std::string> open_deck_at_path(const Path& deck_path, Language language,
                                                       const EffectiveSettings& settings) {
  return open_app_state(deck_path, review_database_path_for_deck(deck_path), language, settings);
}

std::expected<void, std::string> write_deck_file(AppState& state, std::vector<DeckCard> new_cards,
                                                 std::optional<DatumKey> select_key,
                                                 std::string success_text) {
  VELMOR_ASSIGN_OR_RETURN(const std::optional<std::string> warning,
                          replace_deck_file(state, state.metadata, state.deck_version, new_cards));
  install_deck_cards(state, std::move(new_cards), std::move(select_key),
                     append_status_note(std::move(success_text), warning));
  return {};
}

}  // namespace velmor
