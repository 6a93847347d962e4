// The lines of a program's standard error that tell of a borrow conflict. The interface and the
// end-to-end harnesses fail every test whose standard error holds one: a conflict means that
// some command did nothing.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::testing {

inline std::vector<std::string> borrow_conflict_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream text(output);
  for (std::string line; std::getline(text, line);) {
    // "already mutably borrowed" holds no "already borrowed": both are looked for.
    if (line.find("already borrowed") != std::string::npos ||
        line.find("already mutably borrowed") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace velmor::testing
