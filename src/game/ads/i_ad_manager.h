#pragma once
// How the game reaches the ad framework: IAdManager, the one interface the
// screens and the battle ask for an ad by type and placement, registered in
// the game's service registry by the AdManager that implements it. The
// module argument of each request is the one the requester names; the
// manager does not consult it.
//
// AbsentAdManager is what the game does while no ad manager serves (a test
// scene, a start without the ad framework): no ad is ever available, no
// request is shown or calls back, the live-ops switches are the built-in
// defaults, and each request is recorded as a "seam" trace event naming it.
#include <functional>
#include <memory>
#include <string>

#include "game/ads/ad_types.h"
#include "game/liveops/ads_live_ops.h"

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

class IAdManager {
public:
  static constexpr const char* SYSTEM = "AdManager:";
  virtual ~IAdManager() = default;

  // The player bought the removal of ads.
  virtual bool IsAdFree() const = 0;
  // The kill switches, placement switches and counters in force
  // (AdLiveOpsController.Me's values; the built-in defaults while the asset
  // is not loaded).
  virtual const AdsLiveOps::Fields& AdsValues() const = 0;
  virtual bool IsAdsAvailable(AdModules module, AdTypes adType) = 0;
  // The outcome comes back only through the callbacks (either may be empty);
  // a refused request calls neither.
  virtual void ShowAds(AdModules module, AdTypes adType, const std::string& placementId,
                       std::function<void()> onSuccess, std::function<void()> onFail) = 0;
  virtual void HideAds(AdModules module, AdTypes adType) = 0;

  // The requests the game makes, all naming IronSource.
  void ShowInterstitial(const std::string& placement) {
    ShowAds(AdModules::IronSource, AdTypes::Interstitial, placement, {}, {});
  }
  void ShowRewardedVideo(const std::string& placement, std::function<void()> onSuccess) {
    ShowAds(AdModules::IronSource, AdTypes::RewardedVideo, placement, std::move(onSuccess), {});
  }
  void ShowBanner(const std::string& placement) { ShowAds(AdModules::IronSource, AdTypes::Banner, placement, {}, {}); }
  void HideBanner() { HideAds(AdModules::IronSource, AdTypes::Banner); }
  bool RewardedVideoAvailable() { return IsAdsAvailable(AdModules::IronSource, AdTypes::RewardedVideo); }
};

class AbsentAdManager final : public IAdManager {
public:
  explicit AbsentAdManager(platform::Trace& trace) : trace_(trace) {}

  bool IsAdFree() const override { return false; }
  const AdsLiveOps::Fields& AdsValues() const override { return defaults_; }
  bool IsAdsAvailable(AdModules module, AdTypes adType) override;
  void ShowAds(AdModules module, AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
               std::function<void()> onFail) override;
  void HideAds(AdModules module, AdTypes adType) override;

private:
  platform::Trace& trace_;
  const AdsLiveOps::Fields defaults_{};
};

// The ad manager registered in `resolver`, or null.
std::shared_ptr<IAdManager> ResolveAdManager(DependencyResolver& resolver);

}  // namespace ir::game
