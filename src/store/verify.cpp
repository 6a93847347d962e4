/*
 * Checks a review database against a deck without changing either, and returns the first problem
 * found. verify_review_database runs one SELECT per table and hands each row to a row check, then
 * probes the foreign keys, and last compares the deck's cards with the stored reversal keys. Every
 * step returns an expected, so a failed read and a broken rule leave by the same path and stop the
 * steps after it. A broken rule is built by inconsistency, while read errors pass on unchanged.
 */
#include "store/verify.hpp"
#include "store/sql.hpp"

#include <string>
#include <utility>

#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"
#include "store/records.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

// The fixed order makes the reported row repeatable: with several broken events, the one with the
// lowest id is named.
constexpr std::string_view kReviewEventsSql =
    "SELECT id, datum_key, reviewed_at_unix_seconds, prompt_guess, recall_feedback "
    "FROM review_events ORDER BY id";

constexpr std::string_view kCardSchedulesSql =
    "SELECT datum_key, memory_state, due_at_unix_seconds, stability_days, difficulty, "
    "elapsed_days, scheduled_days, interval_seconds, repetitions, lapses, "
    "last_reviewed_at_unix_seconds, last_recall_feedback FROM card_schedules ORDER BY datum_key";

// check_card_state reads these columns by position, 0 to 2, so the order here and the indexes
// there must change together.
constexpr std::string_view kCardStatesSql =
    "SELECT datum_key, state_type, ended_at_unix_seconds FROM card_states "
    "ORDER BY datum_key, state_type";

// The schema's only references are the two of review_pass_items. This probe walks the indexes on
// their columns, and is much cheaper than the full check on a long history; the full check then
// runs only to name the first broken row.
constexpr std::string_view kDanglingReferenceSql =
    "SELECT EXISTS (SELECT 1 FROM review_pass_items LEFT JOIN review_events "
    "ON review_events.id = review_pass_items.review_event_id WHERE review_events.id IS NULL) "
    "OR EXISTS (SELECT 1 FROM review_pass_items LEFT JOIN review_passes "
    "ON review_passes.id = review_pass_items.pass_id WHERE review_passes.id IS NULL)";

constexpr std::string_view kForeignKeyCheckSql = "PRAGMA foreign_key_check";

using Check = std::expected<void, StoreError>;

std::unexpected<StoreError> inconsistency(std::string text) {
  return std::unexpected(StoreError(store_error::ConsistencyCheckFailed{std::move(text)}));
}

// Decoding the row is itself part of the check: a value that review_event_from_row refuses ends
// the verification with that error.
Check check_review_event(const sqlite::Statement& row) {
  const auto event = review_event_from_row(row);
  if (!event)
    return std::unexpected(event.error());
  return check_nested_reverse_key("review_events", event->datum_key);
}

Check check_card_schedule(const sqlite::Statement& row) {
  const auto schedule = card_schedule_from_row(row);
  if (!schedule)
    return std::unexpected(schedule.error());
  if (auto nested = check_nested_reverse_key("card_schedules", schedule->datum_key); !nested) {
    return nested;
  }
  // The time and the rating of the last review belong together: both are set after a review and
  // both are absent before one. Comparing the two has_value results catches either half alone.
  if (schedule->last_reviewed_at_unix_seconds.has_value() !=
      schedule->last_recall_feedback.has_value()) {
    return inconsistency("card schedule " + schedule->datum_key +
                         " has incomplete last-review metadata");
  }
  return {};
}

bool is_known_state_type(std::string_view type) {
  return type == "deferred" || type == "flag" || type == "suspended";
}

Check check_card_state(const sqlite::Statement& row) {
  std::optional<StoreError> failure;
  std::string datum_key;
  std::string state_type;
  std::optional<std::int64_t> ended_at;
  // The || chain stops at the first column that cannot be read, so failure holds that column's
  // error when it is returned.
  if (!read_into(row.read_text(0), datum_key, failure) ||
      !read_into(row.read_text(1), state_type, failure) ||
      !read_into(row.read_optional_int64(2), ended_at, failure)) {
    return std::unexpected(std::move(*failure));
  }
  if (auto nested = check_nested_reverse_key("card_states", datum_key); !nested)
    return nested;
  if (!is_known_state_type(state_type)) {
    return inconsistency("card_states contains unknown state type " + state_type);
  }
  // A missing end time is valid, and so is 0; just values below 0 are refused.
  if (ended_at && *ended_at < 0) {
    return inconsistency("card_states contains negative end time for " + datum_key);
  }
  return {};
}

Check check_foreign_keys(ReviewStore& store) {
  const auto dangling =
      first_row(store, kDanglingReferenceSql, {},
                [](const sqlite::Statement& row) { return lift(row.read_int64(0)); });
  if (!dangling)
    return std::unexpected(dangling.error());
  if (dangling->value_or(0) == 0)
    return {};
  const auto violation =
      first_row(store, kForeignKeyCheckSql, {},
                [](const sqlite::Statement& row) -> std::expected<std::string, StoreError> {
                  std::optional<StoreError> failure;
                  std::string child_table;
                  std::int64_t row_id = 0;
                  std::string parent_table;
                  if (!read_into(row.read_text(0), child_table, failure) ||
                      !read_into(row.read_int64(1), row_id, failure) ||
                      !read_into(row.read_text(2), parent_table, failure)) {
                    return std::unexpected(std::move(*failure));
                  }
                  return child_table + " row " + std::to_string(row_id) + " refers to missing " +
                         parent_table;
                });
  if (!violation)
    return std::unexpected(violation.error());
  if (*violation)
    return inconsistency(std::move(**violation));
  return {};
}

Check check_deck_keys(std::span<const DeckCard> cards) {
  DatumKeySet seen;
  seen.reserve(cards.size());
  for (const DeckCard& card : cards) {
    DatumKey key = datum_key_of(card);
    // The lookup comes before the insert because the insert moves the key away, and the message
    // still needs it.
    if (seen.contains(key))
      return inconsistency("deck contains duplicate datum key " + key);
    seen.insert(std::move(key));
  }
  return {};
}

Check check_reversal_keys(const DatumKeySet& keys) {
  for (const std::string& key : keys) {
    // The nested rule must run first, since a nested key also ends with the suffix.
    // "card:7:reverse:reverse" is thus reported as nested, and "card:7:reverse" as a generated key
    // where the parent "card:7" belongs.
    if (auto nested = check_nested_reverse_key("card_reversals", key); !nested)
      return nested;
    if (key.ends_with(kReverseKeySuffix)) {
      return inconsistency("card_reversals contains generated reverse key " + key +
                           "; expected parent card key");
    }
  }
  return {};
}

// A reversed card's response must be its own: the reverse side is asked by that response.
Check check_reversed_responses(std::span<const DeckCard> cards, const DatumKeySet& reversed) {
  // The counts cover the whole deck, so a reversed card also fails when it shares its response
  // with a card that is not reversed. Two unreversed cards may share one.
  const ResponseCounts counts = count_normalized_responses(cards);
  for (const DeckCard& card : cards) {
    const DatumKey key = datum_key_of(card);
    if (!reversed.contains(key))
      continue;
    // The lookup normalizes the response because the counts are kept by normalized text; the raw
    // text could miss its own entry. A response without an entry is refused like a duplicate.
    const auto count = counts.find(normalize_card_text(card.response));
    if (count == counts.end() || count->second != 1) {
      return inconsistency("reversible card " + key + " has a duplicate response");
    }
  }
  return {};
}

}  // namespace

std::expected<void, StoreError> check_nested_reverse_key(std::string_view table,
                                                         std::string_view datum_key) {
  // One suffix is stripped and the rest is tested for another. "card:7" has nothing to strip and
  // passes, "card:7:reverse" leaves "card:7" and passes, "card:7:reverse:reverse" leaves
  // "card:7:reverse" and fails.
  const std::optional<DatumKey> forward_key = strip_reverse_suffix(datum_key);
  if (forward_key && forward_key->ends_with(kReverseKeySuffix)) {
    return inconsistency(std::string(table) + " contains nested reverse key " +
                         std::string(datum_key));
  }
  return {};
}

std::expected<void, StoreError> verify_review_database(ReviewStore& store,
                                                       std::span<const DeckCard> cards) {
  if (auto events = for_each_row(store, kReviewEventsSql, {}, check_review_event); !events) {
    return events;
  }
  if (auto schedules = for_each_row(store, kCardSchedulesSql, {}, check_card_schedule);
      !schedules) {
    return schedules;
  }
  if (auto states = for_each_row(store, kCardStatesSql, {}, check_card_state); !states) {
    return states;
  }
  if (auto foreign_keys = check_foreign_keys(store); !foreign_keys)
    return foreign_keys;
  if (auto deck_keys = check_deck_keys(cards); !deck_keys)
    return deck_keys;
  // Read once and used by both remaining checks. A reversal key that matches no card of the deck
  // is not an error here, because check_reversed_responses walks the cards and not the keys.
  const auto reversed = reversal_keys(store);
  if (!reversed)
    return std::unexpected(reversed.error());
  if (auto reversal = check_reversal_keys(*reversed); !reversal)
    return reversal;
  return check_reversed_responses(cards, *reversed);
}

}  // namespace velmor
