// The broken-invariant error of the window code: a layout that cannot be loaded, a named object
// missing from it, an index out of its fixed range. It stops start-up, or ends the one handler
// in which it happens.
#pragma once

#include <stdexcept>
#include <string>

namespace velmor {

class UiFatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail_fatal(const std::string& text) {
  throw UiFatalError(text);
}

}  // namespace velmor
