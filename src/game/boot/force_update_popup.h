#pragma once
// The blocking update window: shown by the forced-update check when this
// build is older than the remote minimum for the device's form. It is an
// overlay of every scene (the loading scene and the game alike), names the
// version that is needed and has one button, which opens the store address
// (the check's OnUpdateButtonClick). Nothing closes it: the start-up stays
// blocked, and a game already running is held wherever the player is - the
// game's own actions are off, every other object of the scene takes no
// click or focus, the game clock and the sound stay stopped; back quits.
//
// The popup attaches itself to the process's check when it wakes and
// detaches when it is destroyed; a check that decided before the popup
// existed (an activation during an earlier scene) is shown at once.
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "game/liveops/force_update_controller.h"

namespace ir::engine {
class Button;
class GameObject;
class InputAction;
class InputActionMap;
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
  // What the window holds while it shows (any may be null): the game's own
  // actions, switched off; the UI's cancel (back), which quits.
  engine::InputActionMap* gameActions = nullptr;
  engine::InputAction* cancelAction = nullptr;
  std::function<void()> quit;

  void ShowForceUpdateWindow(const ForceUpdateInfo& info) override;
  // Bound to the update button by name (kUpdateHandler).
  void OnClickUpdate() { controller_.OnUpdateButtonClick(); }

  bool isShowing() const;
  bool isHoldingGame() const { return holding_; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void HoldGame();
  void KeepHolding();
  engine::Coroutine HoldEveryFrame();

  ForceUpdateController& controller_;
  bool holding_ = false;
  int cancelListener_ = -1;
};

}  // namespace ir::game
