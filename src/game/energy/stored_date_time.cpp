#include "game/energy/stored_date_time.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {

std::string LocalDateTimeText(const platform::DateTime& d) {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<platform::DateTime> ParseLocalDateTimeText(std::string_view text) {
  const std::string copy(text);
  platform::DateTime d;
  char tail = 0;
  if (std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &d.month, &d.day, &d.year, &d.hour, &d.minute, &d.second,
                  &tail) != 6)
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1 || d.hour < 0 || d.hour > 23 ||
      d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return std::nullopt;
  return d;
}

std::optional<TimePoint> StoredDateTimes::Read(std::string_view key) {
  if (!prefs_.HasKey(key)) return std::nullopt;
  const std::string text = prefs_.GetString(key);
  if (text.empty()) return std::nullopt;
  const auto parsed = ParseLocalDateTimeText(text);
  if (!parsed) {
    if (logged_.emplace(std::string(key), text).second)
      log_.Warning(
          fmt::format("EnergySystem: the stored date-time \"{}\" of \"{}\" does not read as a date-time; "
                      "it counts as absent",
                      text, key));
    return std::nullopt;
  }
  // The local offset of now serves: a stored text holds no offset of its own.
  return platform::FromDateTime(*parsed, clock_.LocalOffsetSeconds(clock_.Now()));
}

void StoredDateTimes::Write(std::string_view key, TimePoint when) {
  prefs_.SetString(key, LocalDateTimeText(platform::ToDateTime(when, clock_.LocalOffsetSeconds(when))));
}

int64_t WholeMinutes(TimePoint from, TimePoint to) {
  return std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
}

int64_t RoundedDays(TimePoint from, TimePoint to) {
  const double days = std::chrono::duration<double>(to - from).count() / 86400.0;
  return static_cast<int64_t>(std::llround(days));
}

}  // namespace ir::game
