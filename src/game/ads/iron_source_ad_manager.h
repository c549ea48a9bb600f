#pragma once
// The IronSource network module: starts the network's SDK with the key the
// ad manager chose, creates one controller per ad type when the SDK reports
// that it has started, shows ads on request, mutes the in-game sound while a
// full-screen ad runs and calls the requester back from the SDK's events.
//
// The SDK reports on its own thread; every controller hands each event to
// the main-thread queue before it touches anything (the module's start-up
// completion too), so game code runs on the main thread only.
#include <memory>
#include <string>

#include "game/ads/ad_system.h"
#include "game/foundation/main_thread_queue.h"
#include "platform/services/ad_network.h"

namespace ir::game {

// What the three controllers share.
struct IronSourceContext {
  platform::AdNetworkSdk& sdk;
  MainThreadQueue& mainThread;
  platform::Logger& log;
  AdHooks& hooks;
  // The remote banner switch at the moment of the banner's load.
  std::function<bool()> showBannerAds;
};

class IronSourceInterstitialController final : public IAdController {
public:
  static constexpr const char* SYSTEM = "AdSystem: Interstitial Ads:";
  explicit IronSourceInterstitialController(IronSourceContext& c);
  ~IronSourceInterstitialController() override;

  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;

  std::shared_ptr<InterstitialTrigger> interstitialTrigger;

private:
  void OnEvent(const platform::AdNetworkEvent& e);
  IronSourceContext& c_;
  LifetimeToken token_;
  int subscription_ = 0;
};

class IronSourceRewardVideoController final : public IAdController {
public:
  static constexpr const char* SYSTEM = "AdSystem: Reward Ads:";
  explicit IronSourceRewardVideoController(IronSourceContext& c);
  ~IronSourceRewardVideoController() override;

  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;

  std::shared_ptr<RewardVideoTrigger> rewardVideoTrigger;

private:
  void OnEvent(const platform::AdNetworkEvent& e);
  IronSourceContext& c_;
  LifetimeToken token_;
  int subscription_ = 0;
  bool muted_ = false;
};

class IronSourceBannerController final : public IBannerAdController {
public:
  static constexpr const char* SYSTEM = "AdSystem: Banner Ads:";
  IronSourceBannerController(IronSourceContext& c, BannerPositions position);
  ~IronSourceBannerController() override;

  bool IsAdsAvailable() override;
  void LoadAd() override;
  void TriggerAd(std::shared_ptr<AdsTrigger> trigger) override;
  void ShowAd() override;
  void HideAd() override;

  BannerPositions position;
  std::shared_ptr<BannerTrigger> bannerTrigger;

private:
  void OnEvent(const platform::AdNetworkEvent& e);
  IronSourceContext& c_;
  LifetimeToken token_;
  int subscription_ = 0;
};

class IronSourceAdManager final : public AdSystem {
public:
  IronSourceAdManager(platform::AdNetworkSdk& sdk, MainThreadQueue& mainThread, platform::Logger& log, AdHooks hooks);
  ~IronSourceAdManager() override;

  std::string SYSTEM() const override { return "AdSystem: IronSource:"; }
  void Initialize() override;
  void OnApplicationPause(bool isPaused) override { context_.sdk.onApplicationPause(isPaused); }

  bool isInitialized = false;

  // The hooks, replaceable while the process runs (the scene's sound player
  // changes with every scene).
  AdHooks& hooks() { return hooks_; }

private:
  void OnInitCompleted();

  IronSourceContext context_;
  LifetimeToken token_;
  int subscription_ = 0;
  bool initStarted_ = false;
};

}  // namespace ir::game
