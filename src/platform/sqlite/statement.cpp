/*
 * Binds parameters, steps through rows and reads columns without SQLite's silent type conversions.
 * A read first checks that the column exists in the current row, then its storage class, then for
 * integers the range, and only then converts; each refusal becomes an Error that names the column.
 * The order of use is bind, step, read while step returns true, and reset before binding again.
 * When a Statement is dropped, its deleter either finalizes the handle or gives it back to the
 * shared cache for the next user of the same SQL.
 */
#include "platform/sqlite/statement.hpp"

#include <sqlite3.h>

#include <limits>

namespace velmor::sqlite {
namespace {

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      // SQLITE_NULL ends up here, so a reader that does not accept NULL reports "holds a NULL
      // value".
      return "NULL";
  }
}

// std::visit picks the overload for the alternative that a Value holds; each returns SQLite's
// result code, which bind turns into an Error.
struct Binder {
  sqlite3_stmt* statement;
  int index;

  int operator()(Null) const { return sqlite3_bind_null(statement, index); }
  int operator()(std::int64_t value) const { return sqlite3_bind_int64(statement, index, value); }
  int operator()(double value) const { return sqlite3_bind_double(statement, index, value); }
  // SQLite binds NULL for a null pointer, and an empty view may have one: empty text stays text.
  int operator()(std::string_view value) const {
    const char* bytes = value.data() != nullptr ? value.data() : "";
    return sqlite3_bind_text64(statement, index, bytes, value.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
  }
};

// Wraps the result of a strict reader: an error passes through and a value becomes a filled
// optional. It never gives an empty one, so the caller must deal with NULL first.
template <typename T>
[[nodiscard]] std::expected<std::optional<T>, Error> as_optional(std::expected<T, Error> value) {
  if (!value)
    return std::unexpected(std::move(value.error()));
  return std::optional<T>(std::move(*value));
}

}  // namespace

const Statement::IntegerRange Statement::kInt64{std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max(),
                                                "a signed 64-bit integer"};
// Bounds are kept as 64-bit integers so that the comparison happens before narrowing: a stored 256
// is refused here instead of turning into 0.
const Statement::IntegerRange Statement::kUint8{0, std::numeric_limits<std::uint8_t>::max(),
                                                "an unsigned 8-bit integer"};
const Statement::IntegerRange Statement::kUint32{0, std::numeric_limits<std::uint32_t>::max(),
                                                 "an unsigned 32-bit integer"};

// Only idle statements are in the map. One in use belongs to a Statement whose deleter shares
// ownership of the cache, so the cache cannot be destroyed before that statement has come back.
StatementCache::~StatementCache() {
  for (auto& [sql, statements] : free_) {
    for (sqlite3_stmt* statement : statements)
      sqlite3_finalize(statement);
  }
}

sqlite3_stmt* StatementCache::take(const std::string& sql) {
  const auto found = free_.find(sql);
  if (found == free_.end() || found->second.empty())
    return nullptr;
  // The handle leaves the free list, so two live Statements with the same SQL never share one
  // handle and its row position; the second gets another idle handle or is compiled anew.
  sqlite3_stmt* statement = found->second.back();
  found->second.pop_back();
  --kept_;
  return statement;
}

void StatementCache::give_back(std::string sql, sqlite3_stmt* statement) {
  // Reset returns the error of the last step once more; step has already reported it, so it is
  // ignored. Resetting also ends an unfinished read, which would otherwise keep its lock while the
  // statement sits idle.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // The limit counts idle statements over all SQL texts together. With 128 kept, the next one
  // returned is finalized and nothing already kept is pushed out.
  if (kept_ >= kCapacity) {
    sqlite3_finalize(statement);
    return;
  }
  free_[std::move(sql)].push_back(statement);
  ++kept_;
}

void Statement::Release::operator()(sqlite3_stmt* statement) {
  if (cache) {
    // Moving the text out is fine because a deleter runs once for its handle.
    cache->give_back(std::move(sql), statement);
  } else {
    sqlite3_finalize(statement);
  }
}

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement, Release{}) {}

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement,
                     std::shared_ptr<StatementCache> cache, std::string sql)
    : connection_(connection), statement_(statement, Release{std::move(cache), std::move(sql)}) {}

// SQLite refuses to bind on a statement that has been stepped and not reset since, and for an
// index the SQL does not have; both come back as errors.
std::expected<void, Error> Statement::bind(int index, const Value& value) {
  const int result = std::visit(Binder{statement_.get(), index}, value);
  // A failed bind does not always set the connection's message, so the code's own text is used.
  if (result != SQLITE_OK)
    return std::unexpected(Error{result, sqlite3_errstr(result)});
  return {};
}

std::expected<void, Error> Statement::bind_all(std::span<const Value> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // values[0] goes to ?1. The first failure ends the loop with the earlier values already bound,
    // and parameters beyond the span keep what they had, which is NULL if they were never bound.
    if (auto bound = bind(static_cast<int>(i) + 1, values[i]); !bound)
      return bound;
  }
  return {};
}

std::expected<bool, Error> Statement::step() {
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      // The error is read at once, since the next call on the connection may replace it.
      return std::unexpected(last_error());
  }
}

std::expected<void, Error> Statement::run() {
  while (true) {
    const auto row = step();
    if (!row)
      return std::unexpected(row.error());
    if (!*row)
      return {};
  }
}

void Statement::reset() {
  sqlite3_reset(statement_.get());
}

std::expected<sqlite3_value*, Error> Statement::column_value(int column) const {
  // The data count is 0 when there is no current row, so reading before the first step or after
  // the last row gives this error for any index.
  if (column < 0 || column >= sqlite3_data_count(statement_.get())) {
    return std::unexpected(
        Error{kRange, "column index " + std::to_string(column) + " is outside the current row"});
  }
  return sqlite3_column_value(statement_.get(), column);
}

bool Statement::is_null(sqlite3_value* value) {
  return sqlite3_value_type(value) == SQLITE_NULL;
}

// Builds texts such as "column 2 (grade) value 300 is out of range for an unsigned 8-bit integer";
// the name in brackets is left out when SQLite gives none.
Error Statement::column_error(int column, std::string_view problem) const {
  const char* name = sqlite3_column_name(statement_.get(), column);
  std::string message = "column " + std::to_string(column);
  if (name != nullptr) {
    message += std::string(" (") + name + ")";
  }
  message += ' ';
  message += problem;
  return Error{kMismatch, std::move(message)};
}

Error Statement::type_error(int column, sqlite3_value* value, std::string_view expected) const {
  return column_error(column, "holds a " +
                                  std::string(storage_class_name(sqlite3_value_type(value))) +
                                  " value where " + std::string(expected) + " was expected");
}

Error Statement::last_error() const {
  return Error{sqlite3_extended_errcode(connection_), sqlite3_errmsg(connection_)};
}

std::expected<std::int64_t, Error> Statement::integer_in(int column, sqlite3_value* value,
                                                         IntegerRange range) const {
  // The class is checked before the value is fetched, because SQLite would convert: the text
  // "12abc" would read as 12. A REAL such as 3.0 is refused too.
  if (sqlite3_value_type(value) != SQLITE_INTEGER) {
    return std::unexpected(type_error(column, value, range.type_name));
  }
  const std::int64_t integer = sqlite3_value_int64(value);
  if (integer < range.lowest || integer > range.highest) {
    return std::unexpected(column_error(column, "value " + std::to_string(integer) +
                                                    " is out of range for " +
                                                    std::string(range.type_name)));
  }
  return integer;
}

std::expected<double, Error> Statement::real_in(int column, sqlite3_value* value) const {
  const int type = sqlite3_value_type(value);
  // Whole numbers may be stored as INTEGER in a column without REAL affinity, so 5 is accepted and
  // reads as 5.0.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
    return std::unexpected(type_error(column, value, "a real"));
  }
  return sqlite3_value_double(value);
}

std::expected<std::string_view, Error> Statement::text_in(int column, sqlite3_value* value) const {
  if (sqlite3_value_type(value) != SQLITE_TEXT) {
    return std::unexpected(type_error(column, value, "text"));
  }
  // The text is fetched before its length, so that the byte count belongs to the UTF-8 form.
  // Taking the length from SQLite also keeps any NUL character inside the text.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

template <typename T>
std::expected<T, Error> Statement::read_integer(int column, IntegerRange range) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  const auto integer = integer_in(column, *value, range);
  if (!integer)
    return std::unexpected(integer.error());
  // The cast loses nothing as long as the range passed in fits T; each caller must pair the two
  // correctly.
  return static_cast<T>(*integer);
}

template <typename T>
std::expected<std::optional<T>, Error> Statement::read_optional_integer(int column,
                                                                        IntegerRange range) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  // NULL is sorted out before the type check, which would report it as a wrong type.
  if (is_null(*value))
    return std::nullopt;
  const auto integer = integer_in(column, *value, range);
  if (!integer)
    return std::unexpected(integer.error());
  return static_cast<T>(*integer);
}

std::expected<std::int64_t, Error> Statement::read_int64(int column) const {
  return read_integer<std::int64_t>(column, kInt64);
}

std::expected<std::uint8_t, Error> Statement::read_uint8(int column) const {
  return read_integer<std::uint8_t>(column, kUint8);
}

std::expected<std::uint32_t, Error> Statement::read_uint32(int column) const {
  return read_integer<std::uint32_t>(column, kUint32);
}

std::expected<double, Error> Statement::read_real(int column) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  return real_in(column, *value);
}

std::expected<std::string, Error> Statement::read_text(int column) const {
  const auto view = read_text_view(column);
  if (!view)
    return std::unexpected(view.error());
  // The copy lets the result outlive the next step, unlike the view it is made from.
  return std::string(*view);
}

std::expected<std::string_view, Error> Statement::read_text_view(int column) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  return text_in(column, *value);
}

std::expected<std::optional<std::int64_t>, Error> Statement::read_optional_int64(int column) const {
  return read_optional_integer<std::int64_t>(column, kInt64);
}

std::expected<std::optional<std::uint8_t>, Error> Statement::read_optional_uint8(int column) const {
  return read_optional_integer<std::uint8_t>(column, kUint8);
}

std::expected<std::optional<std::uint32_t>, Error> Statement::read_optional_uint32(
    int column) const {
  return read_optional_integer<std::uint32_t>(column, kUint32);
}

std::expected<std::optional<double>, Error> Statement::read_optional_real(int column) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  if (is_null(*value))
    return std::nullopt;
  return as_optional(real_in(column, *value));
}

std::expected<std::optional<std::string>, Error> Statement::read_optional_text(int column) const {
  const auto value = column_value(column);
  if (!value)
    return std::unexpected(value.error());
  if (is_null(*value))
    return std::nullopt;
  const auto view = text_in(column, *value);
  if (!view)
    return std::unexpected(view.error());
  // The view is copied here; as_optional would only wrap it, leaving the caller with text that
  // SQLite may free.
  return std::optional<std::string>(std::string(*view));
}

}  // namespace velmor::sqlite
