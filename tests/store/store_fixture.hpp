// A review database in a temporary folder, opened as the program opens it, and a second
// connection through which a test plants rows and reads back what the store wrote.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite/connection.hpp"
#include "store/store.hpp"
#include "support/temp_dir.hpp"

namespace velmor::testing {

inline ReviewStore open_store_or_throw(const std::filesystem::path& path) {
  auto store = open_review_store(path);
  if (!store)
    throw std::runtime_error(display_text(store.error()));
  return std::move(*store);
}

inline sqlite::Connection open_second_connection(const std::filesystem::path& path) {
  auto connection = sqlite::Connection::open(path.native(), sqlite::kReadWriteCreateNoMutex);
  if (!connection)
    throw std::runtime_error(connection.error().message);
  return std::move(*connection);
}

class ReviewStoreTest : public ::testing::Test {
 protected:
  // Runs statements on a second connection. CHECK constraints are off there, so that a test can
  // plant rows that the schema would refuse (the open already refuses them in its integrity
  // check); foreign keys are off as on any fresh connection.
  void plant(std::string_view sql) {
    sqlite::Connection connection = open_second_connection(path_);
    ASSERT_TRUE(connection.execute_batch("PRAGMA ignore_check_constraints = ON;"));
    const auto done = connection.execute_batch(sql);
    ASSERT_TRUE(done.has_value()) << done.error().message << "\nin: " << sql;
  }

  // Column 0 of every row in SQLite's own text form ("NULL" for NULL), read on a second
  // connection.
  std::vector<std::string> texts(std::string_view sql) { return texts_in(path_, sql); }

  // The same on another database file.
  static std::vector<std::string> texts_in(const std::filesystem::path& path,
                                           std::string_view sql) {
    sqlite::Connection connection = open_second_connection(path);
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.handle(), sql.data(),
                                            static_cast<int>(sql.size()), &raw, nullptr);
    EXPECT_EQ(prepared, SQLITE_OK) << sqlite3_errmsg(connection.handle()) << "\nin: " << sql;
    std::vector<std::string> rows;
    while (prepared == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      rows.emplace_back(value != nullptr ? value : "NULL");
    }
    sqlite3_finalize(raw);
    return rows;
  }

  // The one value of a one-row, one-column query.
  std::string text(std::string_view sql) {
    const std::vector<std::string> rows = texts(sql);
    EXPECT_EQ(rows.size(), 1u) << sql;
    return rows.empty() ? std::string() : rows.front();
  }

  TempDir dir_;
  std::filesystem::path path_ = dir_ / "deck.reviews.sqlite3";
  ReviewStore store_ = open_store_or_throw(path_);
};

}  // namespace velmor::testing
