#pragma once
// The Tappx network module, present with the IronSource module's shape but
// switched off in this build: starting it does nothing, so it never creates
// controllers; with Tappx chosen every availability question answers false
// and every show does nothing. Its controllers, if made, answer not ready
// and only log that the network is deactivated.
#include <string>

#include "game/ads/ad_system.h"

namespace ir::game {

class TappxInterstitialController final : public IAdController {
public:
  explicit TappxInterstitialController(platform::Logger& log) : log_(log) {}
  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;

private:
  platform::Logger& log_;
};

class TappxRewardVideoController final : public IAdController {
public:
  static constexpr const char* SYSTEM = "AdSystem: Tappx Reward Ads:";
  explicit TappxRewardVideoController(platform::Logger& log) : log_(log) {}
  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;

private:
  platform::Logger& log_;
};

class TappxBannerController final : public IBannerAdController {
public:
  explicit TappxBannerController(platform::Logger& log) : log_(log) {}
  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;
  void HideAd() override;
  bool isHideBanner = false;

private:
  platform::Logger& log_;
};

class TappxAdManager final : public AdSystem {
public:
  using AdSystem::AdSystem;
  std::string SYSTEM() const override { return "AdSystem: Tappx:"; }
  void Initialize() override {}
  void SetAdaptorDebug() override {}

  bool isInitialized = false;
  bool _geoEnabled = false;
};

}  // namespace ir::game
