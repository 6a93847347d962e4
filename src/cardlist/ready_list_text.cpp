#include "cardlist/ready_list_text.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmor {
namespace {

constexpr UChar32 kCapitalIWithDot = 0x0130;
constexpr UChar32 kCapitalSigma = 0x03A3;

// The full untailored lower-case mapping equals the simple one-to-one mapping for every code
// point but two: U+0130 becomes "i" and a combining dot, and the capital sigma takes its final
// or medial form from its neighbours. So texts without those two are lowered code point by
// code point, which is several times faster than the general conversion and matters because
// the list lowers every prompt and response on each keystroke in the search box. Returns false,
// leaving out unfinished, when the text holds one of the two.
bool simple_lower_case_into(std::string_view text, std::string& out) {
  // Outside those two, lowering changes the UTF-8 length by at most half (two bytes to three).
  out.resize(text.size() + text.size() / 2 + U8_MAX_LENGTH);
  char* const dest = out.data();
  std::int32_t written = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::uint8_t byte = bytes[i];
    if (byte < 0x80) {
      dest[written++] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
      ++i;
      continue;
    }
    const std::int32_t start = i;
    UChar32 code_point = 0;
    U8_NEXT(bytes, i, length, code_point);
    if (code_point == kCapitalIWithDot || code_point == kCapitalSigma) {
      return false;
    }
    if (code_point < 0) {
      // An ill-formed sequence is copied as it stands, as the general conversion does.
      std::memcpy(dest + written, bytes + start, static_cast<std::size_t>(i - start));
      written += i - start;
      continue;
    }
    U8_APPEND_UNSAFE(dest, written, u_tolower(code_point));
  }
  out.resize(static_cast<std::size_t>(written));
  return true;
}

void full_lower_case_into(std::string_view text, std::string& out) {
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
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("card text too long for lower-casing");
  }
  if (!simple_lower_case_into(text, out)) {
    full_lower_case_into(text, out);
  }
}

std::string lower_case_text(std::string_view text) {
  std::string out;
  lower_case_text_into(text, out);
  return out;
}

}  // namespace velmor
