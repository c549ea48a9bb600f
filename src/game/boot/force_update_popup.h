#pragma once
// The blocking update window of the loading scene: shown by the forced-update
// check when this build is older than the remote minimum for the device's
// form. It covers the loading screen, names the version that is needed and
// has one button, which opens the store address (the check's
// OnUpdateButtonClick). Nothing closes it: the start-up stays blocked.
//
// The popup attaches itself to the process's check when it wakes and
// detaches when it is destroyed; a check that decided before the popup
// existed (an activation during an earlier scene) is shown at once.
#include <string>

#include "engine/behaviour.h"
#include "game/liveops/force_update_controller.h"

namespace ir::engine {
class Button;
class GameObject;
class Text;
}  // namespace ir::engine

namespace ir::game {

class ForceUpdatePopup : public engine::Behaviour, public IForceUpdatePopup {
public:
  static constexpr const char* kUpdateHandler = "ForceUpdatePopup.OnClickUpdate";

  explicit ForceUpdatePopup(ForceUpdateController& controller) : controller_(controller) {}

  // Scene content, set by the builder. The panel starts hidden.
  engine::GameObject* panel = nullptr;
  engine::Button* updateButton = nullptr;
  engine::Text* versionText = nullptr;
  // "{0}" is replaced by the version that is needed.
  std::string versionFormat = "Version {0} or newer is needed to keep defending the rampart.";

  void ShowForceUpdateWindow(const ForceUpdateInfo& info) override;
  // Bound to the update button by name (kUpdateHandler).
  void OnClickUpdate() { controller_.OnUpdateButtonClick(); }

  bool isShowing() const;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  ForceUpdateController& controller_;
};

}  // namespace ir::game
