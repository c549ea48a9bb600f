/*
 * Converts between time points and the local texts in the preference store, and measures the spans
 * between them. Read turns each kind of unusable value into an empty optional, so callers handle
 * one absent case.
 */
#include "game/energy/stored_date_time.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/date_time_text.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {

std::optional<TimePoint> StoredDateTimes::Read(std::string_view key) {
  if (!prefs_.HasKey(key)) return std::nullopt;
  const std::string text = prefs_.GetString(key);
  if (text.empty()) return std::nullopt;
  const auto parsed = platform::ParseDateTimeText(text);
  if (!parsed) {
    // The set insert succeeds only for a new pair of key and text, so repeated reads stay quiet
    // but a different bad text is logged again.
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
  prefs_.SetString(key, platform::DateTimeText(platform::ToDateTime(when, clock_.LocalOffsetSeconds(when))));
}

// 90 seconds give 1, and 90 seconds backwards give -1.
int64_t WholeMinutes(TimePoint from, TimePoint to) {
  return std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
}

// 36 hours are 1.5 days and give 2; 35 hours give 1.
int64_t RoundedDays(TimePoint from, TimePoint to) {
  const double days = std::chrono::duration<double>(to - from).count() / 86400.0;
  return static_cast<int64_t>(std::llround(days));
}

}  // namespace ir::game
