#include "game/boot/force_update_popup.h"

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input_action.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace ir::game {

void ForceUpdatePopup::Awake() {
  scene().handlers().Register(kUpdateHandler, [this] { OnClickUpdate(); });
  controller_.SetPopup(this);
  if (controller_.IsPopupShown() && controller_.UpdateInfo()) ShowForceUpdateWindow(*controller_.UpdateInfo());
}

void ForceUpdatePopup::OnDestroy() {
  // The old scene goes before the next one is built, so this never detaches
  // a newer popup.
  controller_.SetPopup(nullptr);
  if (cancelAction && cancelListener_ >= 0) cancelAction->Remove(cancelListener_);
  cancelListener_ = -1;
}

bool ForceUpdatePopup::isShowing() const { return panel && panel->activeInHierarchy(); }

void ForceUpdatePopup::ShowForceUpdateWindow(const ForceUpdateInfo& info) {
  if (versionText) {
    std::string text = versionFormat;
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, info.version);
    versionText->SetText(std::move(text));
  }
  if (panel) panel->SetActive(true);
  HoldGame();
}

void ForceUpdatePopup::HoldGame() {
  if (!holding_) {
    holding_ = true;
    // Every other root object of the scene stops taking clicks and focus:
    // the window's button is the only one left to navigate to or press.
    const engine::GameObject* own = &gameObject();
    while (own->parent()) own = own->parent();
    for (engine::GameObject* root : scene().roots()) {
      if (root == own) continue;
      root->AddComponent<engine::CanvasGroup>().interactable = false;
    }
    if (cancelAction) {
      if (!cancelAction->enabled()) cancelAction->Enable();
      cancelListener_ = cancelAction->AddPerformed([this](const engine::InputActionCallbackContext&) {
        if (quit) quit();
      });
    }
    StartCoroutine(HoldEveryFrame());
  }
  KeepHolding();
}

void ForceUpdatePopup::KeepHolding() {
  if (gameActions && gameActions->enabled()) gameActions->Disable();
  engine().time().SetTimeScale(0);
  if (!engine().audio().listenerPause()) engine().audio().SetListenerPause(true);
  engine::EventSystem* events = scene().eventSystem();
  if (events && updateButton && events->currentSelectedGameObject() != &updateButton->gameObject())
    events->SetSelectedGameObject(&updateButton->gameObject());
}

engine::Coroutine ForceUpdatePopup::HoldEveryFrame() {
  // At the end of every frame, so nothing that ran during it (a screen's
  // resume, a countdown) moves the game on in the next.
  while (true) {
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    KeepHolding();
  }
}

}  // namespace ir::game
