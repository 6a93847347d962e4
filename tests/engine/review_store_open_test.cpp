/*
 * Opens a review store at a path with no file yet and checks that this creates the file with its
 * full schema. The schema is read back through the store's own row reader, and the stored version
 * must be a single row holding 10.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/review_store.hpp"
#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using testing::TempDir;

// Lists the tables or indexes of the database in name order, so the result does not depend on the
// order of creation. Names beginning with sqlite_ are left out because SQLite makes such objects
// itself, for instance the indexes behind unique constraints.
std::vector<std::string> schema_names(ReviewStore& store, std::string_view type) {
  std::vector<std::string> names;
  const auto read = for_each_row(
      store,
      "SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite_%' ORDER BY name",
      {sqlite::text(type)}, [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
        names.push_back(*row.read_text(0));
        return {};
      });
  EXPECT_TRUE(read.has_value());
  return names;
}

TEST(OpenReviewStore, CreatesAMissingFileAtVersionTen) {
  const TempDir dir;
  auto store = open_review_store(dir / "deck.reviews.sqlite3");
  // Has to stop the test on failure, since the store is dereferenced from here on; the message
  // shows the reason for the error.
  ASSERT_TRUE(store.has_value()) << display_text(store.error());
  EXPECT_TRUE(std::filesystem::exists(dir / "deck.reviews.sqlite3"));
  EXPECT_EQ(schema_names(*store, "table"),
            (std::vector<std::string>{"card_reversal_batches", "card_reversals", "card_schedules",
                                      "card_states", "review_events", "review_pass_items",
                                      "review_passes", "velmor_schema_version"}));
  EXPECT_EQ(schema_names(*store, "index"),
            (std::vector<std::string>{"card_states_active_type", "review_events_datum_time",
                                      "review_pass_items_event", "review_passes_started_at"}));
  std::vector<std::int64_t> versions;
  ASSERT_TRUE(for_each_row(*store, "SELECT version FROM velmor_schema_version", {},
                           [&](const sqlite::Statement& row) -> std::expected<void, StoreError> {
                             versions.push_back(*row.read_int64(0));
                             return {};
                           }));
  // Comparing the whole list also catches a second version row, which reading only the first row
  // would miss.
  EXPECT_EQ(versions, std::vector<std::int64_t>{10});
}

}  // namespace
}  // namespace velmor
