#pragma once
// The one process-wide entry point of the ad framework. At creation it picks
// one network module from the remotely configurable module settings and the
// device's form (phone or TV) - once: later activations do not switch
// networks within the process; at Start it hands the module its application
// key and starts it. Requests go to the chosen module; the kill switches and
// placement switches are read at each request.
//
// There is one manager per process by construction: the builder keeps it in
// the service registry (as IAdManager) and makes none while one is there.
// Without a module (none of the given systems is the chosen network) it
// reports nothing available and drops every request.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_system.h"
#include "game/ads/i_ad_manager.h"

namespace ir::platform {
class Logger;
}

namespace ir::game {

class Global;

struct AdSystemInfo {
  AdModules systemName = AdModules::IronSource;
  std::shared_ptr<AdSystem> system;
};

class AdManager final : public IAdManager {
public:
  struct Parts {
    // The two LiveOps assets; either may be null (not loaded).
    std::shared_ptr<const AdsLiveOps> killSwitch;
    std::shared_ptr<const IAdModuleIds> moduleSettings;
    // The editor-set module settings (used as they are with FromBuild).
    ModuleForPlatform moduleInfos;
    // The network modules present.
    std::vector<AdSystemInfo> systems;
    // TVCheck.IsTv.
    bool isTv = false;
  };

  AdManager(Global& global, platform::Logger& log, Parts parts);

  // Hands the chosen module its key and starts it.
  void Start();

  AdModules AdModuleInUse() const { return _systemToUse; }
  const ModuleForPlatform& moduleInfos() const { return _moduleInfos; }
  AdSystem* currentSystem() const { return _currentSystem.get(); }

  bool IsAdFree() const override;
  const AdsLiveOps::Fields& AdsValues() const override;
  bool IsAdsAvailable(AdModules module, AdTypes adType) override;
  void ShowAds(AdModules module, AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
               std::function<void()> onFail) override;
  void HideAds(AdModules module, AdTypes adType) override;

private:
  Global& global_;
  platform::Logger& log_;
  std::shared_ptr<const AdsLiveOps> killSwitch_;
  ModuleForPlatform _moduleInfos;
  std::vector<AdSystemInfo> _systems;
  AdModules _systemToUse = AdModules::IronSource;
  std::shared_ptr<AdSystem> _currentSystem;
  const AdsLiveOps::Fields defaults_{};
};

}  // namespace ir::game
