#pragma once
// What the battle asks of parts of the game that are built elsewhere: the
// screen machine, missions, achievements, ads, the energy system and the
// revive offer. BattleSeams is the interface; every default implementation
// only records the request in the trace (and, where the battle cannot go on
// without it, does the plain thing: a reload loads "LandscapeScene" at once),
// so tests and later engineers can see each call. The game replaces it with
// one that forwards to the real services.
#include <string>
#include <string_view>

#include "game/state/state_id.h"
#include "platform/trace.h"

namespace ir::engine {
class SceneManager;
}

namespace ir::game {

class BattleSeams {
public:
  // `scenes` may be null: then a reload request is only recorded.
  explicit BattleSeams(platform::Trace& trace, engine::SceneManager* scenes = nullptr)
      : trace_(trace), scenes_(scenes) {}
  virtual ~BattleSeams() = default;

  // The screen machine's changeState. Trace "screen_request" {"state", "id"}.
  virtual void ChangeState(StateID state);
  // An achievement report. Trace "achievement" {"name"}.
  virtual void ReportAchievement(std::string_view name);
  // MissionHandler.CheckMission with an attacker number (-1: a wave cleared).
  // Trace "mission_check" {"kind"}.
  virtual void CheckMission(int kind);
  // MissionHandler.ShowCollectibles at a wave end. Trace "mission_collectibles".
  virtual void ShowCollectibles();
  // The in-game mission popup before a run; true when a mission is shown.
  // Trace "mission_popup" {"shown"}.
  virtual bool ShowMissionPopup();
  // Hides the mission popup and its fight button. Trace "mission_popup_hide".
  virtual void HideMissionPopup();
  // An interstitial for the placement if its live-ops switch is on. Trace
  // "ad_request" {"placement"}.
  virtual void RequestInterstitial(std::string_view placement);
  // EnergySystem.LoadSceneWithEnergySystem. Trace "scene_reload"; the default
  // loads "LandscapeScene" (the energy system is off unless switched on).
  virtual void LoadSceneWithEnergySystem();
  // Closes the results screen before a replay. Trace "screen_close" {"screen"}.
  virtual void CloseResultsScreen();
  // Navig_Screen_Shown with the current and source screens of Global. Trace
  // "analytics_request" {"event", "CurrentScreen", "SourceScreen"}.
  virtual void ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen);
  // The revive offer's allowance (WatchVideoState): revives asked for in this
  // run and the most that may be offered.
  virtual int numberOfReviveUsed() const { return numberOfReviveUsed_; }
  virtual int maxAdWatchCounttoRevive() const { return maxAdWatchCounttoRevive_; }
  void set_numberOfReviveUsed(int v) { numberOfReviveUsed_ = v; }

protected:
  platform::Trace& trace_;
  engine::SceneManager* scenes_;
  int numberOfReviveUsed_ = 0;
  int maxAdWatchCounttoRevive_ = 2;
};

}  // namespace ir::game
