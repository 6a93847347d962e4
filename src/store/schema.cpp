/*
 * Assembles SQL text for creating and rebuilding the review tables from the definitions in
 * schema.hpp; it runs nothing itself. Creation and rebuild take their columns from the same
 * constants, so a rebuilt table cannot differ from a new one.
 */
#include "store/schema.hpp"

#include <initializer_list>

namespace velmor::review_schema {
namespace {

constexpr std::string_view kReviewEventsIndexName = "review_events_datum_time";

// Adds the separator after each statement, so the pieces are passed without one: "A" and "B" give
// "A;\nB;\n".
std::string join_batch(std::initializer_list<std::string_view> statements) {
  std::string batch;
  for (const std::string_view statement : statements) {
    batch += statement;
    batch += ";\n";
  }
  return batch;
}

std::string review_events_table() {
  return "CREATE TABLE IF NOT EXISTS review_events (" + std::string(kReviewEventsColumns) + ")";
}

std::string review_events_index(bool if_not_exists) {
  return std::string("CREATE INDEX ") + (if_not_exists ? "IF NOT EXISTS " : "") +
         std::string(kReviewEventsIndexName) + " " + std::string(kReviewEventsIndexOn);
}

}  // namespace

std::string card_states_table() {
  return "CREATE TABLE IF NOT EXISTS card_states (" + std::string(kCardStatesColumns) + ")";
}

// IF NOT EXISTS compares names only: a table with an older definition stays as it is, which is why
// the rebuild batches exist. Each index follows its table.
std::string base_schema_batch() {
  const std::string events = review_events_table();
  const std::string events_index = review_events_index(true);
  const std::string states = card_states_table();
  return join_batch({events, events_index, kCardSchedulesTable, states, kCardStatesIndex,
                     kCardReversalsTable, kCardReversalBatchesTable, kReviewPassesTable,
                     kReviewPassesIndex, kReviewPassItemsTable, kReviewPassItemsIndex});
}

// The ids are copied because review_pass_items refers to them. A row that breaks a CHECK fails the
// copy before the old table is dropped. With foreign keys enforced, DROP TABLE deletes the rows
// first and would cascade into review_pass_items; the batch does not change that setting.
std::string review_events_rebuild_batch() {
  const std::string create =
      "CREATE TABLE review_events_new (" + std::string(kReviewEventsColumns) + ")";
  const std::string index = review_events_index(false);
  return join_batch({create,
                     "INSERT INTO review_events_new (id, datum_key, reviewed_at_unix_seconds, "
                     "prompt_guess, recall_feedback) SELECT id, datum_key, "
                     "reviewed_at_unix_seconds, prompt_guess, recall_feedback FROM review_events",
                     "DROP TABLE review_events",
                     "ALTER TABLE review_events_new RENAME TO review_events", index});
}

// The index comes last: before the drop its name would still be taken, IF NOT EXISTS would skip
// it, and the drop would then remove the old one.
std::string card_states_rebuild_batch() {
  const std::string create =
      "CREATE TABLE card_states_new (" + std::string(kCardStatesColumns) + ")";
  return join_batch({create,
                     "INSERT INTO card_states_new (datum_key, state_type, ended_at_unix_seconds) "
                     "SELECT datum_key, state_type, ended_at_unix_seconds FROM card_states",
                     "DROP TABLE card_states", "ALTER TABLE card_states_new RENAME TO card_states",
                     kCardStatesIndex});
}

std::string drop_review_events_index() {
  return "DROP INDEX " + std::string(kReviewEventsIndexName);
}

// Without IF NOT EXISTS this fails while the index is still there, so it has to follow the drop.
std::string create_review_events_index() {
  return review_events_index(false);
}

}  // namespace velmor::review_schema
