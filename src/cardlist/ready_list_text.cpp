#include "cardlist/ready_list_text.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace velmor {
namespace {

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// For ASCII the full mapping is A-Z to a-z and nothing else (sigma is not ASCII), so most card
// texts skip the library call; the list refilters on every keystroke.
void ascii_lower_case_into(std::string_view text, std::string& out) {
  out.resize(text.size());
  std::ranges::transform(text, out.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
}

void unicode_lower_case_into(std::string_view text, std::string& out) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("card text too long for lower-casing");
  }
  out.clear();
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  // The root locale ("") gives the untailored mapping: no Turkish or Lithuanian special cases.
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                            sink, nullptr, status);
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("lower-casing failed: ") + u_errorName(status));
  }
}

}  // namespace

void lower_case_text_into(std::string_view text, std::string& out) {
  if (is_ascii(text)) {
    ascii_lower_case_into(text, out);
  } else {
    unicode_lower_case_into(text, out);
  }
}

std::string lower_case_text(std::string_view text) {
  std::string out;
  lower_case_text_into(text, out);
  return out;
}

}  // namespace velmor
