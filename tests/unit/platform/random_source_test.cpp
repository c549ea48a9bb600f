/*
 * Pins a random source from both sides: exact outputs for fixed seeds, then bounds and spread of
 * its ranges. Fixed seeds make those draws repeat from run to run, so the statistical limits
 * either hold in each run or fail in each. The last test covers seeds taken from the clock, where
 * just their being different can be checked.
 */
#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ir::platform {
namespace {

TEST(RandomSource, FixedSeedGivesTheReferenceSequence) {
  // xoshiro256** seeded by splitmix64, as published by its authors.
  RandomSource r(0);
  EXPECT_EQ(r.NextU64(), 0x99ec5f36cb75f2b4ull);
  EXPECT_EQ(r.NextU64(), 0xbf6e1f784956452aull);
  EXPECT_EQ(r.NextU64(), 0x1a5f849d4933e6e0ull);
  EXPECT_EQ(r.NextU64(), 0x6aa594f1262d2d2cull);

  RandomSource s(12345);
  EXPECT_EQ(s.Seed(), 12345u);
  EXPECT_EQ(s.NextU64(), 0xbe6a36374160d49bull);
  EXPECT_EQ(s.NextU64(), 0x214aaa0637a688c6ull);

  // Two draws have already moved the state on, so matching the first value of seed 0 shows that
  // reseeding leaves nothing behind.
  s.Reseed(0);
  EXPECT_EQ(s.Seed(), 0u);
  EXPECT_EQ(s.NextU64(), 0x99ec5f36cb75f2b4ull);
}

TEST(RandomSource, IntRangeStaysInsideAndCoversEveryValueEvenly) {
  RandomSource r(7);
  std::map<int32_t, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    const int32_t v = r.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    ++counts[v];
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [value, n] : counts) {
    const int mean = draws / 6;
    // The mean is 10000, so counts from 9000 to 11000 pass.
    EXPECT_NEAR(n, mean, 0.1 * mean) << value;  // within 10% of the mean
  }
}

TEST(RandomSource, IntRangeEdges) {
  RandomSource r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(9, 10), 9);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit in int32_t.
    const int32_t v = r.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
    sawLow = sawLow || v < 0;
    sawHigh = sawHigh || v > 0;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

TEST(RandomSource, FloatRangesStayInside) {
  RandomSource r(11);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float u = r.Value01();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    const float v = r.Range(-2.5f, 4.0f);
    ASSERT_GE(v, -2.5f);
    // Unlike the integer range, the upper end is allowed here.
    ASSERT_LE(v, 4.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  const float reversed = r.Range(4.0f, 2.0f);
  EXPECT_GE(reversed, 2.0f);
  EXPECT_LE(reversed, 4.0f);
}

TEST(RandomSource, ClockSeedsDiffer) {
  std::set<uint64_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(SeedFromClock());
  EXPECT_EQ(seeds.size(), 8u);
}

}  // namespace
}  // namespace ir::platform
