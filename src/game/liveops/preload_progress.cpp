/*
 * Counts start-up steps and decides when the main scene's load begins. The sheet result and the
 * three bus signals raise progressCounter and hand it to StartProgress, which sets the bar's fill
 * and tests whether to go on to ChangeScene. The signal handlers queue their work on the main
 * thread and keep one flag per signal to ignore repeats. Update is the fallback: when no
 * activation arrives in time, it marks the start as offline and calls StartProgress itself.
 */
#include "game/liveops/preload_progress.h"

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/state/value_text.h"

namespace ir::game {

namespace {
constexpr const char* kPreloadPrefix = "[ServerDataHandler] - ";
}

PreloadProgress::PreloadProgress(Services& services, std::function<void(const std::string&)> loadScene)
    : services_(services), loadScene_(std::move(loadScene)) {
  SignalManager& bus = SignalManager::Me(services_);
  // This handler takes no argument, so the signal type has to be named; for the other two it is
  // deduced from the parameter.
  bus.SubscribeSignal<ForceUpdateCheckFinishSignal>(this, &PreloadProgress::OnForceUpdateCheckFinish);
  bus.SubscribeSignal(this, &PreloadProgress::OnFirebaseInit);
  bus.SubscribeSignal(this, &PreloadProgress::OnLiveOpsDataActivated);
  // The destructor unsubscribes through this pointer, so the signal manager must outlive this
  // object.
  bus_ = &bus;
  LOADING_PROGRESS_STEP += 2;
  LOADING_STEP_LOAD_SCENE += 2;
}

PreloadProgress::~PreloadProgress() {
  SignalManager& bus = *bus_;
  bus.UnsubscribeSignal<ForceUpdateCheckFinishSignal>(this, &PreloadProgress::OnForceUpdateCheckFinish);
  bus.UnsubscribeSignal(this, &PreloadProgress::OnFirebaseInit);
  bus.UnsubscribeSignal(this, &PreloadProgress::OnLiveOpsDataActivated);
}

void PreloadProgress::OnSheetRead(bool online) {
  const int previous = progressCounter;
  ++progressCounter;
  services_.logger.Debug(fmt::format("{}Preload Progress updated from (Offline Game Data) {} to {}/{}.", kPreloadPrefix,
                                     previous, progressCounter, LOADING_STEP_LOAD_SCENE));
  // Must come before StartProgress, which then starts the load even at 1 of 4 steps.
  if (!online) isGameLoadedOffline = true;
  sheetRead_ = true;
  StartProgress(progressCounter);
}

void PreloadProgress::Update(float realSeconds) {
  if (!sheetRead_ || isSceneLoaded || isLiveposFetchedChecked || timedOut_) return;
  // A negative frame time counts as zero, so the waited time never runs backwards.
  secondsSinceSheet_ += realSeconds > 0.0f ? realSeconds : 0.0f;
  if (secondsSinceSheet_ < kOnlineTimeoutSeconds) return;
  timedOut_ = true;
  services_.logger.Warning(fmt::format(
      "{}No LiveOps data within {} seconds of start (Firebase Init counted: {}); continuing as an offline game.",
      kPreloadPrefix, FormatFloat(kOnlineTimeoutSeconds), FormatBool(isFirebaseInitChecked)));
  isGameLoadedOffline = true;
  // No step is added here: the offline flag alone opens the way, whatever the count.
  StartProgress(progressCounter);
}

void PreloadProgress::StartProgress(int nextStep) {
  // One step of 4 gives 0.25; without the casts the integer division would give 0. This is set
  // before the early return below, so late steps still move the bar.
  fillAmount = static_cast<float>(nextStep) / static_cast<float>(LOADING_PROGRESS_STEP);
  currentProgressionCounter = static_cast<float>(nextStep);
  const bool ready = nextStep >= LOADING_STEP_LOAD_SCENE && !isSceneLoaded;
  services_.logger.Debug(
      fmt::format("{}PC: {},Loading steps {}, isSceneLoaded: {}, isProgressCompleted {}, isForceUpdateDisabled {}, "
                  "isGameLoadedOffline {}",
                  kPreloadPrefix, progressCounter, LOADING_STEP_LOAD_SCENE, FormatBool(isSceneLoaded),
                  FormatBool(ready), FormatBool(isForceUpdateDisabled), FormatBool(isGameLoadedOffline)));
  // A step arriving after the load has started (offline, or a late signal)
  // must not start it again.
  if (isSceneLoaded) return;
  // Offline skips both the step count and the forced-update gate; online needs both.
  if ((ready && isForceUpdateDisabled) || isGameLoadedOffline) {
    services_.logger.Debug(fmt::format("{}StartProgress => Progress >= {}, Trying to change scene", kPreloadPrefix,
                                       LOADING_STEP_LOAD_SCENE));
    ChangeScene();
  }
}

void PreloadProgress::ChangeScene() {
  // Set before loadScene_ runs, so a StartProgress call made from inside it cannot start a second
  // load. The flag means the load has begun, not that it has ended.
  isSceneLoaded = true;
  ++progressCounter;
  services_.logger.Debug(fmt::format("{}ChangeScene => PC: {}, Change Scene => Next Scene: {}", kPreloadPrefix,
                                     progressCounter, nextScene));
  if (loadScene_) loadScene_(nextScene);
  services_.logger.Debug(std::string(kPreloadPrefix) + "ChangeScene => Scene Load Started");
}

void PreloadProgress::OnForceUpdateCheckFinish() {
  services_.mainThread.RunOnMainThread(lifetime_.Guard(), [this] {
    // Tested inside the queued work, so two signals queued before either has run still count as
    // one step.
    if (isForceUpdateChecked) return;
    isForceUpdateChecked = true;
    const int previous = progressCounter;
    ++progressCounter;
    services_.logger.Debug(
        fmt::format("{}Force Update Check Finished. Preload Progress Updated from {} to {}/{}, Will Update Progress...",
                    kPreloadPrefix, previous, progressCounter, LOADING_STEP_LOAD_SCENE));
    isForceUpdateDisabled = true;
    StartProgress(progressCounter);
  });
}

void PreloadProgress::OnFirebaseInit(const FirebaseInitSignal& signal) {
  // Copied out because the queued work may run after the signal record is gone. A failed
  // connection still counts as a step; the value is only logged.
  const bool connected = signal.isConnected;
  services_.mainThread.RunOnMainThread(lifetime_.Guard(), [this, connected] {
    if (isFirebaseInitChecked) return;
    isFirebaseInitChecked = true;
    const int previous = progressCounter;
    ++progressCounter;
    services_.logger.Debug(fmt::format(
        "{}Preload Progress updated from (Firebase Init) {} to {}/{}, Firebase Inits: {}, Will Update Progress...",
        kPreloadPrefix, previous, progressCounter, LOADING_STEP_LOAD_SCENE, FormatBool(connected)));
    StartProgress(progressCounter);
  });
}

void PreloadProgress::OnLiveOpsDataActivated(const LiveOpsDataActivated&) {
  services_.mainThread.RunOnMainThread(lifetime_.Guard(), [this] {
    if (isLiveposFetchedChecked) return;
    // This also stops the time-out in Update.
    isLiveposFetchedChecked = true;
    const int previous = progressCounter;
    ++progressCounter;
    services_.logger.Debug(fmt::format(
        "{}Preload Progress updated from (Firebase Remote Config) {} to {}/{}, LiveOps (Firebase Remote Config) Data "
        "Fetched, Will Update Progress",
        kPreloadPrefix, previous, progressCounter, LOADING_STEP_LOAD_SCENE));
    StartProgress(progressCounter);
  });
}

}  // namespace ir::game
