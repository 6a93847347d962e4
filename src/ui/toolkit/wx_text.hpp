// Conversions between the program's UTF-8 texts and the toolkit's strings.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace velmor {

inline wxString to_wx(std::string_view utf8) {
  return wxString::FromUTF8(utf8.data(), utf8.size());
}

inline std::string from_wx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace velmor
