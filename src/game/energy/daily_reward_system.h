#pragma once
// DailyRewardSystem gives energy once per day of play on a seven-day ladder:
// on the first visit of a new day the day counter advances, that day's
// reward is added to the energy and the popup shows the seven days with the
// claimed ones ticked. It runs only while energy is on and is evaluated
// once per process, when the main scene's daily-reward object first runs;
// its "static" values live here, in the process-wide object.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/energy/stored_date_time.h"

namespace ir::platform {
class Logger;
class Trace;
class WallClock;
}  // namespace ir::platform

namespace ir::game {

class EnergySystem;
class Global;
struct BalanceTables;

// One slot of the popup as the view draws it.
struct DailyRewardSlot {
  enum class Look { Locked, Claimed, Tomorrow };
  Look look = Look::Locked;
  std::string text;  // "LOCKED", "CLAIMED", "TOMORROW"
};

// What the scene shows of the ladder (content/energy).
class DailyRewardView {
public:
  virtual ~DailyRewardView() = default;
  virtual void ShowPopup(const std::array<DailyRewardSlot, 7>& slots) = 0;
  virtual void HidePopup() = 0;
  virtual void PlayButtonSound() = 0;
};

class DailyRewardSystem {
public:
  static constexpr const char* kDateInitialized = "DateInitialized";
  static constexpr const char* kLastTimeUserArrived = "LastTimeUserArrived";
  static constexpr const char* kUserCurrentDayInGame = "UserCurrentDayInGame";

  DailyRewardSystem(Global& global, const BalanceTables& tables, platform::WallClock& clock, platform::Logger& log,
                    platform::Trace& trace, EnergySystem& energy);

  // The daily-reward object of a main scene first runs (with its view).
  void Evaluate(DailyRewardView* view);
  void OnClickClose(DailyRewardView* view);

  int32_t userCurrentDayInGame() const;
  void set_userCurrentDayInGame(int32_t day);
  TimePoint lastTimeUserArrived();
  void set_lastTimeUserArrived(TimePoint when);

  bool isDailyRewardShown = false;
  TimePoint startDate{};
  TimePoint today{};
  bool isDaySkipped = false;

private:
  void Advance(TimePoint now);
  void ShowPopup(DailyRewardView* view);

  Global& global_;
  const BalanceTables& tables_;
  platform::Trace& trace_;
  EnergySystem& energy_;
  StoredDateTimes times_;
};

}  // namespace ir::game
