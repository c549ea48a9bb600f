/*
 * Default answers to the battle's requests: each one is written to the trace as an event with its
 * arguments, and no real service is called. Only the reload goes further and loads a scene when a
 * scene manager was given.
 */
#include "game/battle/battle_seams.h"

#include "engine/scene_manager.h"

namespace ir::game {

void BattleSeams::ChangeState(StateID state) {
  // The state is recorded both by name and by number.
  trace_.Event("screen_request", {{"state", StateIDName(state)}, {"id", static_cast<int>(state)}});
}
// These two come many times a run: built field by field (a braced list
// builds and copies a pair array per field).
void BattleSeams::ReportAchievement(std::string_view name) {
  nlohmann::json fields(nlohmann::json::value_t::object);
  fields["name"] = name;
  trace_.Event("achievement", fields);
}
void BattleSeams::CheckMission(int kind) {
  nlohmann::json fields(nlohmann::json::value_t::object);
  fields["kind"] = kind;
  trace_.Event("mission_check", fields);
}
void BattleSeams::ShowCollectibles() { trace_.Event("mission_collectibles", nlohmann::json::object()); }
bool BattleSeams::ShowMissionPopup() {
  trace_.Event("mission_popup", {{"shown", false}});
  // False tells the caller that no mission is on show, matching the "shown" value just traced.
  return false;
}
void BattleSeams::HideMissionPopup() { trace_.Event("mission_popup_hide", nlohmann::json::object()); }
void BattleSeams::RequestInterstitial(std::string_view placement) {
  trace_.Event("ad_request", {{"placement", placement}});
}
void BattleSeams::LoadSceneWithEnergySystem() {
  trace_.Event("scene_reload", {{"scene", "LandscapeScene"}});
  // The request is traced first, so it is on record even when there is no scene manager to act on
  // it.
  if (scenes_) scenes_->LoadScene("LandscapeScene");
}
void BattleSeams::CloseResultsScreen() { trace_.Event("screen_close", {{"screen", "DeathMenuState"}}); }
void BattleSeams::ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen) {
  trace_.Event("analytics_request",
               {{"event", "Navig_Screen_Shown"}, {"CurrentScreen", currentScreen}, {"SourceScreen", sourceScreen}});
}

}  // namespace ir::game
