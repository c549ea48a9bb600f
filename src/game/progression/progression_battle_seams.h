#pragma once
// Connects the battle to the progression: the battle's mission and
// achievement requests go to the mission handler, the mission screen's model
// and the achievement manager; every other request goes on to `next` (the
// seams of the screens, ads and energy), or to the recording defaults when
// there is none. Each forwarded mission and achievement request is still
// written to the trace as the defaults write it.
#include "game/battle/battle_seams.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_menu_model.h"
#include "platform/log.h"

namespace ir::game {

class ProgressionBattleSeams : public BattleSeams {
public:
  // Any of the progression parts may be null: that request is then only
  // recorded. `pauseMissionIndex` is the pause screen's record of the run's
  // mission (-1: none); null uses one of this object's own. `scenes` serves
  // the default reload when there is no `next`.
  ProgressionBattleSeams(platform::Trace& trace, platform::Logger& logger, BattleSeams* next,
                         MissionHandler* missionHandler, MissionMenuModel* missionMenu,
                         AchievementManager* achievements, int* pauseMissionIndex = nullptr,
                         engine::SceneManager* scenes = nullptr);

  void ReportAchievement(std::string_view name) override;
  void CheckMission(int kind) override;
  void ShowCollectibles() override;
  bool ShowMissionPopup() override;

  void ChangeState(StateID state) override;
  void HideMissionPopup() override;
  void RequestInterstitial(std::string_view placement) override;
  void LoadSceneWithEnergySystem() override;
  void CloseResultsScreen() override;
  void ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen) override;
  int numberOfReviveUsed() const override;
  int maxAdWatchCounttoRevive() const override;

  int pauseMissionIndex() const { return *pauseMissionIndex_; }

private:
  platform::Logger& logger_;
  BattleSeams* next_;
  MissionHandler* missionHandler_;
  MissionMenuModel* missionMenu_;
  AchievementManager* achievements_;
  int ownPauseMissionIndex_ = -1;
  int* pauseMissionIndex_;
};

}  // namespace ir::game
