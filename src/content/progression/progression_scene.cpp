/*
 * Creates one scene's mission model, handler and battle seams, links them and points the
 * process-wide missions at them; when the component is destroyed it undoes that link. The
 * run-start popup goes to the mission screen once one is set, and to the base seams until then.
 */
#include "content/progression/progression_scene.h"

#include "content/progression/mission_art.h"
#include "engine/scene.h"
#include "game/core/game.h"
#include "game/progression/achievements.h"
#include "game/screens/mission_menu_state.h"

namespace ir::content {

bool MissionBattleSeams::ShowMissionPopup() {
  if (!screen) return ProgressionBattleSeams::ShowMissionPopup();
  const bool shown = screen->ShowInGameMissionPopup(game::StateID::InGameMenuState, -1);
  trace_.Event("mission_popup", {{"shown", shown}});
  return shown;
}

// The base version runs even when the screen hid its popup, unlike showing, where the base serves
// just as the replacement for a missing screen.
void MissionBattleSeams::HideMissionPopup() {
  if (screen) screen->HideInGameMissionPopup();
  ProgressionBattleSeams::HideMissionPopup();
}

void ProgressionScene::OnDestroy() {
  if (missions) missions->Detach();
  // Points the handler back at the model owned here. Members are destroyed in reverse order, so
  // the model outlives the handler and this link stays valid to the end.
  if (handler) handler->missionMenuState = model.get();
}

ProgressionScene& BuildProgressionParts(engine::Scene& scene, game::Game& game, game::BattleSeams* next,
                                        int* pauseMissionIndex) {
  auto& parts = scene.CreateGameObject("Progression").AddComponent<ProgressionScene>();
  parts.model = std::make_unique<game::MissionMenuModel>(game.global(), game.balanceTables(), game.analytics(),
                                                         MissionScreenTexts::RankNames());
  parts.handler =
      std::make_unique<game::MissionHandler>(game.global(), game.balanceTables().MissionHandler,
                                             game.missionHandlerStatics(), game.analytics(), parts.model.get());
  // The handler needs the model in its constructor, so the link in the other direction can be set
  // only now.
  parts.model->missionHandler = parts.handler.get();
  parts.seams = std::make_unique<MissionBattleSeams>(game.trace(), game.log(), next, parts.handler.get(),
                                                     parts.model.get(), &game.achievementManager(), pauseMissionIndex,
                                                     &game.engine().sceneManager());
  parts.missions = &EnsureMissions(game);
  parts.missions->Attach(parts.handler.get(), parts.model.get(), nullptr);
  return parts;
}

}  // namespace ir::content
