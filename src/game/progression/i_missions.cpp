/*
 * Answers mission requests with trace events alone: calls that pass no values on go through
 * Record, while the popup and the gameplay time build their own events to carry extra fields. No
 * method defined here changes the object, so its queries answer the same before and after such
 * calls.
 */
#include "game/progression/i_missions.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

void AbsentMissions::Record(std::string_view call) {
  // Asking first means the field list is built only when the trace will take it.
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

void AbsentMissions::ShowInGameMissionPopup(StateID screen, int missionIndex) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "MissionMenuState.ShowInGameMissionPopup"},
                          {"screen", static_cast<int>(screen)},
                          {"missionIndex", missionIndex}});
}
void AbsentMissions::HideInGameMissionPopup() { Record("MissionMenuState.currentMissionPopup.hide"); }
// The index is dropped, so ticks for different missions leave identical events.
void AbsentMissions::ShowInGameMissionTick(int) { Record("MissionMenuState.tickCompleted"); }
void AbsentMissions::HideStatisticsScreen() { Record("MissionMenuState.statisticsScreen.hide"); }
void AbsentMissions::ResetSingleRunVariables() { Record("MissionHandler.ResetSingleRunVariables"); }
void AbsentMissions::SetLevelScreenMissionProgress() { Record("MissionMenuState.SetLevelScreenMissionProgress"); }
void AbsentMissions::ClearHelmetUpgrade() { Record("MissionHandler.IsHelmetUpgrade.clear"); }
void AbsentMissions::ClearRankUpgrade() { Record("MissionHandler.isRankUpgrade.clear"); }
void AbsentMissions::SetUnlockMissionFlag(bool) { Record("MissionMenuState.SetUnlockMissionFlag"); }
void AbsentMissions::AddTotalGameplayTime(int64_t seconds) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "MissionHandler.TotalGameplayTimeAllCastel"}, {"add", seconds}});
}
ReviveMissionText AbsentMissions::SetMissionTextForRevive() {
  Record("MissionHandler.SetMissionTextForRevive");
  // Both mission names are blank and both differences 0.
  return {};
}
void AbsentMissions::AddTotalRevive() { Record("MissionHandler.TotalRevive"); }

// The result can be null, so callers must test it.
std::shared_ptr<IMissions> ResolveMissions(DependencyResolver& resolver) { return resolver.Resolve<IMissions>(); }

}  // namespace ir::game
