/*
 * Steps a 64-bit counter by a fixed constant and mixes each sum; all arithmetic wraps modulo 2^64.
 */
#include "engine/random.hpp"

namespace velmor {

std::uint64_t SplitMix64::finalize(std::uint64_t x) {
  std::uint64_t z = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next() {
  state_ += kGoldenGamma;
  return finalize(state_);
}

std::uint64_t SplitMix64::first(std::uint64_t x) {
  return finalize(x + kGoldenGamma);
}

// Sub-sequence 0 equals first(seed), because the product is then 0.
std::uint64_t SplitMix64::derive(std::uint64_t seed, std::uint64_t k) {
  return first(seed ^ (k * kGoldenGamma));
}

}  // namespace velmor
