#include "game/screens/canvas_group_manager.h"

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace ir::game {

namespace {

// The first interactable button of a subtree, depth-first.
engine::GameObject* FirstButton(engine::GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  if (auto* b = object.GetComponent<engine::Button>();
      b && b->IsInteractable() && b->navigation != engine::Button::Navigation::None)
    return &object;
  for (auto* child : object.children())
    if (auto* found = FirstButton(*child)) return found;
  return nullptr;
}

bool IsBelow(const engine::GameObject* object, const engine::GameObject* ancestor) {
  for (const auto* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

void CanvasGroupController::Awake() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
}

void CanvasGroupController::UpdateCanvasGroupInteraction(bool isInteractive) {
  // A panel built hidden has not woken yet: take its group now.
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (_canvasGroup) _canvasGroup->interactable = isInteractive;
  if (!isInteractive) return;
  manager_->log().Debug(fmt::format("UI {} is Enabled? {}", name(), isInteractive ? "True" : "False"));
  for (auto* object : _ignoreToStopInteraction)
    if (object) manager_->ChangeSingleUi(object, nullptr, true);
  manager_->SetCurrentSelectedObject(_defaultSelected);
}

void CanvasGroupManager::Awake() {
  if (root_->canvasGroupManager && root_->canvasGroupManager != this) {
    Destroy(this);
    return;
  }
  root_->canvasGroupManager = this;
  _isTV = root_->ctx.isTV;
}

void CanvasGroupManager::OnDestroy() {
  if (root_->canvasGroupManager == this) root_->canvasGroupManager = nullptr;
}

engine::EventSystem* CanvasGroupManager::events() const { return scene().eventSystem(); }

bool CanvasGroupManager::EnableUi(engine::GameObject* objectToEnable, engine::GameObject* defaultSelected) {
  if (!objectToEnable) return false;
  return EnableUi(objectToEnable->GetComponent<CanvasGroupController>(), defaultSelected);
}

bool CanvasGroupManager::EnableUi(CanvasGroupController* controller, engine::GameObject* defaultSelected) {
  if (!controller) return false;
  engine::EventSystem* es = events();
  if (defaultSelected) {
    if (es) {
      es->firstSelectedGameObject = defaultSelected;
      es->SetSelectedGameObject(defaultSelected);
    }
    return true;
  }
  log().Debug(kNoDefaultLine);
  if (es) {
    // Keyboard and pad: the first navigation press picks the panel's first button.
    engine::GameObject& panel = controller->gameObject();
    es->firstSelectedGameObject = FirstButton(panel);
    engine::GameObject* selected = es->currentSelectedGameObject();
    if (selected && (!selected->activeInHierarchy() || !IsBelow(selected, &panel))) es->SetSelectedGameObject(nullptr);
  }
  return true;
}

bool CanvasGroupManager::ChangeSingleUi(engine::GameObject* objectToEnable, engine::GameObject* defaultSelected,
                                        bool isEnabled) {
  return ChangeSingleUi(objectToEnable ? objectToEnable->GetComponent<CanvasGroupController>() : nullptr,
                        defaultSelected, isEnabled);
}

bool CanvasGroupManager::ChangeSingleUi(CanvasGroupController* controller, engine::GameObject* defaultSelected,
                                        bool isEnabled) {
  if (!controller) return false;
  controller->UpdateCanvasGroupInteraction(isEnabled);
  if (isEnabled && defaultSelected)
    SetCurrentSelectedObject(defaultSelected);
  else
    log().Debug(kNoDefaultLine);
  return true;
}

void CanvasGroupManager::SetCurrentSelectedObject(engine::GameObject* defaultSelected) {
  engine::EventSystem* es = events();
  if (!es) return;
  es->firstSelectedGameObject = nullptr;
  es->SetSelectedGameObject(nullptr);
  if (_isTV && defaultSelected) {
    es->firstSelectedGameObject = defaultSelected;
    es->SetSelectedGameObject(defaultSelected);
  }
}

void CanvasGroupManager::UpdateAllCanvasInteraction(bool value) {
  for (auto* c : _canvasControllers)
    if (c) c->UpdateCanvasGroupInteraction(value);
}

}  // namespace ir::game
