#pragma once
// The screens' calls into parts of the game that later work builds: the
// energy system.
// (Ads are reached through game::IAdManager, game/ads/i_ad_manager.h,
// purchases through game::IInAppPurchase, game/purchases/i_in_app_purchase.h,
// missions through game::IMissions, game/progression/i_missions.h,
// play services through game::IPlayServices, game/social/i_play_services.h, the rating
// prompt and sharing through game::IRatingAndSharing,
// game/rating/i_rating_and_sharing.h, Facebook and the
// cloud leaderboard through game::ISocialLogin and game::ICloudLeaderboard,
// game/social/.)
// Each call is a virtual operation whose default does what the game does
// while that part is absent - nothing, or the neutral answer - and reports
// a "seam" trace event naming the call, so a tester sees it was reached. A
// later part derives from this class (or replaces the instance in the
// screen context) and overrides the calls it serves. docs/screens.md lists
// every call and its default.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
  // `scenes` serves the energy system's scene load while energy is off.
  LaterParts(platform::Trace& trace, engine::SceneManager& scenes) : trace_(trace), scenes_(scenes) {}
  virtual ~LaterParts() = default;
  LaterParts(const LaterParts&) = delete;
  LaterParts& operator=(const LaterParts&) = delete;

  // --- EnergySystem (only reached while Global.isEnergyEnabled, except the load)
  virtual bool CheckEnergyPoints();
  // Reloads "LandscapeScene" at once (the energy system's behaviour while
  // energy is switched off).
  virtual void LoadSceneWithEnergySystem();
  virtual void RefreshEnergyDisplay();
  virtual void ShowEnergyHUD(bool shown);
  virtual void SetVideoAdsButton();
  virtual void ShowEPTimeBar(bool shown);
  virtual void SetHUDEPText(int32_t points);
  virtual int32_t EnergyPoints();
  virtual bool EnergyPopupShown();
  virtual void CloseEnergyPopup();
  virtual void SetPlusButtonEnabled(bool shown);
  virtual bool LoginSuccessPopupShown();
  virtual void OnClickLoginSuccessPopup();
  virtual void SetLogInPopup(const std::string& title, const std::string& text);
  virtual void ShowRemoveEPEffect();
  // Runs `onLastHeart` when the effect's last heart arrives; the default
  // (no effect to show) runs it at once.
  virtual void ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart);

protected:
  // Reports {"call": call} as a "seam" trace event.
  void Record(std::string_view call);

  platform::Trace& trace_;
  engine::SceneManager& scenes_;
};

}  // namespace ir::game
