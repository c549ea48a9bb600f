#include "content/progression/progression_scene.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "content/progression/mission_art.h"
#include "engine/scene.h"
#include "game/core/game.h"
#include "game/progression/achievements.h"
#include "game/screens/mission_menu_state.h"

namespace ir::content {

ProgressionLaterParts::ProgressionLaterParts(platform::Trace& trace, engine::SceneManager& scenes,
                                             platform::Logger& log, game::MissionHandlerStatics& statics,
                                             game::AchievementManager* achievements)
    : LaterParts(trace, scenes), log_(log), statics_(statics), achievements_(achievements) {}

void ProgressionLaterParts::Attach(game::MissionHandler* handler, game::MissionMenuModel* model,
                                   game::MissionMenuState* screen) {
  handler_ = handler;
  model_ = model;
  screen_ = screen;
}

bool ProgressionLaterParts::AnyItemUnlocked() {
  return model_ ? model_->anyItemUnlocked() : LaterParts::AnyItemUnlocked();
}

void ProgressionLaterParts::SetAnyItemUnlocked(bool value) {
  if (model_)
    model_->set_anyItemUnlocked(value);
  else
    LaterParts::SetAnyItemUnlocked(value);
}

void ProgressionLaterParts::ShowInGameMissionPopup(game::StateID screen, int levelId) {
  if (screen_)
    screen_->ShowInGameMissionPopup(screen, levelId);
  else
    LaterParts::ShowInGameMissionPopup(screen, levelId);
}

void ProgressionLaterParts::HideInGameMissionPopup() {
  if (screen_)
    screen_->HideInGameMissionPopup();
  else
    LaterParts::HideInGameMissionPopup();
}

void ProgressionLaterParts::ShowInGameMissionTick(int missionIndex) {
  if (screen_)
    screen_->ShowInGameMissionTick(missionIndex);
  else
    LaterParts::ShowInGameMissionTick(missionIndex);
}

bool ProgressionLaterParts::StatisticsScreenShown() {
  return screen_ ? screen_->StatisticsScreenShown() : LaterParts::StatisticsScreenShown();
}

void ProgressionLaterParts::HideStatisticsScreen() {
  if (screen_)
    screen_->HideStatisticsScreen();
  else
    LaterParts::HideStatisticsScreen();
}

void ProgressionLaterParts::ResetSingleRunVariables() {
  if (handler_)
    handler_->ResetSingleRunVariables();
  else
    LaterParts::ResetSingleRunVariables();
}

void ProgressionLaterParts::SetLevelScreenMissionProgress() {
  if (screen_)
    screen_->SetLevelScreenMissionProgress();
  else
    LaterParts::SetLevelScreenMissionProgress();
}

bool ProgressionLaterParts::IsHelmetUpgrade() {
  return handler_ ? handler_->IsHelmetUpgrade() : LaterParts::IsHelmetUpgrade();
}

void ProgressionLaterParts::ClearHelmetUpgrade() {
  if (handler_)
    handler_->set_IsHelmetUpgrade(false);
  else
    LaterParts::ClearHelmetUpgrade();
}

bool ProgressionLaterParts::IsRankUpgrade() { return statics_.isRankUpgrade; }
void ProgressionLaterParts::ClearRankUpgrade() { statics_.isRankUpgrade = false; }

int32_t ProgressionLaterParts::GetCurrentMissionEnergyPoints() {
  return handler_ ? handler_->GetCurrentMissionEnergyPoints(false) : LaterParts::GetCurrentMissionEnergyPoints();
}

void ProgressionLaterParts::SetUnlockMissionFlag(bool value) {
  if (screen_) {
    screen_->SetUnlockMissionFlag(value);
    // The rank announcement also brings the rank-progress texts up to date.
    if (value) screen_->SetPlayerRankText();
  } else if (model_)
    model_->SetUnlockMissionFlag(value);
  else
    LaterParts::SetUnlockMissionFlag(value);
}

game::ReviveMissionText ProgressionLaterParts::SetMissionTextForRevive() {
  return handler_ ? handler_->SetMissionTextForRevive() : LaterParts::SetMissionTextForRevive();
}

void ProgressionLaterParts::AddTotalRevive() {
  if (!handler_) {
    LaterParts::AddTotalRevive();
    return;
  }
  if (handler_->TotalRevive() < std::numeric_limits<int32_t>::max())
    handler_->set_TotalRevive(handler_->TotalRevive() + 1);
}

void ProgressionLaterParts::AddTotalGameplayTime(int64_t seconds) {
  if (!handler_) {
    LaterParts::AddTotalGameplayTime(seconds);
    return;
  }
  // A negative or absurd run length (a clock gone backwards) adds nothing;
  // the stored total saturates instead of wrapping.
  if (seconds <= 0) return;
  const int64_t total = static_cast<int64_t>(handler_->TotalGameplayTimeAllCastel()) + seconds;
  handler_->set_TotalGameplayTimeAllCastel(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

bool MissionBattleSeams::ShowMissionPopup() {
  if (!screen) return ProgressionBattleSeams::ShowMissionPopup();
  const bool shown = screen->ShowInGameMissionPopup(game::StateID::InGameMenuState, -1);
  trace_.Event("mission_popup", {{"shown", shown}});
  return shown;
}

void MissionBattleSeams::HideMissionPopup() {
  if (screen) screen->HideInGameMissionPopup();
  ProgressionBattleSeams::HideMissionPopup();
}

void ProgressionScene::OnDestroy() {
  if (later) later->Detach();
  if (handler) handler->missionMenuState = model.get();
}

ProgressionScene& BuildProgressionParts(engine::Scene& scene, game::Game& game, game::BattleSeams* next,
                                        ProgressionLaterParts* later, int* pauseMissionIndex) {
  auto& parts = scene.CreateGameObject("Progression").AddComponent<ProgressionScene>();
  parts.model = std::make_unique<game::MissionMenuModel>(game.global(), game.balanceTables(), game.analytics(),
                                                         MissionScreenTexts::RankNames());
  parts.handler =
      std::make_unique<game::MissionHandler>(game.global(), game.balanceTables().MissionHandler,
                                             game.missionHandlerStatics(), game.analytics(), parts.model.get());
  parts.model->missionHandler = parts.handler.get();
  parts.seams = std::make_unique<MissionBattleSeams>(game.trace(), game.log(), next, parts.handler.get(),
                                                     parts.model.get(), &game.achievementManager(), pauseMissionIndex,
                                                     &game.engine().sceneManager());
  parts.later = later;
  if (later) later->Attach(parts.handler.get(), parts.model.get(), nullptr);
  return parts;
}

}  // namespace ir::content
