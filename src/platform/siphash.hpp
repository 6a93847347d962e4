// SipHash-1-3, the keyed 64-bit hash that names review-database backups after their database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmor::platform {

// The round counts of a SipHash variant: rounds per 8-byte block, then finishing rounds.
struct SipRounds {
  int compression = 1;
  int finalization = 3;
};

// SipHash-c-d of the bytes under the 128-bit key (key0 from its first eight bytes, little-endian).
std::uint64_t siphash(std::string_view bytes, std::uint64_t key0, std::uint64_t key1,
                      SipRounds rounds);

// SipHash-1-3: one compression round per 8-byte block and three finishing rounds.
std::uint64_t siphash13(std::string_view bytes, std::uint64_t key0 = 0, std::uint64_t key1 = 0);

// The value as 16 lower-case hexadecimal digits, zero-padded.
std::string hex16(std::uint64_t value);

}  // namespace velmor::platform
