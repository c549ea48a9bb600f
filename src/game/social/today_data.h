#pragma once
// The player's best score of the current calendar day, for the cloud
// leaderboard's daily boards: "TTS" (a secure int, with its sealed companion
// "TTS_E") and the day it belongs to, "currentDay" (a local date-time text,
// the same key and form the results screen keeps its day in). The first run
// of a new day (day, month or year differing) starts the day's best again.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/wall_clock.h"

namespace ir::platform {
class Logger;
}

namespace ir::game {

class Global;

class TodayData {
public:
  TodayData(Global& global, const platform::WallClock& clock, platform::Logger& log)
      : global_(global), clock_(clock), log_(log) {}

  // The stored day, or now when "currentDay" is absent (or unreadable,
  // which is logged).
  void LoadDay();
  // ResetData, then "currentDay" := the day kept.
  void SaveDay();
  // A day other than today: "TTS" := 0 and the day kept := now.
  void ResetData();
  int32_t TTS();
  void set_TTS(int32_t value);
  // LoadDay, SaveDay, then "TTS" := `runScore` when higher.
  void RecordRun(int32_t runScore);

  const platform::DateTime& day() const { return day_; }

private:
  Global& global_;
  const platform::WallClock& clock_;
  platform::Logger& log_;
  platform::DateTime day_;
};

}  // namespace ir::game
