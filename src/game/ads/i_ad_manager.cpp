/*
 * Answers ad requests without any network: each call records a trace event if tracing is on and
 * then ends. ResolveAdManager is the separate lookup of whatever manager is registered.
 */
#include "game/ads/i_ad_manager.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

bool AbsentAdManager::IsAdsAvailable(AdModules, AdTypes adType) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "AdManager.IsAdsAvailable"}, {"type", AdTypesName(adType)}});
  return false;
}

// Both callbacks are unnamed because they are dropped; a requester must not wait for either to
// run.
void AbsentAdManager::ShowAds(AdModules, AdTypes adType, const std::string& placementId, std::function<void()>,
                              std::function<void()>) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "AdManager.ShowAds"}, {"type", AdTypesName(adType)}, {"placement", placementId}});
}

void AbsentAdManager::HideAds(AdModules, AdTypes adType) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "AdManager.HideAds"}, {"type", AdTypesName(adType)}});
}

std::shared_ptr<IAdManager> ResolveAdManager(DependencyResolver& resolver) { return resolver.Resolve<IAdManager>(); }

}  // namespace ir::game
