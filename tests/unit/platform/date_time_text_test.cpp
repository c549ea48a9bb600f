/*
 * Checks that a date and time is written as month/day/year with a 24-hour clock, and that reading
 * accepts that form alone. Writing pads with zeros; reading tolerates their absence.
 */
#include "platform/date_time_text.h"

#include <gtest/gtest.h>

namespace ir::platform {
namespace {

TEST(DateTimeText, WritesTheStoredFormAndReadsItBack) {
  const struct {
    DateTime d;
    const char* text;
  } cases[] = {
      {{2026, 3, 1, 9, 5, 7}, "03/01/2026 09:05:07"},
      {{2026, 12, 31, 23, 59, 59}, "12/31/2026 23:59:59"},
      {{1, 1, 1, 0, 0, 0}, "01/01/0001 00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeText(c.d), c.text);
    EXPECT_EQ(ParseDateTimeText(c.text), c.d) << c.text;
  }
  // Fields without their leading zeros still read.
  EXPECT_EQ(ParseDateTimeText("3/1/2026 9:05:07"), (DateTime{2026, 3, 1, 9, 5, 7}));
}

// Covers missing and trailing parts, fields just outside their range and fields with too many
// digits. "003" is refused although its value is a valid month, and hour 24 and second 60 are
// refused too.
TEST(DateTimeText, RefusesEveryOtherText) {
  for (const char* bad : {"", "garbage", "2026-03-01T09:05:07", "1.3.2026 09:05:07", "03/01/2026", "03/01/2026 09:05",
                          "03/01/2026 09:05:07 PM", "03/01/2026 09:05:07x", "13/01/2026 09:05:07",
                          "00/01/2026 09:05:07", "03/32/2026 09:05:07", "03/00/2026 09:05:07", "03/01/0000 09:05:07",
                          "03/01/12026 09:05:07", "003/01/2026 09:05:07", "03/01/2026 24:00:00", "03/01/2026 09:60:00",
                          "03/01/2026 09:05:60", "03/01/2026 -1:05:07"})
    EXPECT_FALSE(ParseDateTimeText(bad)) << bad;
}

}  // namespace
}  // namespace ir::platform
