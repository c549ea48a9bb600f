/*
 * Builds the online services in dependency order, starts the connection once and passes pause
 * changes to the remote configuration. The wrapper may be null after construction, so each use of
 * it is checked.
 */
#include "game/boot/online_services.h"

#include "game/liveops/live_ops_controllers.h"

namespace ir::game {

OnlineServices::OnlineServices(Services& services, platform::IDelayScheduler& scheduler,
                               const platform::WallClock& clock, platform::UrlOpener& urlOpener,
                               platform::PreferenceStore& prefs, OnlineServicesParts parts)
    : services_(services),
      firebase_(scheduler, clock, services.logger, parts.settings, parts.remoteConfigCacheFile, parts.fileWrites),
      messagingRandom_(parts.messagingSeed),
      messaging_(scheduler, messagingRandom_, services.logger, parts.messagingTokenFile,
                 platform::LocalCloudMessaging::kDefaultDeliverySeconds, parts.fileWrites),
      connection_(services, firebase_.app) {
  // The data assets first: they subscribe to the activation before the
  // forced-update check does.
  const auto ads = AdLiveOpsController::Me(services_);
  const auto adModules = AdsModuleSettingLiveOpsController::Me(services_);
  const auto forceUpdate = ForceUpdateLiveOpsController::Me(services_);
  wrapper_ = FirebaseRemoteConfigWrapper::Create(services_, clock, firebase_.remoteConfig);
  // These are plain pointers taken from the local handles, so the list itself does not keep the
  // assets alive.
  if (wrapper_) wrapper_->assets = {ads.get(), adModules.get(), forceUpdate.get()};
  forceUpdate_ =
      std::make_unique<ForceUpdateController>(services_, std::move(parts.buildInfo), std::move(parts.isTv), urlOpener);
  messagingHandler_ = std::make_unique<FirebaseCloudMessagingHandler>(services_, messaging_, prefs, &connection_);
}

OnlineServices::~OnlineServices() {
  // The handler holds references to messaging_ and connection_, so it goes first, while both still
  // exist. The wrapper is shared and may outlive this object, so it is told explicitly.
  messagingHandler_.reset();
  forceUpdate_.reset();
  if (wrapper_) wrapper_->OnDestroyed();
}

void OnlineServices::Start() {
  if (started_) return;
  started_ = true;
  connection_.OnStart();
}

void OnlineServices::OnApplicationPause(bool paused) {
  // paused_ starts false, so a resume that arrives before any pause is dropped too.
  if (paused == paused_) return;
  paused_ = paused;
  if (wrapper_) wrapper_->OnApplicationPause(paused);
}

}  // namespace ir::game
