#pragma once
// The loading steps of the preloader, without its screen: it counts the
// balance sheet being read and the first of each start-up signal
// (FirebaseInitSignal, LiveOpsDataActivated, ForceUpdateCheckFinishSignal),
// keeps the bar's target fill, and starts the main scene's load once enough
// steps are in and the forced-update check has passed, or at once when the
// game started offline. The preloader's scene controller owns one, feeds it
// the sheet result and the frame time, and draws the bar from fillAmount.
//
// Online with services that never report in: when no live-operations
// activation has arrived kOnlineTimeoutSeconds after the sheet was read, the
// start continues as offline and says so in the log. Once an activation has
// arrived the forced-update decision is in charge, so a required update
// keeps blocking.
#include <functional>
#include <string>

#include "game/foundation/main_thread_queue.h"
#include "game/foundation/services.h"
#include "game/liveops/signals.h"

namespace ir::game {

class SignalManager;

class PreloadProgress {
public:
  static constexpr float kOnlineTimeoutSeconds = 8.0f;

  // `loadScene` starts loading the named scene (replacing the loading scene).
  // Subscribes to the three signals and adds 2 to both step counts.
  PreloadProgress(Services& services, std::function<void(const std::string&)> loadScene);
  ~PreloadProgress();
  PreloadProgress(const PreloadProgress&) = delete;
  PreloadProgress& operator=(const PreloadProgress&) = delete;

  // The balance sheet parsed; `online`: the device has carrier data or a
  // local network.
  void OnSheetRead(bool online);
  // Real seconds since the last frame; drives the online time-out.
  void Update(float realSeconds);

  void StartProgress(int nextStep);
  void ChangeScene();

  void OnForceUpdateCheckFinish();
  void OnFirebaseInit(const FirebaseInitSignal& signal);
  void OnLiveOpsDataActivated(const LiveOpsDataActivated& signal);

  int LOADING_PROGRESS_STEP = 2;
  int LOADING_STEP_LOAD_SCENE = 2;
  int progressCounter = 0;
  float currentProgressionCounter = 0.0f;
  float fillAmount = 0.0f;
  std::string nextScene = "LandscapeScene";
  bool isSceneLoaded = false;
  bool isGameLoadedOffline = false;
  bool isForceUpdateDisabled = false;
  bool isForceUpdateChecked = false;
  bool isFirebaseInitChecked = false;
  bool isLiveposFetchedChecked = false;

private:
  Services& services_;
  std::function<void(const std::string&)> loadScene_;
  SignalManager* bus_ = nullptr;
  bool sheetRead_ = false;
  float secondsSinceSheet_ = 0.0f;
  bool timedOut_ = false;
  LifetimeToken lifetime_;
};

}  // namespace ir::game
