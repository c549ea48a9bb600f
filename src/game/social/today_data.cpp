#include "game/social/today_data.h"

#include <fmt/format.h>

#include <cstdio>

#include "game/state/global.h"
#include "platform/log.h"

namespace ir::game {

std::string TodayData::DayText(const platform::DateTime& d) {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<platform::DateTime> TodayData::ParseDayText(const std::string& text) {
  platform::DateTime d;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &d.month, &d.day, &d.year, &d.hour, &d.minute, &d.second,
                  &tail) != 6)
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1 || d.year > 9999 || d.hour < 0 ||
      d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return std::nullopt;
  return d;
}

void TodayData::LoadDay() {
  platform::PreferenceStore& prefs = global_.prefs();
  day_ = clock_.NowLocal();
  if (!prefs.HasKey("currentDay")) return;
  const std::string stored = prefs.GetString("currentDay", "");
  if (auto parsed = ParseDayText(stored)) {
    day_ = *parsed;
  } else {
    // Counted as today's: the day's best stays until the next day.
    log_.Error("TodayData: the stored day is not a date-time, today is used: " + stored);
  }
}

void TodayData::ResetData() {
  const platform::DateTime now = clock_.NowLocal();
  if (day_.day == now.day && day_.month == now.month && day_.year == now.year) return;
  set_TTS(0);
  day_ = now;
}

// The day is kept as its midnight: the text names the day, not the moment
// of the run (so sessions of one day store the same text), and an unchanged
// day is not written again.
void TodayData::SaveDay() {
  ResetData();
  platform::DateTime midnight = day_;
  midnight.hour = midnight.minute = midnight.second = 0;
  const std::string text = DayText(midnight);
  platform::PreferenceStore& prefs = global_.prefs();
  if (!prefs.HasKey("currentDay") || prefs.GetString("currentDay", "") != text) prefs.SetString("currentDay", text);
}

int32_t TodayData::TTS() { return global_.getSecureInt("TTS", "TTS_E", 0); }

void TodayData::set_TTS(int32_t value) { global_.setSecureInt("TTS", "TTS_E", value); }

void TodayData::RecordRun(int32_t runScore) {
  LoadDay();
  SaveDay();
  if (runScore > TTS()) set_TTS(runScore);
}

}  // namespace ir::game
