/*
 * Produces repeatable pseudo-random numbers from a 64-bit seed. Reseed spreads the seed over four
 * state words, NextU64 steps that state, and the range functions reduce its draws to the wanted
 * interval. Since they all share one state, adding or dropping a single call shifts every later
 * result.
 */
#include "platform/random_source.h"

#include <unistd.h>

#include <chrono>

namespace ir::platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomSource::RandomSource(uint64_t seed) : seed_(seed), state_{} { Reseed(seed); }

void RandomSource::Reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  // Each call advances x, so the four words come from different inputs. The mixing is one-to-one,
  // so at most one word can be zero; an all-zero state would yield zeros forever.
  for (uint64_t& s : state_) s = SplitMix64(x);
}

// xoshiro256**.
uint64_t RandomSource::NextU64() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

// Lemire's multiply-and-reject reduction on the upper 32 bits of a draw:
// exactly uniform for every span up to 2^32 - 1.
int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
  // An empty range takes no draw, so the sequence does not move.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the difference can exceed int32_t: from -2147483648 to 2147483647 the
  // span is 4294967295.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t m = (NextU64() >> 32) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, the number of surplus draws to reject. For span 6 it is 4, so a low
    // half of 0 to 3 is drawn again.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      m = (NextU64() >> 32) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  // 2^24 evenly spaced points of [0, 1], both ends included.
  const double t = static_cast<double>(NextU64() >> 40) / 16777215.0;
  const double lo = minInclusive, hi = maxInclusive;
  // The ends may come in either order, and the clamp below keeps rounding from stepping outside
  // them.
  double v = lo + (hi - lo) * t;
  const double a = lo < hi ? lo : hi, b = lo < hi ? hi : lo;
  if (v < a) v = a;
  if (v > b) v = b;
  return static_cast<float>(v);
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up to
// 1.
float RandomSource::Value01() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

uint64_t SeedFromClock() {
  uint64_t x = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  x ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 1;
  x ^= static_cast<uint64_t>(::getpid()) << 40;
  return SplitMix64(x);
}

}  // namespace ir::platform
