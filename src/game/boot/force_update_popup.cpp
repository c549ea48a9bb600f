#include "game/boot/force_update_popup.h"

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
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
}

bool ForceUpdatePopup::isShowing() const { return panel && panel->activeInHierarchy(); }

void ForceUpdatePopup::ShowForceUpdateWindow(const ForceUpdateInfo& info) {
  if (versionText) {
    std::string text = versionFormat;
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, info.version);
    versionText->SetText(std::move(text));
  }
  if (panel) panel->SetActive(true);
  if (updateButton) {
    if (engine::EventSystem* events = scene().eventSystem()) {
      events->SetSelectedGameObject(&updateButton->gameObject());
    }
  }
}

}  // namespace ir::game
