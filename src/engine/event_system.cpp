#include "engine/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace ir::engine {

namespace {

bool IsRaycastTarget(const GameObject& o) {
  if (auto* img = o.GetComponent<Image>(); img && img->isActiveAndEnabled() && img->raycastTarget) return true;
  if (auto* txt = o.GetComponent<Text>(); txt && txt->isActiveAndEnabled() && txt->raycastTarget) return true;
  return false;
}

// Depth-first, later = drawn on top; keeps the last hit.
void HitWalk(const GameObject& o, Vector2 p, const GameObject*& best) {
  if (!o.activeInHierarchy()) return;
  if (!GroupsBlockRaycasts(o)) return;
  if (IsRaycastTarget(o)) {
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->WorldRect().Contains(p)) best = &o;
  }
  for (const GameObject* c : o.children()) HitWalk(*c, p, best);
}

Vector2 CenterOf(const GameObject& o) {
  if (auto* rt = o.GetComponent<RectTransform>()) return rt->WorldRect().center();
  return o.transform().position().xy();
}

}  // namespace

void EventSystem::SetSelectedGameObject(GameObject* object) { selected_ = object; }

GameObject* EventSystem::RaycastTopmost(Vector2 p) const {
  // Canvases by sorting order, then creation order; later is on top.
  std::vector<Canvas*> canvases = scene().FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const GameObject* best = nullptr;
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled()) continue;
    // Only root canvases start a walk; nested ones are reached through it.
    if (c->gameObject().parent() && c->gameObject().parent()->GetComponentInParent<Canvas>()) continue;
    const GameObject* hit = nullptr;
    HitWalk(c->gameObject(), p, hit);
    if (hit) best = hit;
  }
  return const_cast<GameObject*>(best);
}

Button* EventSystem::ButtonAt(Vector2 p) const {
  GameObject* hit = RaycastTopmost(p);
  return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

void EventSystem::SetHovered(Button* b) {
  if (hovered_ == b) return;
  if (hovered_) hovered_->hovered = false;
  hovered_ = b;
  if (hovered_) hovered_->hovered = true;
}

void EventSystem::PointerMove(Vector2 p) {
  pointer_ = p;
  Button* b = ButtonAt(p);
  SetHovered(b && b->IsInteractable() ? b : nullptr);
}

void EventSystem::PointerDown(Vector2 p) {
  PointerMove(p);
  if (pressed_) pressed_->pressed = false;
  Button* b = ButtonAt(p);
  pressed_ = b && b->IsInteractable() ? b : nullptr;
  if (pressed_) {
    pressed_->pressed = true;
    selected_ = &pressed_->gameObject();
  }
}

void EventSystem::PointerUp(Vector2 p) {
  PointerMove(p);
  Button* was = pressed_;
  pressed_ = nullptr;
  if (!was) return;
  was->pressed = false;
  if (ButtonAt(p) == was) was->Click();
}

bool EventSystem::Navigate(MoveDirection direction) {
  if (!selected_ || !selected_->activeInHierarchy()) {
    if (firstSelectedGameObject && firstSelectedGameObject->activeInHierarchy()) {
      selected_ = firstSelectedGameObject;
      return true;
    }
    return false;
  }
  Vector2 dir;
  switch (direction) {
    case MoveDirection::Left: dir = {-1, 0}; break;
    case MoveDirection::Right: dir = {1, 0}; break;
    case MoveDirection::Up: dir = {0, 1}; break;
    case MoveDirection::Down: dir = {0, -1}; break;
  }
  Vector2 from = CenterOf(*selected_);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : scene().FindObjectsOfType<Button>()) {
    if (&b->gameObject() == selected_ || b->navigation == Button::Navigation::None || !b->IsInteractable()) continue;
    Vector2 v = CenterOf(b->gameObject()) - from;
    float dot = Vector2::Dot(dir, v);
    if (dot <= 0) continue;
    float score = dot / v.sqrMagnitude();
    if (score > bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (!best) return false;
  selected_ = &best->gameObject();
  return true;
}

bool EventSystem::Submit() {
  if (!selected_) return false;
  Button* b = selected_->GetComponent<Button>();
  return b && b->Click();
}

void EventSystem::Cancel() {
  auto handlers = onCancel;
  for (auto& h : handlers)
    if (h) h();
}

void EventSystem::Forget(const GameObject* object) {
  if (selected_ == object) selected_ = nullptr;
  if (firstSelectedGameObject == object) firstSelectedGameObject = nullptr;
  if (hovered_ && &hovered_->gameObject() == object) hovered_ = nullptr;
  if (pressed_ && &pressed_->gameObject() == object) pressed_ = nullptr;
}

void EventSystem::BindActions(InputActionAsset& asset, std::string_view mapName) {
  std::string map(mapName);
  if (InputAction* a = asset.FindAction(map + "/Navigate")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext& c) {
      Vector2 v = c.ReadValueVector2();
      int dir = -1;
      if (v.sqrMagnitude() >= 0.25f) {
        if (std::fabs(v.x) > std::fabs(v.y))
          dir = static_cast<int>(v.x < 0 ? MoveDirection::Left : MoveDirection::Right);
        else
          dir = static_cast<int>(v.y > 0 ? MoveDirection::Up : MoveDirection::Down);
      }
      if (dir >= 0 && dir != lastNavigate_ && isActiveAndEnabled()) Navigate(static_cast<MoveDirection>(dir));
      lastNavigate_ = dir;
    }));
    subscriptions_.emplace_back(a, a->AddCanceled([this](const InputActionCallbackContext&) { lastNavigate_ = -1; }));
  }
  if (InputAction* a = asset.FindAction(map + "/Submit")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext&) {
      if (isActiveAndEnabled()) Submit();
    }));
  }
  if (InputAction* a = asset.FindAction(map + "/Cancel")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext&) {
      if (isActiveAndEnabled()) Cancel();
    }));
  }
  if (InputAction* a = asset.FindAction(map + "/Point")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext& c) {
      if (isActiveAndEnabled()) PointerMove(c.ReadValueVector2());
    }));
  }
  if (InputAction* a = asset.FindAction(map + "/Click")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext& c) {
      if (!isActiveAndEnabled()) return;
      if (c.ReadValueAsButton())
        PointerDown(pointer_);
      else
        PointerUp(pointer_);
    }));
  }
  boundAsset_ = asset.lifetime();
}

void EventSystem::OnDestroy() {
  if (!boundAsset_.expired())
    for (auto& [action, id] : subscriptions_) action->Remove(id);
  subscriptions_.clear();
  boundAsset_.reset();
}

}  // namespace ir::engine
