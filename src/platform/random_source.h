#pragma once
// The seeded random source everything draws from. The generator and the
// range reductions are our own (not <random>'s distributions) so that a seed
// gives the same sequence on every compiler and standard library.
#include <cstdint>

namespace ir::platform {

class RandomSource {
public:
  explicit RandomSource(uint64_t seed);

  uint64_t Seed() const { return seed_; }
  void Reseed(uint64_t seed);

  uint64_t NextU64();
  // Uniform int in [minInclusive, maxExclusive); returns minInclusive when
  // the range is empty (max <= min).
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1).
  float Value01();

private:
  uint64_t seed_;
  uint64_t state_[4];
};

// A seed from the wall clock and the process, for runs without --seed.
uint64_t SeedFromClock();

}  // namespace ir::platform
