#include "game/social/today_data.h"

#include "game/state/global.h"
#include "platform/date_time_text.h"
#include "platform/log.h"

namespace ir::game {

void TodayData::LoadDay() {
  platform::PreferenceStore& prefs = global_.prefs();
  day_ = clock_.NowLocal();
  if (!prefs.HasKey("currentDay")) return;
  const std::string stored = prefs.GetString("currentDay", "");
  if (auto parsed = platform::ParseDateTimeText(stored)) {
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
  const std::string text = platform::DateTimeText(midnight);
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
