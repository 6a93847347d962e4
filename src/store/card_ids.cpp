#include "store/card_ids.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include "platform/expected.hpp"
#include "store/schema.hpp"
#include "store/sql.hpp"

#include "engine/study_item.hpp"
#include "platform/path_text.hpp"

namespace velmor {
namespace {

// Not every database has this table, so its existence is checked before it is updated.
constexpr std::string_view kLegacyExclusionTable = "legacy_card_reversal_exclusions";

// Every table that can hold a datum key, in the order they are visited.
constexpr std::string_view kKeyTables[] = {"review_events", "card_schedules", "card_states",
                                           "card_reversals", kLegacyExclusionTable};

// Kept apart from the other updates because its row count is what the rename reports.
constexpr std::string_view kRenameEventsSql =
    "UPDATE review_events SET datum_key = ?1 WHERE datum_key = ?2";
constexpr std::string_view kRenameInOtherTablesSql[] = {
    "UPDATE card_schedules SET datum_key = ?1 WHERE datum_key = ?2",
    "UPDATE card_states SET datum_key = ?1 WHERE datum_key = ?2",
    "UPDATE card_reversals SET datum_key = ?1 WHERE datum_key = ?2",
};
constexpr std::string_view kRenameLegacySql =
    "UPDATE legacy_card_reversal_exclusions SET datum_key = ?1 WHERE datum_key = ?2";

[[nodiscard]] std::expected<void, StoreError> collect_stored_ids(ReviewStore& store,
                                                                 std::string_view sql,
                                                                 std::vector<std::uint64_t>& ids) {
  return for_each_row(store, sql, {},
                      [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                        // A view is enough, as the id is parsed from it before the next step makes
                        // it invalid.
                        const auto key = lift(row.read_text_view(0));
                        if (!key)
                          return std::unexpected(key.error());
                        // Keys that hold no card id are skipped without an error; cards still
                        // stored under a content key are the usual case.
                        if (const auto id = stored_id_of_key(*key))
                          ids.push_back(*id);
                        return {};
                      });
}

// Moves the rows of one key in every table; returns the review events moved.
[[nodiscard]] std::expected<std::uint64_t, StoreError> rename_in_tables(ReviewStore& store,
                                                                        std::string_view old_key,
                                                                        std::string_view new_key,
                                                                        bool has_legacy_table) {
  // The order follows the SQL: ?1 is the new key and ?2 the old one.
  const SqlParams params = {sqlite::text(new_key), sqlite::text(old_key)};
  const auto events = execute_counting(store, kRenameEventsSql, params);
  if (!events)
    return events;
  for (const std::string_view sql : kRenameInOtherTablesSql) {
    // A failure returns at once with the earlier tables already updated, which is why this must
    // run inside a transaction.
    VELMOR_TRY(execute(store, sql, params));
  }
  if (has_legacy_table) {
    if (auto moved = execute(store, kRenameLegacySql, params); !moved) {
      return std::unexpected(moved.error());
    }
  }
  return events;
}

// Moves a card's key and its reverse side's key; runs inside the caller's transaction.
[[nodiscard]] std::expected<std::uint64_t, StoreError> rename_card_sides(ReviewStore& store,
                                                                         std::string_view old_key,
                                                                         std::string_view new_key) {
  // Asked once and used for both sides.
  const auto has_legacy_table = table_exists(store, kLegacyExclusionTable);
  if (!has_legacy_table)
    return std::unexpected(has_legacy_table.error());
  const auto events = rename_in_tables(store, old_key, new_key, *has_legacy_table);
  if (!events)
    return events;
  // The reverse side's history follows the card, or the next scrub would delete it.
  const auto reverse_events = rename_in_tables(store, format_reverse_key(old_key),
                                               format_reverse_key(new_key), *has_legacy_table);
  if (!reverse_events)
    return reverse_events;
  // Only the events of the card's own key are counted; those of the reverse side are moved but
  // left out of the number.
  return events;
}

// The key tables that the database has.
[[nodiscard]] std::expected<std::vector<std::string_view>, StoreError> existing_key_tables(
    ReviewStore& store) {
  std::vector<std::string_view> tables;
  for (const std::string_view table : kKeyTables) {
    VELMOR_ASSIGN_OR_RETURN(const bool exists, table_exists(store, table));
    if (exists) {
      tables.push_back(table);
    }
  }
  return tables;
}

[[nodiscard]] std::expected<bool, StoreError> has_row(ReviewStore& store, const std::string& sql,
                                                      SqlParams params) {
  bool found = false;
  VELMOR_TRY(for_each_row(store, sql, params,
                          [&](const sqlite::Statement&) -> std::expected<void, StoreError> {
                            found = true;
                            return {};
                          }));
  return found;
}

// Keys whose number begins with a zero and goes on, after an optional plus sign ("card:0" alone
// names id 0, which is never given out): each range is one search of the key index.
constexpr std::string_view kPaddedKeysWhere[] = {
    " WHERE datum_key > 'card:0' AND datum_key < 'card:1' LIMIT 1",
    " WHERE datum_key > 'card:+0' AND datum_key < 'card:+1' LIMIT 1",
};
// A key that is not text fails the whole read, so the lookup must not pass over one. The index
// orders null and numbers before every text and blobs after it, so the first and the last key
// tell.
constexpr std::string_view kKeyTypesAtEnds[] = {
    " ORDER BY datum_key LIMIT 1",
    " ORDER BY datum_key DESC LIMIT 1",
};

// Whether a key of the table names an id by a text that no lookup finds, or is no text at all.
[[nodiscard]] std::expected<bool, StoreError> lookup_may_miss(ReviewStore& store,
                                                              std::string_view table) {
  const std::string select = "SELECT 1 FROM " + std::string(table);
  for (const std::string_view where : kPaddedKeysWhere) {
    VELMOR_ASSIGN_OR_RETURN(const bool padded, has_row(store, select + std::string(where), {}));
    if (padded) {
      return true;
    }
  }
  const std::string types = "SELECT typeof(datum_key) FROM " + std::string(table);
  for (const std::string_view order : kKeyTypesAtEnds) {
    bool text = true;
    VELMOR_TRY(for_each_row(store, types + std::string(order), {},
                            [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                              VELMOR_ASSIGN_OR_RETURN(const std::string_view type,
                                                      lift(row.read_text_view(0)));
                              text = type == "text";
                              return {};
                            }));
    if (!text) {
      return true;
    }
  }
  return false;
}

// Every other key that names one id: its number written plainly, with a plus sign or without,
// on either side of the card.
constexpr std::string_view kKeysOfIdWhere = " WHERE datum_key IN (?1, ?2, ?3, ?4) LIMIT 1";

[[nodiscard]] std::expected<bool, StoreError> id_is_stored(ReviewStore& store,
                                                           std::span<const std::string_view> tables,
                                                           std::uint64_t id) {
  const std::string plain = format_card_key(id);
  const std::string plus = "card:+" + std::to_string(id);
  const std::string plain_reverse = format_reverse_key(plain);
  const std::string plus_reverse = format_reverse_key(plus);
  for (const std::string_view table : tables) {
    VELMOR_ASSIGN_OR_RETURN(
        const bool found,
        has_row(store, "SELECT 1 FROM " + std::string(table) + std::string(kKeysOfIdWhere),
                {sqlite::text(plain), sqlite::text(plain_reverse), sqlite::text(plus),
                 sqlite::text(plus_reverse)}));
    if (found) {
      return true;
    }
  }
  return false;
}

// A key change that waits until each card has its id, so that all of them can go into one
// transaction.
struct Renaming {
  DatumKey old_key;
  DatumKey new_key;
};

// The stored content keys (their forward sides) with the review events of both their sides.
using ContentKeyEvents = std::unordered_map<DatumKey, std::uint64_t>;

// Content keys sort from "fnv1a64:" up to "fnv1a64;", the next character after ":", so the index
// of each table on its key finds them without reading any other key; a deck whose history is all
// under ids costs a probe per table.
constexpr std::string_view kContentKeysEnd = "fnv1a64;";

std::string content_keys_sql(std::string_view table) {
  const std::string range = " WHERE datum_key >= ?1 AND datum_key < ?2";
  if (table == "review_events")
    return "SELECT datum_key, count(*) FROM review_events" + range + " GROUP BY datum_key";
  return "SELECT datum_key, 0 FROM " + std::string(table) + range;
}

[[nodiscard]] std::expected<ContentKeyEvents, StoreError> stored_content_keys(ReviewStore& store) {
  ContentKeyEvents keys;
  for (const std::string_view table : kKeyTables) {
    VELMOR_ASSIGN_OR_RETURN(const bool exists, table_exists(store, table));
    if (!exists)
      continue;
    VELMOR_TRY(for_each_row(
        store, content_keys_sql(table),
        {sqlite::text(kContentKeyPrefix), sqlite::text(kContentKeysEnd)},
        [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
          VELMOR_ASSIGN_OR_RETURN(const std::string_view key, lift(row.read_text_view(0)));
          VELMOR_ASSIGN_OR_RETURN(const std::int64_t events, lift(row.read_int64(1)));
          const std::optional<DatumKey> forward = strip_reverse_suffix(key);
          keys[forward ? *forward : DatumKey(key)] += static_cast<std::uint64_t>(events);
          return {};
        }));
  }
  return keys;
}

// Moving keys that carry this share of all review events or more rebuilds the events' key index
// after the move instead of keeping it up row by row: the rows then change in their stored order,
// and the index is sorted once, not updated at a random place per event.
constexpr std::uint64_t kIndexRebuildShare = 10;

[[nodiscard]] std::expected<bool, StoreError> index_rebuild_pays(ReviewStore& store,
                                                                 std::uint64_t events_moved) {
  VELMOR_ASSIGN_OR_RETURN(
      const std::optional<std::int64_t> total,
      first_row(store, "SELECT count(*) FROM review_events", {},
                [](const sqlite::Statement& row) { return lift(row.read_int64(0)); }));
  return events_moved * kIndexRebuildShare >= static_cast<std::uint64_t>(total.value_or(0));
}

constexpr std::string_view kCreateKeyMovesSql =
    "DROP TABLE IF EXISTS temp.velmor_key_moves; "
    "CREATE TEMP TABLE velmor_key_moves (old_key TEXT PRIMARY KEY, new_key TEXT NOT NULL) "
    "WITHOUT ROWID";
constexpr std::string_view kInsertKeyMoveSql =
    "INSERT INTO temp.velmor_key_moves VALUES (?1, ?2), (?3, ?4)";
constexpr std::string_view kDropKeyMovesSql = "DROP TABLE temp.velmor_key_moves";

// Fills the temporary table of moves: each card's key and its reverse side's key.
[[nodiscard]] std::expected<void, StoreError> fill_key_moves(ReviewStore& store,
                                                             std::span<const Renaming> moves) {
  VELMOR_ASSIGN_OR_RETURN(sqlite::Statement insert, prepare_bound(store, kInsertKeyMoveSql));
  for (const Renaming& move : moves) {
    const DatumKey sides[] = {move.old_key, move.new_key, format_reverse_key(move.old_key),
                              format_reverse_key(move.new_key)};
    for (int side = 0; side < 4; ++side)
      VELMOR_TRY(lift(insert.bind(side + 1, sqlite::text(sides[side]))));
    VELMOR_TRY(lift(insert.run()));
    insert.reset();
  }
  return {};
}

std::string move_keys_sql(std::string_view table) {
  const std::string name(table);
  return "UPDATE " + name + " SET datum_key = m.new_key FROM temp.velmor_key_moves AS m WHERE " +
         name + ".datum_key = m.old_key";
}

// Moves the rows of every old key, and of its reverse side, to the new key in every table with
// one statement per table; runs inside the caller's transaction. No new key may hold a row.
[[nodiscard]] std::expected<void, StoreError> move_card_keys(ReviewStore& store,
                                                             std::span<const Renaming> moves,
                                                             std::uint64_t events_moved) {
  VELMOR_TRY(execute_batch(store, kCreateKeyMovesSql));
  VELMOR_TRY(fill_key_moves(store, moves));
  VELMOR_ASSIGN_OR_RETURN(const bool rebuild_index, index_rebuild_pays(store, events_moved));
  if (rebuild_index)
    VELMOR_TRY(execute_batch(store, review_schema::drop_review_events_index()));
  for (const std::string_view table : kKeyTables) {
    VELMOR_ASSIGN_OR_RETURN(const bool exists, table_exists(store, table));
    if (exists)
      VELMOR_TRY(execute(store, move_keys_sql(table)));
  }
  if (rebuild_index)
    VELMOR_TRY(execute_batch(store, review_schema::create_review_events_index()));
  return execute_batch(store, kDropKeyMovesSql);
}

struct KeyMovePlan {
  bool assigned = false;  // a card was given an id
  std::vector<Renaming> moves;
  std::uint64_t events_moved = 0;
};

// Gives the cards without an id theirs, in deck order, and lists the moves: each card takes the
// rows of its content key (`content_keys`, by card) when that key has any and its id key has
// none, which holds for every id given now, as new ids avoid the stored ones. The first card in
// deck order takes a content key's rows, as equal cards share one key.
KeyMovePlan give_ids_and_plan_moves(std::vector<DeckCard>& cards,
                                    std::vector<DatumKey>& content_keys,
                                    std::span<const std::uint64_t> stored_ids,
                                    const ContentKeyEvents& stored_content) {
  CardIdAllocator ids(stored_ids);
  for (const DeckCard& card : cards) {
    if (card.id)
      ids.mark_used(*card.id);
  }
  KeyMovePlan plan;
  DatumKeySet claimed;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    DeckCard& card = cards[i];
    const bool id_key_is_free = !card.id || !std::ranges::binary_search(stored_ids, *card.id);
    if (!card.id) {
      card.id = ids.take();
      plan.assigned = true;
    }
    const auto stored = stored_content.find(content_keys[i]);
    if (id_key_is_free && stored != stored_content.end() && claimed.insert(stored->first).second) {
      plan.moves.push_back({std::move(content_keys[i]), datum_key_of(card)});
      plan.events_moved += stored->second;
    }
  }
  return plan;
}

}  // namespace

CardIdAllocator::CardIdAllocator(std::span<const std::uint64_t> used_ids)
    : used_(used_ids.begin(), used_ids.end()) {}

void CardIdAllocator::mark_used(std::uint64_t id) {
  used_.insert(id);
}

std::uint64_t CardIdAllocator::take() {
  // With next_candidate_ at 1 and 1, 2 and 4 in use, this gives 3 and then 5. The candidate only
  // moves up, and the id just given is skipped next time because it was added to the used ones.
  while (used_.contains(next_candidate_))
    ++next_candidate_;
  used_.insert(next_candidate_);
  return next_candidate_;
}

std::uint64_t smallest_free_card_id(std::span<const std::uint64_t> stored_ids,
                                    std::span<const std::uint64_t> deck_ids) {
  std::vector<bool> used(stored_ids.size() + deck_ids.size() + 2, false);
  for (const std::span<const std::uint64_t> ids : {stored_ids, deck_ids}) {
    for (const std::uint64_t id : ids) {
      if (id < used.size()) {
        used[id] = true;
      }
    }
  }
  std::uint64_t id = 1;
  while (used[id]) {
    ++id;
  }
  return id;
}

std::expected<std::optional<std::uint64_t>, StoreError> probe_free_card_id(
    ReviewStore& store, std::span<const std::uint64_t> deck_ids, std::size_t most_probes) {
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::string_view> tables, existing_key_tables(store));
  for (const std::string_view table : tables) {
    VELMOR_ASSIGN_OR_RETURN(const bool may_miss, lookup_may_miss(store, table));
    if (may_miss) {
      return std::nullopt;
    }
  }
  // The probes pass over at most every deck id, so no larger id is ever asked about.
  std::vector<bool> in_deck(deck_ids.size() + most_probes + 2, false);
  for (const std::uint64_t id : deck_ids) {
    if (id < in_deck.size()) {
      in_deck[id] = true;
    }
  }
  std::size_t probes = 0;
  for (std::uint64_t id = 1; probes < most_probes; ++id) {
    if (in_deck[id]) {
      continue;
    }
    ++probes;
    VELMOR_ASSIGN_OR_RETURN(const bool stored, id_is_stored(store, tables, id));
    if (!stored) {
      return id;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> stored_id_of_key(std::string_view datum_key) {
  // The stripped key is kept in a local variable because the view passed to the parser points into
  // it. Both sides of a card thus give the same id.
  const std::optional<DatumKey> forward_key = strip_reverse_suffix(datum_key);
  return parse_card_key(forward_key ? std::string_view(*forward_key) : datum_key);
}

std::expected<std::vector<std::uint64_t>, StoreError> stored_card_ids(ReviewStore& store) {
  std::vector<std::uint64_t> ids;
  for (const std::string_view table : kKeyTables) {
    const auto exists = table_exists(store, table);
    if (!exists)
      return std::unexpected(exists.error());
    if (!*exists)
      continue;
    // Each key once: the events repeat a key per answer, and its id is the same every time.
    const std::string sql = "SELECT DISTINCT datum_key FROM " + std::string(table);
    VELMOR_TRY(collect_stored_ids(store, sql, ids));
  }
  // An id can come from several tables and from both sides of a card, so 7, 3, 7 becomes 3, 7;
  // unique needs the sort, as it only drops neighbours.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::expected<std::uint64_t, StoreError> rename_datum_key(ReviewStore& store,
                                                          std::string_view old_key,
                                                          std::string_view new_key) {
  // Equal keys need no change, so no transaction is opened.
  if (old_key == new_key)
    return 0;
  return with_transaction(store, TransactionBegin::Immediate,
                          [&] { return rename_card_sides(store, old_key, new_key); });
}

std::expected<AssignedCardIds, StoreError> assign_missing_card_ids(std::vector<DeckCard> cards,
                                                                   ReviewStore& store) {
  VELMOR_ASSIGN_OR_RETURN(const ContentKeyEvents stored_content, stored_content_keys(store));
  const bool lacks_an_id =
      std::ranges::any_of(cards, [](const DeckCard& card) { return !card.id; });
  if (!lacks_an_id && stored_content.empty())
    return AssignedCardIds{std::move(cards), false};
  std::vector<DatumKey> content_keys;
  content_keys.reserve(cards.size());
  bool needs_stored_ids = lacks_an_id;
  for (const DeckCard& card : cards) {
    content_keys.push_back(fnv1a64_key_of(card));
    needs_stored_ids = needs_stored_ids || stored_content.contains(content_keys.back());
  }
  // Nothing to give an id and nothing to move: the stored ids, read from every key of every
  // table, are the longest read of an open and are not needed.
  if (!needs_stored_ids)
    return AssignedCardIds{std::move(cards), false};
  VELMOR_ASSIGN_OR_RETURN(const std::vector<std::uint64_t> stored_ids, stored_card_ids(store));
  const KeyMovePlan plan = give_ids_and_plan_moves(cards, content_keys, stored_ids, stored_content);
  if (!plan.moves.empty()) {
    // One transaction for every card: a move left half done would leave a card's history split
    // between two keys.
    VELMOR_TRY(with_transaction(store, TransactionBegin::Immediate, [&] {
      return move_card_keys(store, plan.moves, plan.events_moved);
    }));
  }
  return AssignedCardIds{std::move(cards), plan.assigned};
}

// A deck at decks/verbs.txt gets decks/verbs.reviews.sqlite3 beside it; a path without a parent
// uses the current directory.
std::filesystem::path review_database_path_for_deck(const std::filesystem::path& deck_path) {
  const Path directory = path_parent(deck_path).value_or(Path("."));
  std::string stem = path_file_stem(deck_path).value_or("");
  // Connection::open refuses a path that is not UTF-8, so a stem that is not, or is empty, is
  // replaced by a fixed name.
  if (stem.empty() || !is_valid_utf8(stem))
    stem = "deck";
  return join_path(directory, stem + ".reviews.sqlite3");
}

}  // namespace velmor
