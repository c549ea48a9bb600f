#pragma once
// The missions as the screens reach them (game::IMissions), served by the
// mission screen, the mission screen's model and the mission handler of the
// current scene. One instance per process, registered in the service
// registry (EnsureMissions); each main-scene build attaches its parts and the
// scene's end detaches them.
#include "game/progression/i_missions.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_handler_statics.h"
#include "game/progression/mission_menu_model.h"

namespace ir::game {
class Game;
class MissionMenuState;
}  // namespace ir::game

namespace ir::content {

// While no scene is attached (between scenes, or in a scene without
// progression) every call answers as AbsentMissions does; the rank flag is
// the process-wide statics' in every case.
class ProgressionMissions final : public game::IMissions {
public:
  ProgressionMissions(platform::Trace& trace, game::MissionHandlerStatics& statics)
      : statics_(statics), absent_(trace) {}

  // Any of the three may be null (the screen comes after the handler).
  void Attach(game::MissionHandler* handler, game::MissionMenuModel* model, game::MissionMenuState* screen);
  void Detach() { Attach(nullptr, nullptr, nullptr); }

  bool AnyItemUnlocked() override;
  void SetAnyItemUnlocked(bool value) override;
  void ShowInGameMissionPopup(game::StateID screen, int missionIndex) override;
  void HideInGameMissionPopup() override;
  void ShowInGameMissionTick(int missionIndex) override;
  bool StatisticsScreenShown() override;
  void HideStatisticsScreen() override;
  void ResetSingleRunVariables() override;
  void SetLevelScreenMissionProgress() override;
  bool IsHelmetUpgrade() override;
  void ClearHelmetUpgrade() override;
  bool IsRankUpgrade() override { return statics_.isRankUpgrade; }
  void ClearRankUpgrade() override { statics_.isRankUpgrade = false; }
  int32_t GetCurrentMissionEnergyPoints() override;
  void SetUnlockMissionFlag(bool value) override;
  void AddTotalGameplayTime(int64_t seconds) override;
  game::ReviveMissionText SetMissionTextForRevive() override;
  void AddTotalRevive() override;

private:
  game::MissionHandlerStatics& statics_;
  game::AbsentMissions absent_;
  game::MissionHandler* handler_ = nullptr;
  game::MissionMenuModel* model_ = nullptr;
  game::MissionMenuState* screen_ = nullptr;
};

// The process's missions, made and registered (as ProgressionMissions and as
// game::IMissions) on the first call.
ProgressionMissions& EnsureMissions(game::Game& game);

}  // namespace ir::content
