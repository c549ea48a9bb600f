#pragma once
// The process-wide tables the balance sheet fills, grouped by the class that
// reads them: the wave director's difficulty tables, scores and dragon
// values; the castle map's unlock scores; the missions; the achievement
// thresholds; the energy rules; the daily rewards. One BalanceTables lives in
// the game object; a fresh one holds the start values.
#include <array>
#include <cstdint>
#include <vector>

#include "game/state/mission_data.h"

namespace ir::game {

// Wave director (AIHandler): tables indexed by the difficulty step, kill
// scores and the dragon's values.
struct AIHandlerTables {
  std::vector<int32_t> maxEnemies_Array;
  std::vector<float> spear_speed_Array;
  std::vector<float> bombSpeedArray;
  std::vector<float> fireBallSpeedArray;
  std::vector<bool> wave_SpeedUp_Array;
  std::vector<float> character_AnimSpeed_Array;
  std::vector<float> death_AnimSpeed_Array;
  std::vector<float> enemy_AnimSpeed_Array;

  int32_t spearmanScore = 1;
  int32_t crossbowmanScore = 2;
  int32_t cannoneerScore = 1;
  int32_t dragonScore = 1;

  int32_t dragonBaseHP = 5;
  int32_t dragonHealthIncrementHP = 2;
  int32_t maxDragonHP = 15;
  int32_t dragonSpawnInterval = 5;  // waves

  bool operator==(const AIHandlerTables&) const = default;
};

// The 20-step tables a sheet falls back to when its first "PROGRESSION"
// entry lacks a column.
struct BuiltInProgression {
  static const std::vector<float>& spear_speed_Array();
  static const std::vector<float>& bombSpeedArray();
  static const std::vector<float>& fireBallSpeedArray();
  static const std::vector<float>& death_AnimSpeed_Array();
  static const std::vector<float>& character_AnimSpeed_Array();
  static const std::vector<float>& enemy_AnimSpeed_Array();
  static const std::vector<bool>& wave_SpeedUp_Array();
};

// Castle map (LevelSelection): minLevelScore[k] is the best score in castle
// k that unlocks castle k + 1.
struct LevelSelectionTables {
  std::vector<float> minLevelScore;
  bool operator==(const LevelSelectionTables&) const = default;
};

// Missions (MissionHandler): six per castle, in ladder order.
struct MissionTables {
  std::array<MissionData, 6> SpearFear{};
  std::array<MissionData, 6> CannonKaboom{};
  std::array<MissionData, 6> DragonBurp{};
  bool operator==(const MissionTables&) const = default;
};

// Achievements (AchievementManager): the thresholds by Achievements index.
struct AchievementTables {
  static constexpr int kAchievementCount = 24;
  std::vector<int32_t> achievementUnlockValue{1,  2,   5,   10,  15,  20,  50,   100, 10, 50, 250, 500,
                                              50, 100, 250, 100, 500, 100, 1000, 5,   1,  5,  50,  50};
  bool operator==(const AchievementTables&) const = default;
};

// Energy (EnergySystem) tunables.
struct EnergySystemValues {
  int32_t defaultEPValue = 10;
  int32_t maxRegeneratingEnergyPoints = 10;
  int32_t regenerationTimePerEP = 10;  // minutes
  int32_t regenerationRate = 1;
  int32_t deleteEPPerRun = 1;
  int32_t googlPlayLoginEP = 3;
  int32_t fbLoginEP = 3;
  int32_t watchAdsFreeLifeEP = 2;
  int32_t notificationCondition = 50;
  int32_t fbInviteEP = 5;
  int32_t numberOfFriendInviteForReward = 1;
  bool operator==(const EnergySystemValues&) const = default;
};

// Daily reward (DailyRewardSystem): reward of day 1..7.
struct DailyRewardValues {
  static constexpr int kDays = 7;
  std::vector<int32_t> dailyRewardEnergyPoints{2, 3, 4, 5, 6, 7, 10};
  bool operator==(const DailyRewardValues&) const = default;
};

struct BalanceTables {
  AIHandlerTables AIHandler;
  LevelSelectionTables LevelSelection;
  MissionTables MissionHandler;
  AchievementTables AchievementManager;
  EnergySystemValues EnergySystem;
  DailyRewardValues DailyRewardSystem;
  bool operator==(const BalanceTables&) const = default;
};

}  // namespace ir::game
