#pragma once
// The one controller of the loading scene. When the scene starts it marks the
// start-up permissions as granted, restores the stored game state, counts the
// launch and reads the balance sheet at the end of the first frame; it then
// waits for the online services to report in (PreloadProgress counts the
// steps and starts the main scene's load), fills the loading bar towards the
// reached fill, shows the loading texts about every quarter of the bar, hides
// the permission notice while all three permissions are granted, and quits
// the application on the back action.
//
// A balance sheet that cannot be read stops the boot: the message goes to the
// log and onto the loading text, and onSheetFailed is told (the app ends a
// headless run with a failure code).
//
// Every step is also reported on the trace as a "preload" event (see
// docs/automation.md), after the step has been taken.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "game/boot/loading_text_data.h"
#include "game/foundation/main_thread_queue.h"
#include "game/foundation/services.h"
#include "game/liveops/preload_progress.h"
#include "game/liveops/signals.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/preference_store.h"
#include "platform/reachability.h"
#include "platform/trace.h"

namespace ir::engine {
class GameObject;
class Image;
class InputAction;
class Text;
}  // namespace ir::engine

namespace ir::game {

class ForceUpdateController;
class SignalManager;

// The balance sheet as the scene carries it: its name (the file it came
// from) and its text, or why the text could not be read.
struct TextAsset {
  std::string name;
  std::optional<std::string> text;
  std::string error;  // set when text is empty
};

// The permission keys the preloader grants at every start (the permission
// bridge's "granted" keys).
inline constexpr const char* kPermissionGrantedKeys[] = {"isGrantedWriteExternalStoragePermission",
                                                         "isGrantedReadPhoneStatePermission",
                                                         "isGrantedAccessFineLocationPermission"};

// What the loading scene's builder hands the controller.
struct ServerDataHandlerContext {
  Services& services;
  Global& global;
  BalanceTables& tables;
  platform::PreferenceStore& prefs;
  const platform::Reachability& reachability;
  platform::Trace& trace;
  // "MenuSystem/backButton"; nullptr when the input asset has none.
  engine::InputAction* backButton = nullptr;
  // Ends the application (after the current frame).
  std::function<void()> quit = {};
  // Starts loading the named scene (it replaces the loading scene).
  std::function<void(const std::string&)> loadScene = {};
  // The balance sheet could not be read or parsed; the message says why.
  std::function<void(const std::string&)> onSheetFailed = {};
  // The forced-update check of the process, if the online services run.
  const ForceUpdateController* forceUpdate = nullptr;
  // Headless runs: the stand-ins run on the virtual clock and the signal bus
  // queues the forced-update finish for the next frame. Once that signal is
  // sure to come, the frame makes sure it is queued (waiting up to a second,
  // three in all, should a worker still be on its way), so it lands in the
  // next frame in every run.
  bool waitForWorkers = false;
};

class ServerDataHandler : public engine::Behaviour {
public:
  static constexpr const char* kLogPrefix = "[ServerDataHandler] - ";

  explicit ServerDataHandler(ServerDataHandlerContext context);
  ~ServerDataHandler() override;

  // Scene content, set by the builder.
  TextAsset serverDataAsset;
  std::string serverData;
  engine::Text* loadingText = nullptr;
  engine::Image* loadingBarImage = nullptr;
  std::vector<LoadingTextData> loadingTextData;
  int loadingTextCount = 0;
  float loadingBarIncrement = 0.0f;
  bool isShowLoadingText = true;
  engine::GameObject* permissionPopup = nullptr;
  engine::Color errorTextColor = engine::Color::RGBA8(255, 120, 90);
  float errorFontSize = 22;
  // Shown behind the loading text when the boot stops (may be null).
  engine::GameObject* errorPanel = nullptr;

  // The step counting (fields of the design: LOADING_PROGRESS_STEP,
  // progressCounter, fillAmount, nextScene, isSceneLoaded, ...).
  PreloadProgress& progress() { return *progress_; }
  const PreloadProgress& progress() const { return *progress_; }

  void StartProgress(int nextStep) { progress_->StartProgress(nextStep); }
  void ChangeScene() { progress_->ChangeScene(); }

  bool isSheetFailed() const { return sheetFailed_; }
  // True when all three permission keys are granted.
  bool ArePermissionsGranted() const;

protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

private:
  engine::Coroutine ParseSequence();
  void LoadSheet();
  void OnSheetFailed(const std::string& message);
  // Waits for worker completions while a headless boot still expects them.
  void PaceHeadlessFrame();
  bool ExpectsWorkerSteps() const;

  // Trace reports, each after PreloadProgress has taken the step.
  void OnFirebaseInitReported(const FirebaseInitSignal& signal);
  void OnLiveOpsActivatedReported(const LiveOpsDataActivated& signal);
  void OnForceUpdateFinishReported();
  void Report(const char* step);

  ServerDataHandlerContext context_;
  std::unique_ptr<PreloadProgress> progress_;
  SignalManager* bus_ = nullptr;
  bool sceneLoadRequested_ = false;
  bool sceneLoadReported_ = false;
  bool sheetRead_ = false;
  bool sheetFailed_ = false;
  bool timeoutReported_ = false;
  double headlessWaitSeconds_ = 0;  // wall seconds spent waiting for the finish signal
  bool reportedInit_ = false, reportedActivation_ = false, reportedFinish_ = false;
  int backListener_ = -1;
  bool enabledBackAction_ = false;
  LifetimeToken lifetime_;
};

}  // namespace ir::game
