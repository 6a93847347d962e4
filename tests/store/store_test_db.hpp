// Direct access to a review database file in tests: building fixtures with plain SQL and reading
// rows back as text, beside (not through) the store under test.
#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite/connection.hpp"

namespace velmor::testing {

inline sqlite::Connection raw_connection(const std::filesystem::path& path) {
  auto connection = sqlite::Connection::open(path.native(), sqlite::kReadWriteCreateNoMutex);
  EXPECT_TRUE(connection.has_value()) << connection.error().message;
  return std::move(*connection);
}

// Runs a batch on the file in a connection of its own.
inline void run_sql(const std::filesystem::path& path, std::string_view sql) {
  sqlite::Connection connection = raw_connection(path);
  const auto ran = connection.execute_batch(sql);
  ASSERT_TRUE(ran.has_value()) << ran.error().message << "\n" << sql;
}

// Every row of the query, its columns as SQLite's own text ("NULL" for NULL) joined by "|".
inline std::vector<std::string> query_rows(const std::filesystem::path& path,
                                           std::string_view sql) {
  sqlite::Connection connection = raw_connection(path);
  sqlite3_stmt* statement = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &statement,
                         nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(connection.handle()) << "\n" << sql;
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      if (column > 0)
        row += '|';
      const auto* text = sqlite3_column_text(statement, column);
      row += text == nullptr ? "NULL" : reinterpret_cast<const char*>(text);
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

// The names of the file's tables and indexes of one type, in name order.
inline std::vector<std::string> schema_names(const std::filesystem::path& path,
                                             std::string_view type) {
  return query_rows(path, "SELECT name FROM sqlite_master WHERE type = '" + std::string(type) +
                              "' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

}  // namespace velmor::testing
