/*
 * Decides whether the start-up may go on, once for each activation of remote values.
 * CheckForForceUpdate narrows the settings down step by step, from master switch to device entry
 * to the two versions, and every route ends in exactly one of two calls: PassForceUpdate, which
 * fires the finish signal, or ShowForceUpdateWindow, which does not. Missing, inactive or
 * unreadable settings all lead to a pass. The chosen entry stays in updateInfo_, so the button
 * handler can still use it after the check has returned.
 */
#include "game/liveops/force_update_controller.h"

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/live_ops_controllers.h"
#include "game/state/value_text.h"
#include "platform/json_util.h"

namespace ir::game {

namespace {
constexpr const char* kForceUpdatePrefix = "[ForceUpdateController] - ";
}

ForceUpdateController::ForceUpdateController(Services& services, const BuildInfo& currentBuildInfo,
                                             std::function<bool()> isTv, ir::platform::UrlOpener& urlOpener,
                                             IForceUpdatePopup* popup)
    : services_(services),
      currentBuildInfo_(currentBuildInfo),
      tvCheck_(std::move(isTv)),
      urlOpener_(urlOpener),
      forceUpdatePopup_(popup) {
  // Both handlers are member functions bound to this object, so the destructor has to take them
  // off the bus again. The bus is remembered in bus_ for that purpose and for the delayed signal,
  // and therefore must outlive the controller.
  SignalManager& bus = SignalManager::Me(services_);
  bus.SubscribeSignal(this, &ForceUpdateController::OnFirebaseInit);
  bus.SubscribeSignal(this, &ForceUpdateController::OnLiveOpsDataActivated);
  bus_ = &bus;
}

ForceUpdateController::~ForceUpdateController() {
  bus_->UnsubscribeSignal(this, &ForceUpdateController::OnFirebaseInit);
  bus_->UnsubscribeSignal(this, &ForceUpdateController::OnLiveOpsDataActivated);
}

// The connection state is only logged. The check waits for LiveOpsDataActivated, because its
// settings come from the remote values.
void ForceUpdateController::OnFirebaseInit(const FirebaseInitSignal& signal) {
  services_.logger.Debug(fmt::format("{}Firebase Inits: {}.", kForceUpdatePrefix, FormatBool(signal.isConnected)));
}

void ForceUpdateController::OnLiveOpsDataActivated(const LiveOpsDataActivated&) {
  services_.logger.Debug(std::string(kForceUpdatePrefix) + "LiveOps Data Fetched, Will check for force update");
  CheckForForceUpdate();
}

void ForceUpdateController::CheckForForceUpdate() {
  auto& log = services_.logger;
  log.Debug(std::string(kForceUpdatePrefix) + "Checking Overall Force Update.");
  const auto settings = ForceUpdateLiveOpsController::Me(services_);
  if (!settings) {
    log.Error(std::string(kForceUpdatePrefix) + "The ForceUpdateLiveOps asset is not loaded; the check passes.");
    PassForceUpdate();
    return;
  }
  if (!settings->IsActive()) {
    log.Debug(std::string(kForceUpdatePrefix) + "Overall Force Update is off from LiveOps.");
    PassForceUpdate();
    return;
  }
  log.Debug(std::string(kForceUpdatePrefix) + "Trying to get specific Force Update Settings.");
  log.Debug(std::string(kForceUpdatePrefix) + "Getting Platform/factor specific Force Update Settings.");
  log.Debug(std::string(kForceUpdatePrefix) + "Getting Android Phone/TV specific Force Update Settings.");
  // An empty std::function would throw when called, so it is tested first; without a detector the
  // device counts as a phone.
  const bool isTv = tvCheck_ && tvCheck_();
  // This stores a copy of the entry, replacing the one from an earlier check. It happens before
  // the entry's own switch is tested, so updateInfo_ may hold an inactive entry.
  updateInfo_ = isTv ? settings->AndroidTv() : settings->AndroidPhone();
  const nlohmann::ordered_json entry = {
      {"isActive", updateInfo_->isActive}, {"version", updateInfo_->version}, {"storeUrl", updateInfo_->storeUrl}};
  log.Debug(std::string(kForceUpdatePrefix) + "Force Update info " + ir::platform::CompactJson(entry));
  if (!updateInfo_->IsActive()) {
    log.Debug(std::string(kForceUpdatePrefix) +
              "Either Force Update Info is null or not active for current Platform and/or platform factor.");
    PassForceUpdate();
    return;
  }
  const auto remoteVersion = updateInfo_->Version();
  const auto buildVersion = currentBuildInfo_.ClientVersion();
  if (!remoteVersion || !buildVersion) {
    // A version that cannot be compared must not lock players out.
    if (!remoteVersion) {
      log.Error(
          fmt::format("{}Force Update version \"{}\" of the {} entry is not two to four dot-separated integers; "
                      "the check passes.",
                      kForceUpdatePrefix, updateInfo_->version, isTv ? "androidTv" : "androidPhone"));
    }
    if (!buildVersion) {
      log.Error(fmt::format("{}Build version \"{}\" is not two to four dot-separated integers; the check passes.",
                            kForceUpdatePrefix, currentBuildInfo_.ClientVersionText()));
    }
    PassForceUpdate();
    return;
  }
  log.Debug(fmt::format("{}Force Update Info Available. Live Ops Info: `{}` with Build Info `{}`", kForceUpdatePrefix,
                        remoteVersion->ToString(), buildVersion->ToString()));
  // Only a strictly newer remote version blocks. With remote 1.5 and build 1.4 the popup is shown;
  // with 1.4 on both sides, or a build that is ahead, the check passes.
  if (*remoteVersion > *buildVersion) {
    log.Debug(std::string(kForceUpdatePrefix) + "Force Update Condition matched, Showing Force Update Popup.");
    ShowForceUpdateWindow();
    return;
  }
  log.Debug(std::string(kForceUpdatePrefix) + "Force Update check Passed based on version values.");
  PassForceUpdate();
}

void ForceUpdateController::ShowForceUpdateWindow() {
  services_.logger.Debug(std::string(kForceUpdatePrefix) + "ShowForceUpdateWindow()");
  // The flag records the decision to block, so it is set even when no popup is attached.
  popupShown_ = true;
  if (forceUpdatePopup_) forceUpdatePopup_->ShowForceUpdateWindow(*updateInfo_);
}

void ForceUpdateController::PassForceUpdate() {
  services_.logger.Debug(std::string(kForceUpdatePrefix) + "PassForceUpdate(). Firing signal");
  bus_->DelayedFire(ForceUpdateCheckFinishSignal{}, kFinishSignalDelaySeconds);
}

void ForceUpdateController::OnUpdateButtonClick() {
  // Before a check has chosen an entry updateInfo_ is empty, and a later check may have put an
  // inactive one there; in both cases a click does nothing.
  if (updateInfo_ && updateInfo_->IsActive()) urlOpener_.Open(updateInfo_->StoreUrl());
}

}  // namespace ir::game
