/*
 * Converts between time points and calendar fields by counting days from 1970-01-01 in integer
 * arithmetic; only the local offset comes from the system. For the same offset FromDateTime undoes
 * ToDateTime, except for the fraction of a second that ToDateTime drops.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace ir::platform {
namespace {

// Rounds down where plain division rounds toward zero: second -1 divided by 86400 gives day -1,
// not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date; months outside 1..12
// and days outside the month roll over into the neighbouring ones.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y += FloorDiv(m - 1, 12);
  m = m - 1 - FloorDiv(m - 1, 12) * 12 + 1;
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 1970-01-01 falls in year 1969, and the sum below is 719468 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + 1 - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (d - 1);
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 10 and 11 are January and February.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400 + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

}  // namespace

DateTime WallClock::NowLocal() const {
  // Read once, so that the offset belongs to the same instant as the time.
  const auto now = Now();
  return ToDateTime(now, LocalOffsetSeconds(now));
}

DateTime WallClock::NowUtc() const { return ToDateTime(Now(), 0); }

std::chrono::system_clock::time_point SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

int64_t SystemWallClock::LocalOffsetSeconds(std::chrono::system_clock::time_point when) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

DateTime ToDateTime(std::chrono::system_clock::time_point t, int64_t offsetSeconds) {
  using namespace std::chrono;
  // Floors, so with offset 0 half a second before 1970 is second -1, shown as 23:59:59 on 31
  // December 1969.
  const int64_t secs = duration_cast<seconds>(floor<seconds>(t).time_since_epoch()).count() + offsetSeconds;
  const int64_t days = FloorDiv(secs, 86400);
  const int64_t inDay = secs - days * 86400;
  DateTime d;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(inDay / 3600);
  d.minute = static_cast<int>(inDay / 60 % 60);
  d.second = static_cast<int>(inDay % 60);
  return d;
}

std::chrono::system_clock::time_point FromDateTime(const DateTime& d, int64_t offsetSeconds) {
  const int64_t days = DaysFromCivil(d.year, d.month, d.day);
  const int64_t secs = days * 86400 + int64_t{d.hour} * 3600 + int64_t{d.minute} * 60 + d.second - offsetSeconds;
  return std::chrono::system_clock::time_point(std::chrono::seconds(secs));
}

}  // namespace ir::platform
