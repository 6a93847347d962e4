// The names in a folder, sorted, so that a test can see exactly what a file operation left
// behind (temporary files included).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velmor::testing {

inline std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velmor::testing
