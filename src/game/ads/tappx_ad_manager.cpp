/*
 * Answers ad requests for a network that is switched off. Each controller method writes its fixed
 * text to the debug log and returns at once, and the availability checks also return false. No ad
 * is loaded, no trigger is kept and no requester is called back.
 */
#include "game/ads/tappx_ad_manager.h"

#include "platform/log.h"

namespace ir::game {

namespace {
// This text and the banner one start with the same prefix as the matching IronSource controller's
// SYSTEM, so only the remainder identifies them in a log.
constexpr const char* kTappxInterstitialOff = "AdSystem: Interstitial Ads: System Deactivated via Scripting defines";
constexpr const char* kTappxRewardedOff = "AdSystem: Tappx Reward Ads: System Deactivated via Scripting defines.";
constexpr const char* kTappxBannerOff = "AdSystem: Banner Ads: System Deactivated via Scripting defines";
}  // namespace

bool TappxInterstitialController::IsAdsAvailable() {
  log_.Debug(kTappxInterstitialOff);
  return false;
}
void TappxInterstitialController::LoadAd() { log_.Debug(kTappxInterstitialOff); }
void TappxInterstitialController::TriggerAd(std::shared_ptr<AdsTrigger>) { log_.Debug(kTappxInterstitialOff); }
void TappxInterstitialController::ShowAd() { log_.Debug(kTappxInterstitialOff); }

bool TappxRewardVideoController::IsAdsAvailable() {
  log_.Debug(kTappxRewardedOff);
  return false;
}
void TappxRewardVideoController::LoadAd() { log_.Debug(kTappxRewardedOff); }
void TappxRewardVideoController::TriggerAd(std::shared_ptr<AdsTrigger>) { log_.Debug(kTappxRewardedOff); }
void TappxRewardVideoController::ShowAd() { log_.Debug(kTappxRewardedOff); }

bool TappxBannerController::IsAdsAvailable() {
  log_.Debug(kTappxBannerOff);
  return false;
}
void TappxBannerController::LoadAd() { log_.Debug(kTappxBannerOff); }
void TappxBannerController::TriggerAd(std::shared_ptr<AdsTrigger>) { log_.Debug(kTappxBannerOff); }
void TappxBannerController::ShowAd() { log_.Debug(kTappxBannerOff); }
void TappxBannerController::HideAd() {
  // ShowAd does not clear this flag, so it stays true until outside code resets it.
  isHideBanner = true;
  log_.Debug(kTappxBannerOff);
}

}  // namespace ir::game
