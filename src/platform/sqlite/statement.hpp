// A prepared SQLite statement: numbered parameters, stepping through rows, and strict typed
// column readers that refuse a stored value of another type or outside the target's range.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/sqlite/sqlite_error.hpp"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace velmor::sqlite {

struct Null {};

// One parameter value. Text is copied by SQLite when bound, so the view need only live until
// the bind call returns.
using Value = std::variant<Null, std::int64_t, double, std::string_view>;

inline Value null() {
  return Null{};
}
inline Value integer(std::int64_t value) {
  return value;
}
inline Value real(double value) {
  return value;
}
inline Value text(std::string_view value) {
  return value;
}
// NULL for an absent value, else the integer.
inline Value optional_integer(std::optional<std::int64_t> value) {
  return value ? Value(*value) : Value(Null{});
}

// Prepared statements kept by a connection for reuse, by their SQL text: preparing is most of
// the cost of a short query, and the program runs the same few statements over and over.
class StatementCache {
 public:
  StatementCache() = default;
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache();

  // A kept statement of this text, ready to bind and run; nullptr when none is free.
  sqlite3_stmt* take(const std::string& sql);
  // Resets the statement, clears its bindings and keeps it (or finalizes it once the cache is
  // full).
  void give_back(std::string sql, sqlite3_stmt* statement);

 private:
  static constexpr std::size_t kCapacity = 128;

  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> free_;
  std::size_t kept_ = 0;
};

class Statement {
 public:
  // A statement that is finalized when dropped.
  Statement(sqlite3* connection, sqlite3_stmt* statement);
  // A statement that goes back to the cache, reset and unbound, when dropped.
  Statement(sqlite3* connection, sqlite3_stmt* statement, std::shared_ptr<StatementCache> cache,
            std::string sql);

  // Binds parameter ?index (1-based).
  [[nodiscard]] std::expected<void, Error> bind(int index, const Value& value);
  // Binds ?1, ?2, ... in order.
  [[nodiscard]] std::expected<void, Error> bind_all(std::span<const Value> values);

  // Advances to the next row: true when a row is there, false once the statement is done.
  [[nodiscard]] std::expected<bool, Error> step();
  // Steps until the statement is done, passing over any rows.
  [[nodiscard]] std::expected<void, Error> run();
  // Makes the statement ready to run again; bindings stay.
  void reset();

  // Readers of column `column` (0-based) of the current row. An integer reader accepts only an
  // INTEGER value inside the target's range, text only TEXT, a real REAL or INTEGER; the
  // optional forms also accept NULL. Anything else is an error of the layer.
  [[nodiscard]] std::expected<std::int64_t, Error> read_int64(int column) const;
  [[nodiscard]] std::expected<std::uint8_t, Error> read_uint8(int column) const;
  [[nodiscard]] std::expected<std::uint32_t, Error> read_uint32(int column) const;
  [[nodiscard]] std::expected<double, Error> read_real(int column) const;
  [[nodiscard]] std::expected<std::string, Error> read_text(int column) const;
  // The same check as read_text, without a copy: the view stays valid until the next step,
  // reset or drop of the statement. For loops over many rows that keep few of the texts.
  [[nodiscard]] std::expected<std::string_view, Error> read_text_view(int column) const;
  [[nodiscard]] std::expected<std::optional<std::int64_t>, Error> read_optional_int64(
      int column) const;
  [[nodiscard]] std::expected<std::optional<std::uint8_t>, Error> read_optional_uint8(
      int column) const;
  [[nodiscard]] std::expected<std::optional<std::uint32_t>, Error> read_optional_uint32(
      int column) const;
  [[nodiscard]] std::expected<std::optional<double>, Error> read_optional_real(int column) const;
  [[nodiscard]] std::expected<std::optional<std::string>, Error> read_optional_text(
      int column) const;

 private:
  struct Release {
    std::shared_ptr<StatementCache> cache;  // none: finalize
    std::string sql;
    void operator()(sqlite3_stmt* statement);
  };

  // The bounds of an integer reader and the name its errors give the type.
  struct IntegerRange {
    std::int64_t lowest;
    std::int64_t highest;
    std::string_view type_name;
  };
  static const IntegerRange kInt64;
  static const IntegerRange kUint8;
  static const IntegerRange kUint32;

  // The column's value in the current row, read once and judged by its storage class. SQLite
  // calls it unprotected, which only means no mutex is held: the connection has none (it is
  // opened without its mutex and used from one thread), so reading it is safe.
  [[nodiscard]] std::expected<sqlite3_value*, Error> column_value(int column) const;
  static bool is_null(sqlite3_value* value);
  [[nodiscard]] std::expected<std::int64_t, Error> integer_in(int column, sqlite3_value* value,
                                                              IntegerRange range) const;
  [[nodiscard]] std::expected<double, Error> real_in(int column, sqlite3_value* value) const;
  [[nodiscard]] std::expected<std::string_view, Error> text_in(int column,
                                                               sqlite3_value* value) const;
  template <typename T>
  [[nodiscard]] std::expected<T, Error> read_integer(int column, IntegerRange range) const;
  template <typename T>
  [[nodiscard]] std::expected<std::optional<T>, Error> read_optional_integer(
      int column, IntegerRange range) const;
  Error column_error(int column, std::string_view problem) const;
  Error type_error(int column, sqlite3_value* value, std::string_view expected) const;
  Error last_error() const;

  sqlite3* connection_;
  std::unique_ptr<sqlite3_stmt, Release> statement_;
};

}  // namespace velmor::sqlite
