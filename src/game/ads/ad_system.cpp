/*
 * Decides whether an ad request may reach a network module's controllers. ShowAds takes the
 * ad-free flag and the switches from the manager, applies the gates of the requested type, and
 * wraps the placement and callbacks in a trigger for the matching controller. The controllers are
 * null until the concrete module creates them, so each use is preceded by a check.
 */
#include "game/ads/ad_system.h"

#include <fmt/format.h>

#include "game/ads/i_ad_manager.h"
#include "platform/log.h"

namespace ir::game {

// A banner is reported unavailable even when its controller exists; ShowAds does not ask this for
// banners, or it would refuse each one.
bool AdSystem::IsAdsAvailable(AdTypes adType) {
  switch (adType) {
    case AdTypes::Interstitial: return interstitialController && interstitialController->IsAdsAvailable();
    case AdTypes::RewardedVideo: return rewardVideoController && rewardVideoController->IsAdsAvailable();
    case AdTypes::Banner: break;
  }
  return false;
}

void AdSystem::ShowAds(AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
                       std::function<void()> onFail) {
  const std::string prefix = SYSTEM();
  log_.Debug(fmt::format("{} Trying to Show Ad Type: {}, Placement:{}", prefix, AdTypesName(adType), placementId));
  // Without a manager the player counts as not ad-free and the default switches apply. The
  // reference below binds without a copy, so defaults must live as long as switches.
  const bool adFree = manager && manager->IsAdFree();
  const AdsLiveOps::Fields defaults{};
  const AdsLiveOps::Fields& switches = manager ? manager->AdsValues() : defaults;
  switch (adType) {
    case AdTypes::Interstitial: {
      if (adFree) {
        log_.Debug(fmt::format("{} Interstitial: isAdFree? {}", prefix, BoolText(true)));
        return;
      }
      if (!switches.showInterstitialAds) {
        log_.Debug(fmt::format("{} Interstitial: LiveOps Is Allowed? {}", prefix, BoolText(false)));
        return;
      }
      if (!IsAdsAvailable(AdTypes::Interstitial)) {
        log_.Debug(fmt::format("{} Interstitial: IsAdsAvailable? {}", prefix, BoolText(false)));
        return;
      }
      // A true IsAdsAvailable above also means the controller is not null.
      interstitialController->TriggerAd(
          std::make_shared<InterstitialTrigger>(placementId, std::move(onSuccess), std::move(onFail)));
      return;
    }
    case AdTypes::RewardedVideo: {
      // Being ad-free is not enough to stop a rewarded video: with isAdFree true and
      // removeRewardAdsWithIap false the request goes on.
      if (switches.removeRewardAdsWithIap && adFree) {
        log_.Debug(fmt::format("{} Reward Ads: is Add Free? {}, Stop RAds? {}", prefix, BoolText(adFree),
                               BoolText(switches.removeRewardAdsWithIap)));
        return;
      }
      log_.Debug(prefix + " Reward Ads: Trying to Show Ads started");
      // Reported before the controller is checked, so requests that are then dropped or find no ad
      // ready count as started too.
      if (hooks_.rewardedStarted) hooks_.rewardedStarted();
      // Until the network has started there is no controller: the request is dropped.
      if (rewardVideoController)
        rewardVideoController->TriggerAd(
            std::make_shared<RewardVideoTrigger>(placementId, std::move(onSuccess), std::move(onFail)));
      return;
    }
    case AdTypes::Banner: {
      if (adFree) {
        log_.Debug(fmt::format("{} Banner: isAdFree? {}", prefix, BoolText(true)));
        return;
      }
      if (!switches.showBannerAds) {
        log_.Debug(fmt::format("{} Banner Ads: LiveOps Is Allowed? {}", prefix, BoolText(false)));
        return;
      }
      log_.Debug(prefix + " Banner Ads: Trying to Show Ads started");
      if (bannerController)
        bannerController->TriggerAd(
            std::make_shared<BannerTrigger>(placementId, std::move(onSuccess), std::move(onFail)));
      return;
    }
  }
}

void AdSystem::HideAds(AdTypes adType) {
  const std::string prefix = SYSTEM();
  log_.Debug(fmt::format("{} HideAds: Ad Type: {}", prefix, AdTypesName(adType)));
  // The ad-free flag and the switches are not checked here, so a banner already showing can still
  // be hidden after either has changed.
  if (adType != AdTypes::Banner) return;
  log_.Debug(prefix + " Banner Ads: Trying to Hide Ads");
  if (bannerController) bannerController->HideAd();
}

}  // namespace ir::game
