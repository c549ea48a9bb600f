#pragma once
// How the screens reach the missions: IMissions, the mission screen's popups
// and the mission handler's run records, registered in the game's service
// registry by the progression that implements it (content/progression,
// ProgressionMissions) and resolved by the screen context's builder.
//
// AbsentMissions is what the game does while no mission system serves (a
// test scene, or between scenes): no item is ever unlocked unless a screen
// says so, no popup or statistics screen is shown, there is no upgrade and no
// reward, no mission is pitched at the revive offer, and each request is
// recorded as a "seam" trace event naming it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/progression/mission_handler.h"
#include "game/state/state_id.h"

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

class IMissions {
public:
  virtual ~IMissions() = default;

  // MissionMenuState.anyItemUnlocked: a mission was completed this run.
  virtual bool AnyItemUnlocked() = 0;
  virtual void SetAnyItemUnlocked(bool value) = 0;
  // The current mission's popup over `screen` (castle `missionIndex`, -1 for
  // the run's castle), and its hiding.
  virtual void ShowInGameMissionPopup(StateID screen, int missionIndex) = 0;
  virtual void HideInGameMissionPopup() = 0;
  // ResetInGameMissionPopup: the collectible's unlocked picture and the tick.
  virtual void ShowInGameMissionTick(int missionIndex) = 0;
  virtual bool StatisticsScreenShown() = 0;
  virtual void HideStatisticsScreen() = 0;
  virtual void ResetSingleRunVariables() = 0;
  virtual void SetLevelScreenMissionProgress() = 0;
  virtual bool IsHelmetUpgrade() = 0;
  virtual void ClearHelmetUpgrade() = 0;
  virtual bool IsRankUpgrade() = 0;
  virtual void ClearRankUpgrade() = 0;
  // The reward of the last completed mission (what the announcement granted).
  virtual int32_t GetCurrentMissionEnergyPoints() = 0;
  virtual void SetUnlockMissionFlag(bool value) = 0;
  virtual void AddTotalGameplayTime(int64_t seconds) = 0;
  // MissionHandler.SetMissionTextForRevive: what is missing to the current
  // mission.
  virtual ReviveMissionText SetMissionTextForRevive() = 0;
  // MissionHandler.TotalRevive += 1 (stored under "TotalRevive").
  virtual void AddTotalRevive() = 0;
};

// Not final: a test's fake overrides the answers it sets and keeps the rest.
class AbsentMissions : public IMissions {
public:
  explicit AbsentMissions(platform::Trace& trace) : trace_(trace) {}

  bool AnyItemUnlocked() override { return anyItemUnlocked_; }
  void SetAnyItemUnlocked(bool value) override { anyItemUnlocked_ = value; }
  void ShowInGameMissionPopup(StateID screen, int missionIndex) override;
  void HideInGameMissionPopup() override;
  void ShowInGameMissionTick(int missionIndex) override;
  bool StatisticsScreenShown() override { return false; }
  void HideStatisticsScreen() override;
  void ResetSingleRunVariables() override;
  void SetLevelScreenMissionProgress() override;
  bool IsHelmetUpgrade() override { return false; }
  void ClearHelmetUpgrade() override;
  bool IsRankUpgrade() override { return false; }
  void ClearRankUpgrade() override;
  int32_t GetCurrentMissionEnergyPoints() override { return 0; }
  void SetUnlockMissionFlag(bool value) override;
  void AddTotalGameplayTime(int64_t seconds) override;
  ReviveMissionText SetMissionTextForRevive() override;
  void AddTotalRevive() override;

private:
  void Record(std::string_view call);

  platform::Trace& trace_;
  bool anyItemUnlocked_ = false;
};

// The missions registered in `resolver`, or null.
std::shared_ptr<IMissions> ResolveMissions(DependencyResolver& resolver);

}  // namespace ir::game
