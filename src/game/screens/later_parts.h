#pragma once
// The screens' calls into parts of the game that later work builds: the
// play services, Facebook, the mission
// screen and handler, the rating prompt and sharing. (Ads are reached
// through game::IAdManager, game/ads/i_ad_manager.h, purchases through
// game::IInAppPurchase, game/purchases/i_in_app_purchase.h, energy through
// game::IEnergyScreens, game/energy/i_energy_screens.h.) Each call is a virtual operation whose default does what
// the game does while that part is absent - nothing, or the neutral answer -
// and reports a "seam" trace event naming the call, so a tester sees it was
// reached. A later part derives from this class (or replaces the instance in
// the screen context) and overrides the calls it serves. docs/screens.md
// lists every call and its default.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/progression/mission_handler.h"
#include "game/social/user_friend_data.h"
#include "game/state/state_id.h"

namespace ir::platform {
class Trace;
}
namespace ir::engine {
class SceneManager;
}

namespace ir::game {

class LaterParts {
public:
  // `scenes`: the scene manager, for the parts that load scenes.
  LaterParts(platform::Trace& trace, engine::SceneManager& scenes) : trace_(trace), scenes_(scenes) {}
  virtual ~LaterParts() = default;
  LaterParts(const LaterParts&) = delete;
  LaterParts& operator=(const LaterParts&) = delete;

  // --- GooglePlayServices / AchievementManager -----------------------------------
  virtual bool LocalUserAuthenticated();
  virtual bool CheckAuthentication();
  virtual void SetCheckAuthentication(bool value);
  virtual void DisplayLeaderboard();
  virtual void DisplayAchievement();
  virtual void GPGLogin();
  virtual void GPGInit();
  virtual void ReportScore(int64_t score, const std::string& leaderboardId);
  virtual void CheckAchievement(const std::string& achievement);

  // --- FacebookManger --------------------------------------------------------------
  virtual bool FacebookExists();
  virtual void CheckFBButtonStatus();
  // The permission or permission-denied popup; closing hides the first shown.
  virtual bool FacebookPopupShown();
  virtual void HideFacebookPopup();
  // The player is logged in to Facebook (FB.IsLoggedIn).
  virtual bool FacebookLoggedIn();

  // --- App42LeaderBoard (the revive offer's friend pitch) --------------------------
  // userFriendData: the default has no friend (every score "-1").
  virtual UserFriendData FriendData();
  // The friend's picture for the revive offer (LoadTexture); the default
  // loads nothing.
  virtual void LoadFriendPicture(const std::string& url);

  // --- MissionMenuState / MissionHandler -----------------------------------------
  virtual bool AnyItemUnlocked();
  virtual void SetAnyItemUnlocked(bool value);
  virtual void ShowInGameMissionPopup(StateID screen, int missionIndex);
  virtual void HideInGameMissionPopup();
  // ResetInGameMissionPopup: the collectible's unlocked picture and the tick.
  virtual void ShowInGameMissionTick(int missionIndex);
  virtual bool StatisticsScreenShown();
  virtual void HideStatisticsScreen();
  virtual void ResetSingleRunVariables();
  virtual void SetLevelScreenMissionProgress();
  virtual bool IsHelmetUpgrade();
  virtual void ClearHelmetUpgrade();
  virtual bool IsRankUpgrade();
  virtual void ClearRankUpgrade();
  virtual int32_t GetCurrentMissionEnergyPoints();
  virtual void SetUnlockMissionFlag(bool value);
  virtual void AddTotalGameplayTime(int64_t seconds);
  // MissionHandler.SetMissionTextForRevive: what is missing to the current
  // mission (the default: nothing, so no mission is pitched).
  virtual ReviveMissionText SetMissionTextForRevive();
  // MissionHandler.TotalRevive += 1 (stored under "TotalRevive").
  virtual void AddTotalRevive();

  // --- RateUs, GeneralSharing -----------------------------------------------------
  virtual void EnableRateUsPopup();
  // True when the rating prompt consumed a back press.
  virtual bool RateUsOnBack();
  virtual void OniOSMediaSharingClick();
  virtual void OnAndroidMediaSharingClick();

protected:
  // Reports {"call": call} as a "seam" trace event.
  void Record(std::string_view call);

  platform::Trace& trace_;
  engine::SceneManager& scenes_;

private:
  bool anyItemUnlocked_ = false;
  bool checkAuthentication_ = false;
};

}  // namespace ir::game
