/*
 * Chooses one ad network module at construction and forwards ad requests to it. The constructor
 * settles the module settings, searches the given systems for the matching module and hands it a
 * pointer back to the manager, through which its gates read the ad-free flag and the switches.
 * Start must run before requests can reach a network, since it passes on the key and begins
 * initialization.
 */
#include "game/ads/ad_manager.h"

#include <fmt/format.h>

#include "game/state/global.h"
#include "platform/log.h"

namespace ir::game {

AdManager::AdManager(Global& global, platform::Logger& log, Parts parts)
    : global_(global),
      log_(log),
      killSwitch_(std::move(parts.killSwitch)),
      _moduleInfos(std::move(parts.moduleInfos)),
      _systems(std::move(parts.systems)) {
  // Only killSwitch, moduleInfos and systems were moved out of parts, so moduleSettings is still
  // owned here and its raw pointer is good until the constructor returns.
  const IAdModuleIds* settings = parts.moduleSettings.get();
  if (!settings) {
    log_.Debug(
        fmt::format("Ad System {} is not setup properly or not implemented in game.", AdModulesName(_systemToUse)));
  } else {
    switch (settings->AdSystemUse()) {
      case AdSystemOptions::BasedOnPlatform:
        _moduleInfos = settings->GetPlatformSpecificInfo(parts.isTv ? GamePlatformOrFactor::AndroidTv
                                                                    : GamePlatformOrFactor::AndroidPhone);
        break;
      case AdSystemOptions::SameForAllPlatform: _moduleInfos = settings->GetModuleForPlatform(); break;
      case AdSystemOptions::FromBuild: break;
    }
    // Read after the switch, so it follows whichever settings won; with null settings this is
    // skipped and the IronSource default stays.
    _systemToUse = _moduleInfos.ModuleToUse;
  }
  for (const AdSystemInfo& info : _systems) {
    // An entry that names the network but holds a null module is passed over, so a later entry of
    // the same name can still match.
    if (info.systemName == _systemToUse && info.system) {
      _currentSystem = info.system;
      break;
    }
  }
  if (!_currentSystem) {
    log_.Error(
        fmt::format("Ad System {} is not setup properly or not implemented in game.", AdModulesName(_systemToUse)));
    return;
  }
  _currentSystem->manager = this;
}

void AdManager::Start() {
  for (const AdSystemInfo& info : _systems)
    if (info.system) info.system->Start();
  if (!_currentSystem) return;
  std::string key;
  switch (_systemToUse) {
    case AdModules::IronSource: key = _moduleInfos.AdIds.ironSource; break;
    case AdModules::Tappx: key = _moduleInfos.AdIds.tappx; break;
    default:
      log_.Error("Ad Module is not Setup Properly in Ad Manager for Getting App Ids before Init Ads System.");
      return;
  }
  // The IronSource module's Initialize reads the key that SetAppId stored, so the key goes first.
  _currentSystem->SetAppId(key);
  _currentSystem->Initialize();
}

bool AdManager::IsAdFree() const { return global_.isAdFree; }

const AdsLiveOps::Fields& AdManager::AdsValues() const { return killSwitch_ ? killSwitch_->fields : defaults_; }

bool AdManager::IsAdsAvailable(AdModules, AdTypes adType) {
  return _currentSystem && _currentSystem->IsAdsAvailable(adType);
}

void AdManager::ShowAds(AdModules, AdTypes adType, const std::string& placementId, std::function<void()> onSuccess,
                        std::function<void()> onFail) {
  if (_currentSystem) _currentSystem->ShowAds(adType, placementId, std::move(onSuccess), std::move(onFail));
}

void AdManager::HideAds(AdModules, AdTypes adType) {
  if (_currentSystem) _currentSystem->HideAds(adType);
}

}  // namespace ir::game
