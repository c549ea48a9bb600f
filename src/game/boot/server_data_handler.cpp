/*
 * Carries the boot across frames through a few one-way flags. Start ends in LoadSheet, which
 * either fails at once or starts a coroutine that parses at the end of the frame and sets
 * sheetRead_. From then on bus signals and Update both move PreloadProgress forward, and Report
 * traces a step only once its flag in PreloadProgress shows it was taken. A failed sheet sets
 * sheetFailed_ instead, and the coroutine then never calls OnSheetRead.
 */
#include "game/boot/server_data_handler.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_action.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/foundation/signal_manager.h"
#include "game/liveops/force_update_controller.h"
#include "game/state/config_response.h"

namespace ir::game {

ServerDataHandler::ServerDataHandler(ServerDataHandlerContext context) : context_(std::move(context)) {
  // The step counting subscribes first, so that by the time the reports
  // below run, the step has been taken.
  progress_ = std::make_unique<PreloadProgress>(context_.services, [this](const std::string& scene) {
    // Only noted here; Report writes the changeScene event later, so it follows the event of the
    // step that caused the load.
    sceneLoadRequested_ = true;
    if (context_.loadScene) context_.loadScene(scene);
  });
  SignalManager& bus = SignalManager::Me(context_.services);
  bus.SubscribeSignal(this, &ServerDataHandler::OnFirebaseInitReported);
  bus.SubscribeSignal(this, &ServerDataHandler::OnLiveOpsActivatedReported);
  bus.SubscribeSignal<ForceUpdateCheckFinishSignal>(this, &ServerDataHandler::OnForceUpdateFinishReported);
  bus_ = &bus;
}

// Runs before the members are destroyed, so progress_ still exists while the bus drops its
// pointers to this object.
ServerDataHandler::~ServerDataHandler() {
  bus_->UnsubscribeSignal(this, &ServerDataHandler::OnFirebaseInitReported);
  bus_->UnsubscribeSignal(this, &ServerDataHandler::OnLiveOpsActivatedReported);
  bus_->UnsubscribeSignal<ForceUpdateCheckFinishSignal>(this, &ServerDataHandler::OnForceUpdateFinishReported);
}

// A key that was never stored reads as 0 and counts as not granted.
bool ServerDataHandler::ArePermissionsGranted() const {
  return std::all_of(std::begin(kPermissionGrantedKeys), std::end(kPermissionGrantedKeys),
                     [this](const char* key) { return context_.prefs.GetInt(key, 0) == 1; });
}

void ServerDataHandler::Awake() {
  if (engine::EventSystem* events = scene().eventSystem()) events->SetSelectedGameObject(nullptr);
}

void ServerDataHandler::OnEnable() {
  engine::InputAction* back = context_.backButton;
  if (!back) return;
  if (!back->enabled()) {
    back->Enable();
    // Remembers that this object switched the action on, so OnDisable leaves an action that was
    // already enabled as it found it.
    enabledBackAction_ = true;
  }
  backListener_ = back->AddPerformed([this](const engine::InputActionCallbackContext&) {
    if (context_.quit) context_.quit();
  });
}

void ServerDataHandler::OnDisable() {
  engine::InputAction* back = context_.backButton;
  if (!back) return;
  if (backListener_ >= 0) back->Remove(backListener_);
  // -1 means no listener, so a second OnDisable removes nothing.
  backListener_ = -1;
  if (enabledBackAction_) back->Disable();
  enabledBackAction_ = false;
}

void ServerDataHandler::Start() {
  // Written before the first Update, which therefore finds the permissions granted and closes an
  // active popup instead of stopping at it.
  for (const char* key : kPermissionGrantedKeys) context_.prefs.SetInt(key, 1);
  Global& global = context_.global;
  global.LoadGamePrefs();
  global.lifeTimeSession = global.SessionDurationForFlurry();
  global.set_SessionCount(global.SessionCount() + 1);
  LoadSheet();
}

// Missing text fails inside Start, with the asset's own error or, if that is empty, a message
// built from its name.
void ServerDataHandler::LoadSheet() {
  if (!serverDataAsset.text) {
    OnSheetFailed(serverDataAsset.error.empty() ? fmt::format("{}: no text", serverDataAsset.name)
                                                : serverDataAsset.error);
    return;
  }
  serverData = *serverDataAsset.text;
  StartCoroutine(ParseSequence());
}

engine::Coroutine ServerDataHandler::ParseSequence() {
  co_await engine::EndOfFrame();
  const BalanceSheetResult result = ConfigResponse::ParseGameDataResult(serverData, context_.global, context_.tables);
  if (!result.ok()) {
    OnSheetFailed(fmt::format("{}: {}", serverDataAsset.name, result.Message()));
    co_return;
  }
  // Reachability is sampled after parsing, so the choice between online and offline rests on the
  // state at that moment.
  const bool online = context_.reachability.Current() != platform::NetworkReachability::NotReachable;
  sheetRead_ = true;
  progress_->OnSheetRead(online);
  Report("sheet");
}

void ServerDataHandler::OnSheetFailed(const std::string& message) {
  sheetFailed_ = true;
  // Keeps Update from replacing the error message with the next loading text.
  isShowLoadingText = false;
  context_.services.logger.Error(
      fmt::format("{}The balance sheet cannot be used, the boot stops: {}", kLogPrefix, message));
  if (errorPanel) errorPanel->SetActive(true);
  if (loadingText) {
    loadingText->color = errorTextColor;
    loadingText->fontSize = errorFontSize;
    loadingText->SetText("Balance sheet error: " + message);
  }
  if (context_.trace.Enabled()) context_.trace.Event("preload", {{"step", "sheetError"}, {"error", message}});
  if (context_.onSheetFailed) context_.onSheetFailed(message);
}

void ServerDataHandler::Update() {
  if (permissionPopup && permissionPopup->activeSelf() && ArePermissionsGranted()) permissionPopup->SetActive(false);
  // An active popup holds back everything below: the bar, the texts, the step timing and the
  // headless wait.
  if (permissionPopup && permissionPopup->activeSelf()) return;

  const float fill = loadingBarImage ? loadingBarImage->fillAmount() : 0.0f;
  // Each text shown moves the threshold to the current fill plus 0.25. Starting at 0, fills of 0,
  // 0.26, 0.52 and 0.78 show four texts; the next threshold, 1.03, lies beyond the 0.85 limit.
  // Without a bar image the fill stays 0, so no text follows the first.
  if (fill < 0.85f && isShowLoadingText && fill >= loadingBarIncrement &&
      loadingTextCount < static_cast<int>(loadingTextData.size())) {
    if (loadingText) loadingText->SetText(loadingTextData[static_cast<std::size_t>(loadingTextCount)].loadingText);
    ++loadingTextCount;
    loadingBarIncrement = fill + 0.25f;
  }
  if (loadingBarImage && !progress_->isSceneLoaded) {
    // The bar covers a share of the remaining distance equal to the frame's seconds: from 0.2
    // towards 0.6, a 0.1 s frame gives 0.24. The clamp makes a frame longer than a second land on
    // the target instead of overshooting it.
    const float frame = std::clamp(engine().time().deltaTime(), 0.0f, 1.0f);
    loadingBarImage->SetFillAmount(fill + (progress_->fillAmount - fill) * frame);
  }

  // Taken before the update so that only a switch to offline made by this very call is reported as
  // a timeout; a boot that was already offline is not.
  const bool wasOffline = progress_->isGameLoadedOffline;
  progress_->Update(engine().time().unscaledDeltaTime());
  if (sheetRead_ && !wasOffline && progress_->isGameLoadedOffline && !timeoutReported_) {
    timeoutReported_ = true;
    Report("timeout");
  }
  PaceHeadlessFrame();
}

// True only between a counted activation and the finish of the update check, while the boot can
// still go on online.
bool ServerDataHandler::ExpectsWorkerSteps() const {
  if (!sheetRead_ || sheetFailed_ || progress_->isSceneLoaded || progress_->isGameLoadedOffline) return false;
  // The finish signal is on its way once an activation was counted and the
  // check did not stop at the update popup.
  if (!progress_->isLiveposFetchedChecked || progress_->isForceUpdateChecked) return false;
  return !(context_.forceUpdate && context_.forceUpdate->IsPopupShown());
}

void ServerDataHandler::PaceHeadlessFrame() {
  constexpr double kMaxWaitSeconds = 3.0;
  // The budget is tested before waiting, so a wait begun just under three seconds may still run
  // its full second.
  if (!context_.waitForWorkers || !ExpectsWorkerSteps() || headlessWaitSeconds_ >= kMaxWaitSeconds) return;
  const auto start = std::chrono::steady_clock::now();
  // Work that arrives here is run by the drain in Game::Frame, ahead of the next engine frame.
  context_.services.mainThread.WaitForWork(std::chrono::milliseconds(1000));
  headlessWaitSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ServerDataHandler::OnFirebaseInitReported(const FirebaseInitSignal&) {
  // Queued rather than run inside the signal, so the flag is read after the step counting has
  // handled it. The guard accompanies the captured this.
  context_.services.mainThread.RunOnMainThread(lifetime_.Guard(), [this] {
    if (!progress_->isFirebaseInitChecked || reportedInit_) return;
    reportedInit_ = true;
    Report("firebaseInit");
  });
}

void ServerDataHandler::OnLiveOpsActivatedReported(const LiveOpsDataActivated&) {
  context_.services.mainThread.RunOnMainThread(lifetime_.Guard(), [this] {
    // A signal that did not complete the step is ignored, and a repeated one is reported once.
    if (!progress_->isLiveposFetchedChecked || reportedActivation_) return;
    reportedActivation_ = true;
    Report("liveOpsActivated");
  });
}

void ServerDataHandler::OnForceUpdateFinishReported() {
  context_.services.mainThread.RunOnMainThread(lifetime_.Guard(), [this] {
    if (!progress_->isForceUpdateChecked || reportedFinish_) return;
    reportedFinish_ = true;
    Report("forceUpdateFinish");
  });
}

void ServerDataHandler::Report(const char* step) {
  platform::Trace& trace = context_.trace;
  if (trace.Enabled()) {
    const PreloadProgress& p = *progress_;
    trace.Event("preload", {{"step", step},
                            {"progressCounter", p.progressCounter},
                            {"steps", p.LOADING_STEP_LOAD_SCENE},
                            {"fillAmount", p.fillAmount},
                            {"isGameLoadedOffline", p.isGameLoadedOffline},
                            {"isForceUpdateDisabled", p.isForceUpdateDisabled}});
  }
  // Stands outside the first trace check and sets its flag either way, so the scene change is
  // handled once, whichever step led to it.
  if (sceneLoadRequested_ && !sceneLoadReported_) {
    sceneLoadReported_ = true;
    if (trace.Enabled())
      trace.Event("preload", {{"step", "changeScene"},
                              {"nextScene", progress_->nextScene},
                              {"progressCounter", progress_->progressCounter}});
  }
}

}  // namespace ir::game
