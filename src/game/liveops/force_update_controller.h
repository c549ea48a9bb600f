#pragma once
// Decides, after every activation of remote values, whether this build is
// too old to be played. When the remote minimum version for the device's
// form (phone or TV) is newer than the build's version, it has the blocking
// popup shown and fires nothing, so the start-up does not move on; otherwise
// it fires ForceUpdateCheckFinishSignal 0.2 seconds later.
//
// The popup is a screen (IForceUpdatePopup) that shows the texts of its own
// scene content and whose only button calls OnUpdateButtonClick, which opens
// the chosen entry's store address through the URL opener.
#include <functional>
#include <optional>

#include "game/foundation/services.h"
#include "game/liveops/build_info.h"
#include "game/liveops/force_update_live_ops.h"
#include "game/liveops/signals.h"
#include "platform/url_opener.h"

namespace ir::game {

class ISignalManager;

class IForceUpdatePopup {
public:
  virtual ~IForceUpdatePopup() = default;
  // Make the popup visible and its update button the selected control.
  // `info` is the entry that blocks (its store address, its version).
  virtual void ShowForceUpdateWindow(const ForceUpdateInfo& info) = 0;
};

class ForceUpdateController {
public:
  static constexpr float kFinishSignalDelaySeconds = 0.2f;

  // `isTv` is the TV detector's question; `popup` may be attached later.
  ForceUpdateController(Services& services, const BuildInfo& currentBuildInfo, std::function<bool()> isTv,
                        ir::platform::UrlOpener& urlOpener, IForceUpdatePopup* popup = nullptr);
  ~ForceUpdateController();
  ForceUpdateController(const ForceUpdateController&) = delete;
  ForceUpdateController& operator=(const ForceUpdateController&) = delete;

  void SetPopup(IForceUpdatePopup* popup) { forceUpdatePopup_ = popup; }

  void CheckForForceUpdate();
  void OnUpdateButtonClick();

  void OnFirebaseInit(const FirebaseInitSignal& signal);
  void OnLiveOpsDataActivated(const LiveOpsDataActivated& signal);

  bool IsPopupShown() const { return popupShown_; }
  const std::optional<ForceUpdateInfo>& UpdateInfo() const { return updateInfo_; }

private:
  void PassForceUpdate();
  void ShowForceUpdateWindow();

  Services& services_;
  BuildInfo currentBuildInfo_;
  std::function<bool()> tvCheck_;
  ir::platform::UrlOpener& urlOpener_;
  IForceUpdatePopup* forceUpdatePopup_;
  std::optional<ForceUpdateInfo> updateInfo_;
  bool popupShown_ = false;
  ISignalManager* bus_ = nullptr;
};

}  // namespace ir::game
