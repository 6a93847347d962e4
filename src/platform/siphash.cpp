/*
 * Computes a keyed 64-bit hash and prints such values as hexadecimal text. The state starts from
 * the key, absorbs the input in 8-byte blocks, then a last block with the remainder and the
 * length, and is mixed further before its four words are folded into one. The result does not
 * depend on the machine's byte order.
 */
#include "platform/siphash.hpp"

#include <bit>
#include <cstddef>

namespace velmor::platform {
namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void rounds(int count) {
    for (int i = 0; i < count; ++i)
      round();
  }

  // The block enters v3 before the rounds and v0 after them; changing this order changes every
  // hash.
  void absorb(std::uint64_t block, int compression) {
    v3 ^= block;
    rounds(compression);
    v0 ^= block;
  }
};

// Takes at most 8 bytes, as a longer input would shift past 64 bits; 01 02 gives 0x0201 and no
// bytes give 0.
std::uint64_t little_endian_block(std::string_view bytes) {
  std::uint64_t block = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    block |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return block;
}

}  // namespace

std::uint64_t siphash(std::string_view bytes, std::uint64_t key0, std::uint64_t key1,
                      SipRounds rounds) {
  SipState state{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL,
                 key0 ^ 0x6c7967656e657261ULL, key1 ^ 0x7465646279746573ULL};
  // For 19 bytes this is 16, leaving 3 for the last block. At most 7 remain, so its top byte is
  // free for the length.
  const std::size_t whole = bytes.size() - bytes.size() % 8;
  for (std::size_t at = 0; at < whole; at += 8) {
    state.absorb(little_endian_block(bytes.substr(at, 8)), rounds.compression);
  }
  // The last block carries the remaining bytes and the length's low byte at the top.
  state.absorb(little_endian_block(bytes.substr(whole)) |
                   (static_cast<std::uint64_t>(bytes.size() & 0xff) << 56),
               rounds.compression);
  state.v2 ^= 0xff;
  state.rounds(rounds.finalization);
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t siphash13(std::string_view bytes, std::uint64_t key0, std::uint64_t key1) {
  return siphash(bytes, key0, key1, SipRounds{1, 3});
}

std::string hex16(std::uint64_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest digit first: 0x2f ends in "2f" after fourteen zeros.
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
  return text;
}

}  // namespace velmor::platform
