/*
 * Passes mission requests on to whichever of the scene's handler, model and screen is attached,
 * and to the absent_ fallback when the part a request needs is null. Methods test the pointers
 * separately, so a scene that has a handler and model but no screen yet is already served in part.
 * The three pointers are borrowed from the scene: Detach has to run before those objects are
 * destroyed, or later calls would reach freed memory. EnsureMissions makes the one instance and
 * puts it in the service registry, where it stays between scenes.
 */
#include "content/progression/progression_missions.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "game/core/game.h"
#include "game/screens/mission_menu_state.h"

namespace ir::content {

// Replaces all three pointers at once, so a later call that adds the screen must pass the handler
// and model again; a null argument drops that part and its requests go to the fallback.
void ProgressionMissions::Attach(game::MissionHandler* handler, game::MissionMenuModel* model,
                                 game::MissionMenuState* screen) {
  handler_ = handler;
  model_ = model;
  screen_ = screen;
}

bool ProgressionMissions::AnyItemUnlocked() { return model_ ? model_->anyItemUnlocked() : absent_.AnyItemUnlocked(); }

void ProgressionMissions::SetAnyItemUnlocked(bool value) {
  if (model_)
    model_->set_anyItemUnlocked(value);
  else
    absent_.SetAnyItemUnlocked(value);
}

void ProgressionMissions::ShowInGameMissionPopup(game::StateID screen, int missionIndex) {
  if (screen_)
    screen_->ShowInGameMissionPopup(screen, missionIndex);
  else
    absent_.ShowInGameMissionPopup(screen, missionIndex);
}

void ProgressionMissions::HideInGameMissionPopup() {
  if (screen_)
    screen_->HideInGameMissionPopup();
  else
    absent_.HideInGameMissionPopup();
}

void ProgressionMissions::ShowInGameMissionTick(int missionIndex) {
  if (screen_)
    screen_->ShowInGameMissionTick(missionIndex);
  else
    absent_.ShowInGameMissionTick(missionIndex);
}

bool ProgressionMissions::StatisticsScreenShown() {
  return screen_ ? screen_->StatisticsScreenShown() : absent_.StatisticsScreenShown();
}

void ProgressionMissions::HideStatisticsScreen() {
  if (screen_)
    screen_->HideStatisticsScreen();
  else
    absent_.HideStatisticsScreen();
}

void ProgressionMissions::ResetSingleRunVariables() {
  if (handler_)
    handler_->ResetSingleRunVariables();
  else
    absent_.ResetSingleRunVariables();
}

void ProgressionMissions::SetLevelScreenMissionProgress() {
  if (screen_)
    screen_->SetLevelScreenMissionProgress();
  else
    absent_.SetLevelScreenMissionProgress();
}

bool ProgressionMissions::IsHelmetUpgrade() {
  return handler_ ? handler_->IsHelmetUpgrade() : absent_.IsHelmetUpgrade();
}

void ProgressionMissions::ClearHelmetUpgrade() {
  if (handler_)
    handler_->set_IsHelmetUpgrade(false);
  else
    absent_.ClearHelmetUpgrade();
}

int32_t ProgressionMissions::GetCurrentMissionEnergyPoints() {
  return handler_ ? handler_->GetCurrentMissionEnergyPoints(false) : absent_.GetCurrentMissionEnergyPoints();
}

// Tries the screen first, then the model, and falls back last, so the flag still reaches the model
// while no screen is attached. The rank texts are refreshed on the screen path alone.
void ProgressionMissions::SetUnlockMissionFlag(bool value) {
  if (screen_) {
    screen_->SetUnlockMissionFlag(value);
    // The rank announcement also brings the rank-progress texts up to date.
    if (value) screen_->SetPlayerRankText();
  } else if (model_)
    model_->SetUnlockMissionFlag(value);
  else
    absent_.SetUnlockMissionFlag(value);
}

game::ReviveMissionText ProgressionMissions::SetMissionTextForRevive() {
  return handler_ ? handler_->SetMissionTextForRevive() : absent_.SetMissionTextForRevive();
}

void ProgressionMissions::AddTotalRevive() {
  if (!handler_) {
    absent_.AddTotalRevive();
    return;
  }
  // At the largest 32-bit value the count stays where it is, because adding one more would be
  // signed overflow.
  if (handler_->TotalRevive() < std::numeric_limits<int32_t>::max())
    handler_->set_TotalRevive(handler_->TotalRevive() + 1);
}

void ProgressionMissions::AddTotalGameplayTime(int64_t seconds) {
  if (!handler_) {
    absent_.AddTotalGameplayTime(seconds);
    return;
  }
  // A negative or absurd run length (a clock gone backwards) adds nothing;
  // the stored total saturates instead of wrapping.
  if (seconds <= 0) return;
  // The sum is formed in 64 bits and then capped: a stored 2147483600 plus 100 seconds gives
  // 2147483700, which is kept as 2147483647.
  const int64_t total = static_cast<int64_t>(handler_->TotalGameplayTimeAllCastel()) + seconds;
  handler_->set_TotalGameplayTimeAllCastel(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

// Looks in the registry before making anything, so repeated calls return the same object. Both
// registrations share ownership of it, so a lookup by either type reaches the same attached parts.
ProgressionMissions& EnsureMissions(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<ProgressionMissions>()) return *existing;
  auto missions = std::make_shared<ProgressionMissions>(game.trace(), game.missionHandlerStatics());
  resolver.Register<ProgressionMissions>(missions);
  resolver.Register<game::IMissions>(std::static_pointer_cast<game::IMissions>(missions));
  return *missions;
}

}  // namespace ir::content
