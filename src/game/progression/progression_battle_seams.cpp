/*
 * Battle requests are split between the progression parts and the next seams in the chain.
 * Achievement, mission and collectible requests first run the base version, which records them,
 * and then reach their progression part if it is present. The popup request is answered by the
 * mission menu and traced with its result. The remaining requests go to either the next seams or
 * the base defaults, not both, so a request is not handled twice.
 */
#include "game/progression/progression_battle_seams.h"

#include <string>

namespace ir::game {

// The pointers are kept as given and not owned, so their objects must outlive this one.
// pauseMissionIndex_ is never null after this, which lets ShowMissionPopup and the getter
// dereference it without a check. When it points at this object's own member, it stays valid only
// as long as the object does.
ProgressionBattleSeams::ProgressionBattleSeams(platform::Trace& trace, platform::Logger& logger, BattleSeams* next,
                                               MissionHandler* missionHandler, MissionMenuModel* missionMenu,
                                               AchievementManager* achievements, int* pauseMissionIndex,
                                               engine::SceneManager* scenes)
    : BattleSeams(trace, scenes),
      logger_(logger),
      next_(next),
      missionHandler_(missionHandler),
      missionMenu_(missionMenu),
      achievements_(achievements),
      pauseMissionIndex_(pauseMissionIndex != nullptr ? pauseMissionIndex : &ownPauseMissionIndex_) {}

void ProgressionBattleSeams::ReportAchievement(std::string_view name) {
  BattleSeams::ReportAchievement(name);
  if (achievements_ == nullptr) return;
  // The battle reports achievements as text. A name with no matching enumerator is logged and
  // dropped, so a misspelling does not stop the battle.
  if (std::optional<Achievements> a = AchievementFromName(name)) {
    achievements_->CheckAchievement(*a);
  } else {
    logger_.Warning("AchievementManager: the battle reported an unknown achievement \"" + std::string(name) + "\"");
  }
}

void ProgressionBattleSeams::CheckMission(int kind) {
  BattleSeams::CheckMission(kind);
  if (missionHandler_ != nullptr) missionHandler_->CheckMission(kind);
}

void ProgressionBattleSeams::ShowCollectibles() {
  BattleSeams::ShowCollectibles();
  if (missionHandler_ != nullptr) missionHandler_->ShowInGameCollectibles();
}

bool ProgressionBattleSeams::ShowMissionPopup() {
  // Without a menu the answer is false and the recorded mission stays untouched. The base version
  // is not called here, because the event has to carry the real answer.
  const bool shown = missionMenu_ != nullptr && missionMenu_->ShowRunStartPopup(*pauseMissionIndex_);
  trace_.Event("mission_popup", {{"shown", shown}});
  return shown;
}

// ---- Requests that are not the progression's: passed on ----

void ProgressionBattleSeams::ChangeState(StateID state) {
  // A single choice of receiver: the base default runs only at the end of the chain. The forwards
  // below follow the same pattern.
  next_ != nullptr ? next_->ChangeState(state) : BattleSeams::ChangeState(state);
}
void ProgressionBattleSeams::HideMissionPopup() {
  next_ != nullptr ? next_->HideMissionPopup() : BattleSeams::HideMissionPopup();
}
void ProgressionBattleSeams::RequestInterstitial(std::string_view placement) {
  next_ != nullptr ? next_->RequestInterstitial(placement) : BattleSeams::RequestInterstitial(placement);
}
void ProgressionBattleSeams::LoadSceneWithEnergySystem() {
  next_ != nullptr ? next_->LoadSceneWithEnergySystem() : BattleSeams::LoadSceneWithEnergySystem();
}
void ProgressionBattleSeams::CloseResultsScreen() {
  next_ != nullptr ? next_->CloseResultsScreen() : BattleSeams::CloseResultsScreen();
}
void ProgressionBattleSeams::ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen) {
  next_ != nullptr ? next_->ReportScreenShown(currentScreen, sourceScreen)
                   : BattleSeams::ReportScreenShown(currentScreen, sourceScreen);
}
int ProgressionBattleSeams::numberOfReviveUsed() const {
  // Queries follow the same route, so the revive figures come from the object that also handles
  // the forwarded requests.
  return next_ != nullptr ? next_->numberOfReviveUsed() : BattleSeams::numberOfReviveUsed();
}
int ProgressionBattleSeams::maxAdWatchCounttoRevive() const {
  return next_ != nullptr ? next_->maxAdWatchCounttoRevive() : BattleSeams::maxAdWatchCounttoRevive();
}

}  // namespace ir::game
