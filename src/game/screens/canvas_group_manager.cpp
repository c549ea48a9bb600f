/*
 * Moves the event system's selection between UI panels and switches their canvas groups on and
 * off. EnableUi works out where the focus lands in a shown panel, drawing on the lastSelection a
 * controller keeps while another panel covers it. ChangeSingleUi and UpdateAllCanvasInteraction go
 * through the controller, which calls back into the manager for the panels it lists and for the
 * final selection. A missing event system is tolerated throughout: flags still change, only the
 * selection is skipped.
 */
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
  // An inactive object ends the search for its whole subtree, since activeInHierarchy is false for
  // its children too.
  if (!object.activeInHierarchy()) return nullptr;
  if (auto* b = object.GetComponent<engine::Button>();
      b && b->IsInteractable() && b->navigation != engine::Button::Navigation::None)
    return &object;
  for (auto* child : object.children())
    if (auto* found = FirstButton(*child)) return found;
  return nullptr;
}

// Walks up the parents, so an object counts as below itself and a null object is below nothing.
bool IsBelow(const engine::GameObject* object, const engine::GameObject* ancestor) {
  for (const auto* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// A shown, interactable button below the panel.
bool UsableIn(const engine::GameObject* object, const engine::GameObject& panel) {
  if (!object || !object->activeInHierarchy() || !IsBelow(object, &panel)) return false;
  auto* b = object->GetComponent<engine::Button>();
  return b && b->IsInteractable() && b->navigation != engine::Button::Navigation::None;
}

}  // namespace

void CanvasGroupController::Awake() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
}

void CanvasGroupController::UpdateCanvasGroupInteraction(bool isInteractive) {
  // A panel built hidden has not woken yet: take its group now.
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (_canvasGroup) _canvasGroup->interactable = isInteractive;
  // Switching a panel off leaves the selection and the listed panels as they are.
  if (!isInteractive) return;
  manager_->log().Debug(fmt::format("UI {} is Enabled? {}", name(), isInteractive ? "True" : "False"));
  // Each listed panel with a controller runs this same method in turn, so the lists must not form
  // a cycle.
  for (auto* object : _ignoreToStopInteraction)
    if (object) manager_->ChangeSingleUi(object, nullptr, true);
  // Comes last, so this panel's default wins over any selection the nested calls made.
  manager_->SetCurrentSelectedObject(_defaultSelected);
}

void CanvasGroupManager::Awake() {
  if (root_->canvasGroupManager && root_->canvasGroupManager != this) {
    Destroy(this);
    return;
  }
  root_->canvasGroupManager = this;
  _isTV = root_->ctx.isTV;
  if (engine::EventSystem* es = events()) es->alwaysShowFocus = _isTV;
}

void CanvasGroupManager::OnDestroy() {
  // A duplicate that destroyed itself in Awake must not clear the pointer to the manager in use.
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
  // A default passed in is selected as it is, without the usability checks or the focus
  // bookkeeping below.
  if (defaultSelected) {
    if (es) {
      es->firstSelectedGameObject = defaultSelected;
      es->SetSelectedGameObject(defaultSelected);
    }
    return true;
  }
  log().Debug(kNoDefaultLine);
  if (es) {
    es->alwaysShowFocus = _isTV;
    engine::GameObject& panel = controller->gameObject();
    engine::GameObject* selected = es->currentSelectedGameObject();
    // Leaving a panel for this one (a popup over it): it keeps its place.
    if (selected && !IsBelow(selected, &panel))
      if (auto* from = selected->GetComponentInParent<CanvasGroupController>())
        if (from != controller) from->lastSelection = selected;
    engine::GameObject* first = nullptr;
    // A remembered button that was hidden or disabled meanwhile fails the test, and the choice
    // falls through to the preferred one.
    if (UsableIn(controller->lastSelection, panel))
      first = controller->lastSelection;
    else if (UsableIn(controller->preferredSelection, panel))
      first = controller->preferredSelection;
    else
      first = FirstButton(panel);
    // The memory serves one return only; the next cover stores a new one.
    controller->lastSelection = nullptr;
    es->firstSelectedGameObject = first;
    // A usable selection already inside the panel stays. Otherwise the old one is replaced, or
    // cleared while no focus shows.
    if (!UsableIn(selected, panel)) es->SetSelectedGameObject(es->focusVisible() ? first : nullptr);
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
  // Runs after the controller applied its own _defaultSelected, so an explicit default overrides
  // it.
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
  // Enabling moves the selection on each pass, so the last controller in the list decides where it
  // ends.
  for (auto* c : _canvasControllers)
    if (c) c->UpdateCanvasGroupInteraction(value);
}

}  // namespace ir::game
