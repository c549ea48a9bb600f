#pragma once
// The base of every ad network module (IronSource, Tappx): the application
// keys, the banner position, the three controllers the module creates, and
// the gates every request passes before the network is asked - the player's
// ad-free purchase, the remote kill switches, the network's readiness -
// each refusal with its log line. A refused request calls neither of the
// requester's callbacks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/ads/ad_types.h"

namespace ir::platform {
class Logger;
}

namespace ir::game {

class IAdManager;

// What a module reports to the rest of the game; every hook may be empty.
struct AdHooks {
  // The in-game sound's interruption switch (true: mute, false: restore).
  std::function<void(bool isPause)> soundInterrupt;
  // Analytics: a rewarded video was requested / granted its reward.
  std::function<void()> rewardedStarted;
  std::function<void()> rewardedCompleted;
  // A trace event ("ad" with the network's events).
  std::function<void(std::string_view type, const nlohmann::json& fields)> trace;
};

class IAdSystem {
public:
  virtual ~IAdSystem() = default;
  virtual std::string SYSTEM() const = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  virtual void Initialize() = 0;
  virtual void HideAds(AdTypes adType) = 0;
  virtual bool IsAdsAvailable(AdTypes adType) = 0;
  virtual void ShowAds(AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
                       std::function<void()> onFail) = 0;
};

class AdSystem : public IAdSystem {
public:
  AdSystem(platform::Logger& log, AdHooks hooks) : log_(log), hooks_(std::move(hooks)) {}

  // The manager whose ad-free flag and switches the gates read (set by the
  // manager that holds this module).
  const IAdManager* manager = nullptr;

  // Editor-set; the keys of the three device forms are not read by this build.
  std::string appKeyAndroidPhone, appKeyAndroidTV, appKeyIOS;
  BannerPositions bannerPosition = BannerPositions::Bottom;
  bool isTestAdEnable = false;
  std::string appKeyFinal;
  std::unique_ptr<IAdController> interstitialController;
  std::unique_ptr<IAdController> rewardVideoController;
  std::unique_ptr<IBannerAdController> bannerController;

  void SetAppId(const std::string& appId) override { appKeyFinal = appId; }
  void HideAds(AdTypes adType) override;
  bool IsAdsAvailable(AdTypes adType) override;
  void ShowAds(AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
               std::function<void()> onFail) override;

  // When the module component starts: its debug hook.
  void Start() { SetAdaptorDebug(); }
  virtual void SetAdaptorDebug() {}
  // The application's pause and resume.
  virtual void OnApplicationPause(bool) {}

protected:
  platform::Logger& log_;
  AdHooks hooks_;
};

}  // namespace ir::game
