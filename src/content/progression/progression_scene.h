#pragma once
// The progression inside the main scene: the mission screen's model, the
// mission handler and the battle's progression seams (one set per scene
// load, owned by a ProgressionScene component) with the process's missions
// (ProgressionMissions) pointed at them at every build.
//
// The main scene's builder uses it in two steps: BuildProgressionParts
// before the battle world (the battle's seams must exist first), then
// BuildMissionScreen (mission_screen.h) once the screens are built.
#include <memory>

#include "content/progression/progression_missions.h"
#include "engine/behaviour.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_handler_statics.h"
#include "game/progression/mission_menu_model.h"
#include "game/progression/progression_battle_seams.h"

namespace ir::engine {
class Scene;
}
namespace ir::game {
class Game;
class MissionMenuState;
}  // namespace ir::game

namespace ir::content {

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
// process-wide missions from them first.
class ProgressionScene : public engine::Behaviour {
public:
  std::unique_ptr<game::MissionMenuModel> model;
  std::unique_ptr<game::MissionHandler> handler;
  std::unique_ptr<MissionBattleSeams> seams;
  ProgressionMissions* missions = nullptr;
  game::MissionMenuState* screen = nullptr;

protected:
  void OnDestroy() override;
};

// Creates the model, the handler (which repairs the stored ladder now) and
// the seams the battle is to use (`next` gets every request that is not the
// progression's), and attaches the process's missions (EnsureMissions) to
// them. `pauseMissionIndex` is the pause screen's record.
ProgressionScene& BuildProgressionParts(engine::Scene& scene, game::Game& game, game::BattleSeams* next,
                                        int* pauseMissionIndex);

}  // namespace ir::content
