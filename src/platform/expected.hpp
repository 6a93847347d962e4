// Passing an error on in one line, and dropping one only on purpose, for std::expected.
// g++ 12's std::expected has no and_then, so a function that runs steps reads as its steps with
// these.
#pragma once

#include <expected>
#include <utility>

// Evaluates `expr` (a std::expected); on failure returns its error from the enclosing function.
#define VELMOR_TRY(expr)                                             \
  do {                                                               \
    auto&& velmor_try_result_ = (expr);                              \
    if (!velmor_try_result_) {                                       \
      return std::unexpected(std::move(velmor_try_result_).error()); \
    }                                                                \
  } while (false)

#define VELMOR_EXPECTED_CONCAT_INNER(a, b) a##b
#define VELMOR_EXPECTED_CONCAT(a, b) VELMOR_EXPECTED_CONCAT_INNER(a, b)

// Declares `lhs` from the value of `expr` (a std::expected), or returns its error.
#define VELMOR_ASSIGN_OR_RETURN(lhs, expr) \
  VELMOR_ASSIGN_OR_RETURN_IMPL(VELMOR_EXPECTED_CONCAT(velmor_assign_result_, __LINE__), lhs, expr)

#define VELMOR_ASSIGN_OR_RETURN_IMPL(result, lhs, expr) \
  auto result = (expr);                                 \
  if (!result) {                                        \
    return std::unexpected(std::move(result).error());  \
  }                                                     \
  lhs = std::move(result).value()

namespace velmor {

// Names a result that a caller drops on purpose: a cleanup whose failure changes nothing that
// follows (a temporary file left behind is removed by the next write).
template <typename T, typename E>
void ignore_failure(std::expected<T, E>&& result) {
  static_cast<void>(result);
}

}  // namespace velmor
