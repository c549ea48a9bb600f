#pragma once
// The ad framework's own enumerations and records: the ad types, the banner
// positions, the triggers that carry a request's placement and callbacks to
// the network, the controller interfaces of a network module, and the names
// the log lines print. (The enumerations and records that the live-ops
// assets store are in game/liveops/ads_live_ops.h.)
#include <functional>
#include <memory>
#include <string>

#include "game/liveops/ads_live_ops.h"

namespace ir::game {

// Integer values are part of the remote JSON format.
enum class AdTypes { Interstitial = 0, RewardedVideo = 1, Banner = 2 };
enum class BannerPositions { Top = 0, Bottom = 1 };

// The member names as the log lines print them ("RewardedVideo").
const char* AdTypesName(AdTypes type);
const char* AdModulesName(AdModules module);
// "True" / "False", as the log lines print booleans.
const char* BoolText(bool value);

// A request on its way to the network: the placement and the requester's two
// callbacks (either may be empty), set once.
class AdsTrigger {
public:
  AdsTrigger(std::string placement, std::function<void()> onSuccess, std::function<void()> onFailure)
      : Placement(std::move(placement)), OnSuccess(std::move(onSuccess)), OnFailure(std::move(onFailure)) {}
  virtual ~AdsTrigger() = default;

  const std::string Placement;
  const std::function<void()> OnSuccess;
  const std::function<void()> OnFailure;
};

class InterstitialTrigger : public AdsTrigger {
public:
  using AdsTrigger::AdsTrigger;
};
class RewardVideoTrigger : public AdsTrigger {
public:
  using AdsTrigger::AdsTrigger;
};
class BannerTrigger : public AdsTrigger {
public:
  using AdsTrigger::AdsTrigger;
};

// One ad type of a network module.
class IAdController {
public:
  virtual ~IAdController() = default;
  virtual bool IsAdsAvailable() = 0;
  virtual void LoadAd() = 0;
  virtual void TriggerAd(std::shared_ptr<AdsTrigger> trigger) = 0;
  virtual void ShowAd() = 0;
};

class IBannerAdController : public IAdController {
public:
  virtual void HideAd() = 0;
};

}  // namespace ir::game
