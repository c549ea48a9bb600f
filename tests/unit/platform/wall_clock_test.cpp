/*
 * Checks the conversion between instants and calendar fields in both directions, then the clocks
 * built on it. Fixed instants are converted there and back, a long sweep is compared with
 * gmtime_r, and out-of-range fields are compared with their normalized dates. The offset is in
 * seconds east of UTC: it is added on the way to fields and taken off on the way back.
 */
#include "platform/wall_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace ir::platform {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

system_clock::time_point At(int64_t s) { return system_clock::time_point(seconds(s)); }

TEST(WallClock, ConvertsKnownInstants) {
  struct Case {
    int64_t epoch;
    int64_t offset;
    DateTime expected;
  };
  const Case cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0}},
      {951782400, 0, {2000, 2, 29, 0, 0, 0}},      // leap day of a 400-year
      {4107542399, 0, {2100, 2, 28, 23, 59, 59}},  // 2100 is no leap year
      {1700000000, 0, {2023, 11, 14, 22, 13, 20}},
      {1700000000, 3600 * 2, {2023, 11, 15, 0, 13, 20}},  // across midnight forwards
      {1700000000, -23 * 3600, {2023, 11, 13, 23, 13, 20}},
      {-1, 0, {1969, 12, 31, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToDateTime(At(c.epoch), c.offset), c.expected) << c.epoch << " " << c.offset;
    EXPECT_EQ(FromDateTime(c.expected, c.offset), At(c.epoch)) << c.epoch << " " << c.offset;
  }
}

TEST(WallClock, MatchesTheCLibraryOverManyDays) {
  // Starts 800 days before the epoch to cover negative times. The extra 3917 s shifts the time of
  // day by 1:05:17 each step, so the samples don't all fall at midnight.
  for (int64_t t = -86400LL * 800; t < 86400LL * 365 * 200; t += 86400 * 37 + 3917) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    const DateTime d = ToDateTime(At(t), 0);
    // tm counts years from 1900 and months from 0.
    ASSERT_EQ(d, (DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec})) << t;
    ASSERT_EQ(FromDateTime(d, 0), At(t));
  }
}

TEST(WallClock, FromDateTimeRollsOverOutOfRangeFields) {
  EXPECT_EQ(FromDateTime({2023, 2, 29, 0, 0, 0}, 0), FromDateTime({2023, 3, 1, 0, 0, 0}, 0));
  EXPECT_EQ(FromDateTime({2023, 13, 1, 0, 0, 0}, 0), FromDateTime({2024, 1, 1, 0, 0, 0}, 0));
  EXPECT_EQ(FromDateTime({2023, 1, 1, 24, 0, 0}, 0), FromDateTime({2023, 1, 2, 0, 0, 0}, 0));
}

TEST(WallClock, FakeClockMovesAndAppliesItsOffset) {
  FakeWallClock clock(At(1700000000), 3600);
  EXPECT_EQ(clock.NowUtc(), (DateTime{2023, 11, 14, 22, 13, 20}));
  EXPECT_EQ(clock.NowLocal(), (DateTime{2023, 11, 14, 23, 13, 20}));
  clock.Advance(seconds(3600));
  EXPECT_EQ(clock.NowLocal(), (DateTime{2023, 11, 15, 0, 13, 20}));
}

TEST(WallClock, SystemClockOffsetAgreesWithLocaltime) {
  SystemWallClock clock;
  const auto now = clock.Now();
  const std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  // Both sides use the same instant, because a zone's offset can change with daylight saving.
  EXPECT_EQ(clock.LocalOffsetSeconds(now), local.tm_gmtoff);
  const DateTime d = clock.NowLocal();
  EXPECT_GE(d.year, 2020);
}

}  // namespace
}  // namespace ir::platform
