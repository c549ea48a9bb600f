#pragma once
// Date-times kept in the preference store as local date-time texts in the
// form of platform::DateTimeText, "MM/dd/yyyy HH:mm:ss" (the form the results
// screen's day check uses too). StoredDateTimes reads and writes them for the
// energy, daily-reward and reminder keys: a text that no longer reads as a
// date-time (a store written under another regional format, an edited file)
// is treated as absent, and logged once per key and text, so a bad value
// never stops or floods the game.
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/wall_clock.h"

namespace ir::platform {
class Logger;
class PreferenceStore;
}  // namespace ir::platform

namespace ir::game {

using TimePoint = std::chrono::system_clock::time_point;

class StoredDateTimes {
public:
  StoredDateTimes(platform::PreferenceStore& prefs, const platform::WallClock& clock, platform::Logger& log)
      : prefs_(prefs), clock_(clock), log_(log) {}

  // The stored time, or nothing when the key is absent, empty or unreadable.
  std::optional<TimePoint> Read(std::string_view key);
  // Stores `when` as local time.
  void Write(std::string_view key, TimePoint when);
  TimePoint Now() const { return clock_.Now(); }

private:
  platform::PreferenceStore& prefs_;
  const platform::WallClock& clock_;
  platform::Logger& log_;
  std::set<std::pair<std::string, std::string>> logged_;
};

// Whole minutes (truncated towards zero) from `from` to `to`.
int64_t WholeMinutes(TimePoint from, TimePoint to);
// Whole days from `from` to `to`: the total days rounded to the nearest
// whole number, halves away from zero (12 hours or more count as a day).
int64_t RoundedDays(TimePoint from, TimePoint to);

}  // namespace ir::game
