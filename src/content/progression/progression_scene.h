#pragma once
// The progression inside the main scene: the mission screen's model, the
// mission handler and the battle's progression seams (one set per scene
// load, owned by a ProgressionScene component), and the screens' LaterParts
// calls for missions and achievements (ProgressionLaterParts, one per
// process, pointed at the current scene's parts at every build).
//
// The main scene's builder uses it in two steps: BuildProgressionParts
// before the battle world (the battle's seams must exist first), then
// BuildMissionScreen (mission_screen.h) once the screens are built.
#include <memory>

#include "engine/behaviour.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_handler_statics.h"
#include "game/progression/mission_menu_model.h"
#include "game/progression/progression_battle_seams.h"
#include "game/screens/later_parts.h"

namespace ir::engine {
class Scene;
}
namespace ir::game {
class Game;
class MissionMenuState;
}  // namespace ir::game

namespace ir::content {

// The screens' calls into the mission screen, the mission handler and the
// achievements. While no scene is attached (between scenes, or in a scene
// without progression) every call keeps the LaterParts default.
class ProgressionLaterParts : public game::LaterParts {
public:
  ProgressionLaterParts(platform::Trace& trace, engine::SceneManager& scenes, platform::Logger& log,
                        game::MissionHandlerStatics& statics, game::AchievementManager* achievements);

  void Attach(game::MissionHandler* handler, game::MissionMenuModel* model, game::MissionMenuState* screen);
  void Detach() { Attach(nullptr, nullptr, nullptr); }

  bool AnyItemUnlocked() override;
  void SetAnyItemUnlocked(bool value) override;
  void ShowInGameMissionPopup(game::StateID screen, int levelId) override;
  void HideInGameMissionPopup() override;
  void ShowInGameMissionTick(int missionIndex) override;
  bool StatisticsScreenShown() override;
  void HideStatisticsScreen() override;
  void ResetSingleRunVariables() override;
  void SetLevelScreenMissionProgress() override;
  bool IsHelmetUpgrade() override;
  void ClearHelmetUpgrade() override;
  bool IsRankUpgrade() override;
  void ClearRankUpgrade() override;
  // The reward of the last completed mission (what the announcement granted).
  int32_t GetCurrentMissionEnergyPoints() override;
  void SetUnlockMissionFlag(bool value) override;
  void AddTotalGameplayTime(int64_t seconds) override;
  game::ReviveMissionText SetMissionTextForRevive() override;
  void AddTotalRevive() override;

private:
  platform::Logger& log_;
  game::MissionHandlerStatics& statics_;
  game::AchievementManager* achievements_;
  game::MissionHandler* handler_ = nullptr;
  game::MissionMenuModel* model_ = nullptr;
  game::MissionMenuState* screen_ = nullptr;
};

// The battle's seams with the mission screen's run-start popup: the popup
// is shown (and hidden when the fight starts) on the screen's objects.
class MissionBattleSeams : public game::ProgressionBattleSeams {
public:
  using ProgressionBattleSeams::ProgressionBattleSeams;
  game::MissionMenuState* screen = nullptr;

  bool ShowMissionPopup() override;
  void HideMissionPopup() override;
};

// One scene's progression objects. Destroyed with the scene; it detaches the
// process-wide LaterParts from them first.
class ProgressionScene : public engine::Behaviour {
public:
  std::unique_ptr<game::MissionMenuModel> model;
  std::unique_ptr<game::MissionHandler> handler;
  std::unique_ptr<MissionBattleSeams> seams;
  ProgressionLaterParts* later = nullptr;
  game::MissionMenuState* screen = nullptr;

protected:
  void OnDestroy() override;
};

// Creates the model, the handler (which repairs the stored ladder now) and
// the seams the battle is to use (`next` gets every request that is not the
// progression's). `pauseMissionIndex` is the pause screen's record.
ProgressionScene& BuildProgressionParts(engine::Scene& scene, game::Game& game, game::BattleSeams* next,
                                        ProgressionLaterParts* later, int* pauseMissionIndex);

}  // namespace ir::content
