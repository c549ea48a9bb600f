/*
 * Supplies the default behaviour for parts of the game that are absent: actions write a "seam"
 * trace event and questions return a fixed neutral value. Two flags are real state,
 * anyItemUnlocked_ and checkAuthentication_, whose setters store what the getters return. Calls
 * with an argument worth tracing build their own event, and the rest go through Record.
 */
#include "game/screens/later_parts.h"

#include "engine/scene_manager.h"
#include "platform/trace.h"

namespace ir::game {

void LaterParts::Record(std::string_view call) {
  // Tested first so that no event is built while tracing is off.
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

// Yes-or-no questions like this one answer without a trace event, so code that asks every frame
// does not flood the trace.
bool LaterParts::LocalUserAuthenticated() { return false; }
bool LaterParts::CheckAuthentication() { return checkAuthentication_; }
void LaterParts::SetCheckAuthentication(bool value) {
  Record("GooglePlayServices.CheckAuthentication");
  // Kept after the trace so that CheckAuthentication returns the last value set; it is false until
  // then.
  checkAuthentication_ = value;
}
void LaterParts::DisplayLeaderboard() { Record("GooglePlayServices.DisplayLeaderboard"); }
void LaterParts::DisplayAchievement() { Record("GooglePlayServices.DisplayAchievement"); }
void LaterParts::GPGLogin() { Record("GooglePlayServices.GPGLogin"); }
void LaterParts::GPGInit() { Record("GooglePlayServices.GPGInit"); }
void LaterParts::ReportScore(int64_t score, const std::string& leaderboardId) {
  // Builds the event itself because Record carries only the name of the call.
  if (trace_.Enabled())
    trace_.Event("seam",
                 {{"call", "GooglePlayServices.ReportScore"}, {"score", score}, {"leaderboard", leaderboardId}});
}
void LaterParts::CheckAchievement(const std::string& achievement) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "AchievementManager.CheckAchievement"}, {"achievement", achievement}});
}

bool LaterParts::FacebookExists() { return false; }
void LaterParts::CheckFBButtonStatus() { Record("FacebookManger.CheckFBButtonStatus"); }
bool LaterParts::FacebookPopupShown() { return false; }
void LaterParts::HideFacebookPopup() { Record("FacebookManger.HidePopup"); }
bool LaterParts::FacebookLoggedIn() { return false; }
UserFriendData LaterParts::FriendData() { return {}; }
// The url is dropped and does not appear in the trace either.
void LaterParts::LoadFriendPicture(const std::string&) { Record("WatchVideoState.LoadTexture"); }

bool LaterParts::AnyItemUnlocked() { return anyItemUnlocked_; }
// Stores without a trace event, unlike SetCheckAuthentication, so a flag cleared by a caller
// really reads as cleared afterwards.
void LaterParts::SetAnyItemUnlocked(bool value) { anyItemUnlocked_ = value; }
void LaterParts::ShowInGameMissionPopup(StateID screen, int missionIndex) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "MissionMenuState.ShowInGameMissionPopup"},
                          {"screen", static_cast<int>(screen)},
                          {"missionIndex", missionIndex}});
}
void LaterParts::HideInGameMissionPopup() { Record("MissionMenuState.currentMissionPopup.hide"); }
// The mission index is ignored and left out of the event.
void LaterParts::ShowInGameMissionTick(int) { Record("MissionMenuState.tickCompleted"); }
bool LaterParts::StatisticsScreenShown() { return false; }
void LaterParts::HideStatisticsScreen() { Record("MissionMenuState.statisticsScreen.hide"); }
void LaterParts::ResetSingleRunVariables() { Record("MissionHandler.ResetSingleRunVariables"); }
void LaterParts::SetLevelScreenMissionProgress() { Record("MissionMenuState.SetLevelScreenMissionProgress"); }
bool LaterParts::IsHelmetUpgrade() { return false; }
// IsHelmetUpgrade is false by default, so there is nothing to reset and the call is only reported;
// the rank pair below works the same way.
void LaterParts::ClearHelmetUpgrade() { Record("MissionHandler.IsHelmetUpgrade.clear"); }
bool LaterParts::IsRankUpgrade() { return false; }
void LaterParts::ClearRankUpgrade() { Record("MissionHandler.isRankUpgrade.clear"); }
// Zero is neutral for callers that subtract it: 12 energy points less 0 stay 12.
int32_t LaterParts::GetCurrentMissionEnergyPoints() { return 0; }
void LaterParts::SetUnlockMissionFlag(bool) { Record("MissionMenuState.SetUnlockMissionFlag"); }
void LaterParts::AddTotalGameplayTime(int64_t seconds) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "MissionHandler.TotalGameplayTimeAllCastel"}, {"add", seconds}});
}

ReviveMissionText LaterParts::SetMissionTextForRevive() {
  Record("MissionHandler.SetMissionTextForRevive");
  // A default-built result, which stands for no mission to pitch.
  return {};
}
void LaterParts::AddTotalRevive() { Record("MissionHandler.TotalRevive"); }

void LaterParts::EnableRateUsPopup() { Record("RateUs.EnableRateUsPopup"); }
// False means the back press was not consumed, so the caller goes on with its own handling.
bool LaterParts::RateUsOnBack() { return false; }
void LaterParts::OniOSMediaSharingClick() { Record("GeneralSharing.OniOSMediaSharingClick"); }
void LaterParts::OnAndroidMediaSharingClick() { Record("GeneralSharing.OnAndroidMediaSharingClick"); }

}  // namespace ir::game
