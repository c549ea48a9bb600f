#pragma once
// The ten parameter slots of a generic analytics event. Each getter first
// sets its slot's key (parameterPassed) to its own and then returns its
// value as text; a slot passed as EMPTY is left out of the event. Slots 3
// and 4 have fixed keys. The keys are process-wide and keep their last value.
#include <optional>
#include <string>

#include "game/analytics/analytics_context.h"

namespace ir::game {

using Slot = std::optional<std::string>;

// Mappings shared by the getters.
std::string DeathTypeId(std::string_view deathType);  // "Right_Spear" -> "right_spear", ...
std::string MissionId(int missionIndex);              // 0..17, else empty
std::string RankId(int rank);                         // 0..6, else empty

class Param1 {
public:
  explicit Param1(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed = "udid";
  Slot UDID();
  Slot AcquisitionSource();

private:
  const AnalyticsContext& c_;
};

class Param2 {
public:
  explicit Param2(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed = "session_count";
  Slot SessionCount();
  Slot Medium();

private:
  const AnalyticsContext& c_;
};

class Param3 {
public:
  static constexpr const char* kKey = "lifetime_session_time";
  explicit Param3(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  Slot LifeTimeSessionTime();

private:
  const AnalyticsContext& c_;
};

class Param4 {
public:
  static constexpr const char* kKey = "current_session_time";
  explicit Param4(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  Slot CurrentSessionTime();

private:
  const AnalyticsContext& c_;
};

class Param5 {
public:
  explicit Param5(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot TopScore();
  Slot CurrentScreen();
  Slot SourceScreen();
  Slot DeviceName();
  Slot LocationNumber();
  Slot DelaySinceHelpDisplay();
  Slot PlayerScore();
  Slot MinFPS();
  Slot CurrentEnergy();

private:
  const AnalyticsContext& c_;
};

class Param6 {
public:
  explicit Param6(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot UnlockedTill();
  Slot SourceScreen();
  Slot SystemMemorySize();
  Slot Button();
  Slot DeathType();
  Slot MaxFPS();
  Slot FbFriendCount();

private:
  const AnalyticsContext& c_;
};

class Param7 {
public:
  explicit Param7(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot LocationNumber();
  Slot AvgFPS();
  Slot ScreenResolutionX();
  Slot Chosen_Conversion();
  // The reminder a notification report is about ("day1_nudge", ...).
  Slot NotificationContent(const std::string& content);

private:
  const AnalyticsContext& c_;
};

class Param8 {
public:
  explicit Param8(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot ScreenResolutionY();
  Slot CurrentScore();
  Slot MissionID();
  Slot RankID();
  Slot CurrentScreen();
  Slot NotificationType();

private:
  const AnalyticsContext& c_;
};

class Param9 {
public:
  explicit Param9(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot OSVersion();
  Slot SourceScreen();
  Slot ReviveCount();
  Slot CurrentWave();
  Slot FBLoginLocation();
  Slot IntentShareLocation();
  Slot ItemID();
  Slot Button();
  Slot CurrentEnergy();
  Slot CurrentScreen();

private:
  const AnalyticsContext& c_;
};

class Param10 {
public:
  explicit Param10(const AnalyticsContext& c) : c_(c) {}
  static inline const Slot EMPTY{};
  std::string parameterPassed;
  Slot NetworkType();
  Slot IAPStatusReturned();
  Slot CurrentScreen();

private:
  const AnalyticsContext& c_;
};

// The ten slots together, as the game object holds them.
struct ParamSlots {
  explicit ParamSlots(const AnalyticsContext& c)
      : param1(c), param2(c), param3(c), param4(c), param5(c), param6(c), param7(c), param8(c), param9(c), param10(c) {}
  Param1 param1;
  Param2 param2;
  Param3 param3;
  Param4 param4;
  Param5 param5;
  Param6 param6;
  Param7 param7;
  Param8 param8;
  Param9 param9;
  Param10 param10;
};

}  // namespace ir::game
