#pragma once
// The sandbox store's purchase confirmation drawn inside the game window,
// above the game and its ads (a canvas of its own, sorting order 210),
// rebuilt with every main scene and following the store's confirmation each
// frame: the product's title and price, Buy and Cancel. While it is up it
// swallows the pointer, the game's own back, move and jump actions are off
// and the focus stays on its buttons: Enter / the pad's A press the selected
// button (Buy at first), left / right move between the two, Escape / B /
// a remote's back cancel, and the mouse clicks either.
//
// The same component is the main scene's side of purchasing: it sets the
// purchase service's scene hooks (the button cue, the popups shown for a
// second, the castle offer's price label, the revive offer's revive) and
// clears them when the scene goes; it forwards the application's return to
// the foreground.
#include <memory>

#include "content/modal_focus.h"
#include "engine/behaviour.h"
#include "platform/services/app_store.h"

namespace ir::engine {
class GameObject;
class InputAction;
class InputActionMap;
class Text;
}  // namespace ir::engine
namespace ir::game {
class InAppPurchase;
class ScreenRoot;
}  // namespace ir::game

namespace ir::content {

class StoreDialog : public engine::Behaviour {
public:
  StoreDialog(platform::SandboxStore& store, game::InAppPurchase& purchase, game::ScreenRoot* root,
              engine::InputActionMap* gameActions, engine::InputAction* navigate)
      : store_(store), purchase_(purchase), root_(root), gameActions_(gameActions), navigate_(navigate) {}

  engine::GameObject* dialog = nullptr;
  engine::GameObject* buyButton = nullptr;
  engine::GameObject* cancelButton = nullptr;
  engine::Text* title = nullptr;
  engine::Text* price = nullptr;
  engine::GameObject* restorePopup = nullptr;
  engine::GameObject* noInternetPopup = nullptr;
  engine::GameObject* failedPopup = nullptr;
  engine::Text* failedText = nullptr;
  engine::Text* castlePrice = nullptr;

  // The buttons' handlers ("StoreDialog.Buy", "StoreDialog.Cancel").
  void Answer(bool buy);
  bool covering() const { return covering_; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

private:
  void Refresh();
  void Cover(bool cover);
  void ShowForAWhile(engine::GameObject* popup, const char* hideMethod);
  engine::Coroutine KeepFocus();

  platform::SandboxStore& store_;
  game::InAppPurchase& purchase_;
  game::ScreenRoot* root_;
  engine::InputActionMap* gameActions_;
  engine::InputAction* navigate_;
  bool covering_ = false;
  ModalFocus focus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the dialog (and the purchase popups) on the active main scene.
StoreDialog& BuildStoreDialog(engine::Scene& scene, platform::SandboxStore& store, game::InAppPurchase& purchase,
                              game::ScreenRoot* root, engine::InputActionMap* gameActions,
                              engine::InputAction* navigate);

}  // namespace ir::content
