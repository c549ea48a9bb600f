#include "game/screens/later_parts.h"

#include "engine/scene_manager.h"
#include "platform/trace.h"

namespace ir::game {

void LaterParts::Record(std::string_view call) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

bool LaterParts::CheckEnergyPoints() {
  Record("EnergySystem.CheckEnergyPoints");
  return true;
}
void LaterParts::LoadSceneWithEnergySystem() {
  Record("EnergySystem.LoadSceneWithEnergySystem");
  scenes_.LoadScene("LandscapeScene");
}
void LaterParts::RefreshEnergyDisplay() { Record("EnergySystem.SetEnergyPoints"); }
void LaterParts::ShowEnergyHUD(bool) { Record("EnergySystem.healthLableHUD"); }
void LaterParts::SetVideoAdsButton() { Record("EnergySystem.SetVideoAdsButton"); }
void LaterParts::ShowEPTimeBar(bool) { Record("EnergySystem.ShowEPTimeBar"); }
void LaterParts::SetHUDEPText(int32_t) { Record("EnergySystem.HUDEPText"); }
int32_t LaterParts::EnergyPoints() { return 0; }
bool LaterParts::EnergyPopupShown() { return false; }
void LaterParts::CloseEnergyPopup() { Record("EnergySystem.energyPopup"); }
void LaterParts::SetPlusButtonEnabled(bool) { Record("EnergySystem.plusButtonEnabled"); }
bool LaterParts::LoginSuccessPopupShown() { return false; }
void LaterParts::OnClickLoginSuccessPopup() { Record("EnergySystem.OnClickLoginSuccessPopup"); }
void LaterParts::SetLogInPopup(const std::string&, const std::string&) { Record("EnergySystem.SetLogInPopup"); }
void LaterParts::ShowRemoveEPEffect() { Record("EnergySystem.ShowRemoveEPEffect"); }
void LaterParts::ShowAddEffect(int32_t, const std::string&, std::function<void()> onLastHeart) {
  Record("EnergySystem.ShowAddEffect");
  if (onLastHeart) onLastHeart();
}

bool LaterParts::LocalUserAuthenticated() { return false; }
bool LaterParts::CheckAuthentication() { return checkAuthentication_; }
void LaterParts::SetCheckAuthentication(bool value) {
  Record("GooglePlayServices.CheckAuthentication");
  checkAuthentication_ = value;
}
void LaterParts::DisplayLeaderboard() { Record("GooglePlayServices.DisplayLeaderboard"); }
void LaterParts::DisplayAchievement() { Record("GooglePlayServices.DisplayAchievement"); }
void LaterParts::GPGLogin() { Record("GooglePlayServices.GPGLogin"); }
void LaterParts::GPGInit() { Record("GooglePlayServices.GPGInit"); }
void LaterParts::ReportScore(int64_t score, const std::string& leaderboardId) {
  if (trace_.Enabled())
    trace_.Event("seam",
                 {{"call", "GooglePlayServices.ReportScore"}, {"score", score}, {"leaderboard", leaderboardId}});
}
void LaterParts::CheckAchievement(const std::string& achievement) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "AchievementManager.CheckAchievement"}, {"achievement", achievement}});
}

bool LaterParts::AnyItemUnlocked() { return anyItemUnlocked_; }
void LaterParts::SetAnyItemUnlocked(bool value) { anyItemUnlocked_ = value; }
void LaterParts::ShowInGameMissionPopup(StateID screen, int missionIndex) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "MissionMenuState.ShowInGameMissionPopup"},
                          {"screen", static_cast<int>(screen)},
                          {"missionIndex", missionIndex}});
}
void LaterParts::HideInGameMissionPopup() { Record("MissionMenuState.currentMissionPopup.hide"); }
void LaterParts::ShowInGameMissionTick(int) { Record("MissionMenuState.tickCompleted"); }
bool LaterParts::StatisticsScreenShown() { return false; }
void LaterParts::HideStatisticsScreen() { Record("MissionMenuState.statisticsScreen.hide"); }
void LaterParts::ResetSingleRunVariables() { Record("MissionHandler.ResetSingleRunVariables"); }
void LaterParts::SetLevelScreenMissionProgress() { Record("MissionMenuState.SetLevelScreenMissionProgress"); }
bool LaterParts::IsHelmetUpgrade() { return false; }
void LaterParts::ClearHelmetUpgrade() { Record("MissionHandler.IsHelmetUpgrade.clear"); }
bool LaterParts::IsRankUpgrade() { return false; }
void LaterParts::ClearRankUpgrade() { Record("MissionHandler.isRankUpgrade.clear"); }
int32_t LaterParts::GetCurrentMissionEnergyPoints() { return 0; }
void LaterParts::SetUnlockMissionFlag(bool) { Record("MissionMenuState.SetUnlockMissionFlag"); }
void LaterParts::AddTotalGameplayTime(int64_t seconds) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "MissionHandler.TotalGameplayTimeAllCastel"}, {"add", seconds}});
}

ReviveMissionText LaterParts::SetMissionTextForRevive() {
  Record("MissionHandler.SetMissionTextForRevive");
  return {};
}
void LaterParts::AddTotalRevive() { Record("MissionHandler.TotalRevive"); }

void LaterParts::EnableRateUsPopup() { Record("RateUs.EnableRateUsPopup"); }
bool LaterParts::RateUsOnBack() { return false; }
void LaterParts::OniOSMediaSharingClick() { Record("GeneralSharing.OniOSMediaSharingClick"); }
void LaterParts::OnAndroidMediaSharingClick() { Record("GeneralSharing.OnAndroidMediaSharingClick"); }

}  // namespace ir::game
