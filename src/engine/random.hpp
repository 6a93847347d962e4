// The seeded random numbers every random order of the engine comes from, and the shuffle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace velmor {

// SplitMix64 with the golden-ratio increment: every random order of the engine comes from it.
class SplitMix64 {
 public:
  static constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t next();
  std::uint64_t state() const { return state_; }

  static std::uint64_t finalize(std::uint64_t x);
  // The first output of a generator whose state is x.
  static std::uint64_t first(std::uint64_t x);
  // The seed of sub-sequence k of a seed: first(seed xor k * G).
  static std::uint64_t derive(std::uint64_t seed, std::uint64_t k);

 private:
  std::uint64_t state_;
};

// Fisher-Yates from the end with the generator state seed xor (n << 32).
template <typename T>
void seeded_shuffle(std::span<T> items, std::uint64_t seed) {
  const std::size_t n = items.size();
  if (n < 2) {
    return;
  }
  SplitMix64 random(seed ^ (static_cast<std::uint64_t>(n) << 32));
  for (std::size_t i = n - 1; i >= 1; --i) {
    const std::size_t j = static_cast<std::size_t>(random.next() % (i + 1));
    std::swap(items[i], items[j]);
  }
}

}  // namespace velmor
