/*
 * Checks the two macros that pass an error up from a std::expected, using small helpers that can
 * be made to fail. A helper returns at its first failing call, and the tests read the error text
 * or a step counter to see where it stopped.
 */
#include "platform/expected.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmor {
namespace {

std::expected<int, std::string> parse_digit(char c) {
  if (c < '0' || c > '9')
    return std::unexpected(std::string("not a digit: ") + c);
  return c - '0';
}

std::expected<int, std::string> sum_of_two(char a, char b) {
  VELMOR_ASSIGN_OR_RETURN(const int first, parse_digit(a));
  VELMOR_ASSIGN_OR_RETURN(const int second, parse_digit(b));
  return first + second;
}

std::expected<void, std::string> check_digits(char a, char b, int& steps) {
  // The digit is discarded, so a call that yields an int can be tried inside a function whose
  // success value is void; the error type is what they share.
  VELMOR_TRY(parse_digit(a));
  ++steps;
  VELMOR_TRY(parse_digit(b));
  ++steps;
  return {};
}

std::expected<std::unique_ptr<int>, std::string> boxed(bool ok) {
  if (!ok)
    return std::unexpected(std::string("no box"));
  return std::make_unique<int>(7);
}

std::expected<int, std::string> unbox(bool ok) {
  // A std::unique_ptr cannot be copied, so this compiles only if the macro moves the value out.
  VELMOR_ASSIGN_OR_RETURN(auto box, boxed(ok));
  return *box;
}

TEST(ExpectedMacros, AssignOrReturnStopsAtTheFirstError) {
  EXPECT_EQ(sum_of_two('3', '4'), 7);
  EXPECT_EQ(sum_of_two('x', '4').error(), "not a digit: x");
  EXPECT_EQ(sum_of_two('3', 'y').error(), "not a digit: y");
}

TEST(ExpectedMacros, TryRunsLaterStepsOnlyAfterSuccess) {
  int steps = 0;
  EXPECT_TRUE(check_digits('1', '2', steps).has_value());
  EXPECT_EQ(steps, 2);
  steps = 0;
  EXPECT_EQ(check_digits('a', '2', steps).error(), "not a digit: a");
  EXPECT_EQ(steps, 0);
}

TEST(ExpectedMacros, AssignOrReturnMovesOnlyMovableValues) {
  EXPECT_EQ(unbox(true), 7);
  EXPECT_EQ(unbox(false).error(), "no box");
}

}  // namespace
}  // namespace velmor
