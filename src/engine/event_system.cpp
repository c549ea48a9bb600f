/*
 * Turns pointer positions and move, submit and cancel actions into one selection, one hovered and
 * one pressed button, and button clicks. Input arrives through the listeners BindActions
 * registers; Point stores the position that Click later uses. Pointer calls go through ButtonAt to
 * RaycastTopmost, which walks the canvases with HitWalk. Moves go from Navigate to
 * NavigationTarget, which ranks buttons with Better. The selected, hovered and pressed objects are
 * held as raw pointers, so Forget has to hear of an object before it is gone.
 */
#include "engine/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace ir::engine {

namespace {

// Either graphic is enough: an image that is disabled or not a target does not stop a text on the
// same object from being hit.
bool IsRaycastTarget(const GameObject& o) {
  if (auto* img = o.GetComponent<Image>(); img && img->isActiveAndEnabled() && img->raycastTarget) return true;
  if (auto* txt = o.GetComponent<Text>(); txt && txt->isActiveAndEnabled() && txt->raycastTarget) return true;
  return false;
}

// Depth-first, later = drawn on top; keeps the last hit.
void HitWalk(const GameObject& o, Vector2 p, const GameObject*& best) {
  if (!o.activeInHierarchy()) return;
  // Returning here skips the children too, so a group that lets hits through does so for its whole
  // subtree.
  if (!GroupsBlockRaycasts(o)) return;
  if (IsRaycastTarget(o)) {
    // A target without a RectTransform has no area and is never hit. The children are walked even
    // when this rect misses the point, so a child that sticks out of its parent can still be hit.
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->WorldRect().Contains(p)) best = &o;
  }
  for (const GameObject* c : o.children()) HitWalk(*c, p, best);
}

Rect RectOf(const GameObject& o) {
  // Without a RectTransform the object counts as a rect of zero size at its position, so it still
  // has a centre and edges to navigate by.
  if (auto* rt = o.GetComponent<RectTransform>()) return rt->WorldRect();
  const Vector2 p = o.transform().position().xy();
  return {p.x, p.y, p.x, p.y};
}

// Can be chosen by navigation (or Submit).
bool Selectable(const GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  auto* b = o->GetComponent<Button>();
  return b && b->navigation != Button::Navigation::None && b->IsInteractable();
}

// A candidate seen from the selected button, along the move's axis.
struct Candidate {
  Button* button = nullptr;
  bool inBeam = false;  // overlaps the selected button's row (or column)
  float major = 0;      // gap from the selected edge to its near edge (0 when they overlap)
  float majorFar = 0;   // to its far edge
  float minor = 0;      // centre offset across the move
  // Scores are only compared, so no square root is taken. A gap of 10 with an offset of 30 gives
  // 1300 + 900 = 2200 and beats a gap of 20 straight ahead, which gives 5200.
  float score() const { return 13 * major * major + minor * minor; }
};

// a is the better move than b: a candidate in the row or column wins; up and
// down, one outside it wins when it lies wholly nearer; else the nearest,
// distance along the move counting 13 times (squared) the offset across.
bool Better(const Candidate& a, const Candidate& b, bool horizontal) {
  if (a.inBeam != b.inBeam) {
    const Candidate& beam = a.inBeam ? a : b;
    const Candidate& other = a.inBeam ? b : a;
    // Up and down, the row-or-column rule holds only while the beam candidate starts before the
    // other ends; otherwise the scores decide. With a beam gap of 50 and an outsider spanning 10
    // to 40 at offset 100, the outsider wins by 11300 to 32500.
    if (horizontal || beam.major < other.majorFar) return a.inBeam;
  }
  return a.score() < b.score();
}

}  // namespace

bool EventSystem::focusVisible() const {
  return alwaysShowFocus || engine().input().lastDeviceKind() == InputDeviceKind::Navigation;
}

// The object is taken as it is, even inactive or without a Button; Navigate and Submit check it
// when they use it.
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
    // A canvas without a hit leaves the result of the canvases below it in place.
    if (hit) best = hit;
  }
  return const_cast<GameObject*>(best);
}

Button* EventSystem::ButtonAt(Vector2 p) const {
  GameObject* hit = RaycastTopmost(p);
  // A hit on a label inside a button finds the button through its parents. A target that belongs
  // to no button gives nullptr, and so covers the buttons beneath it.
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
  // Moving onto a button that is not interactable clears the hover instead of leaving it on the
  // previous one.
  SetHovered(b && b->IsInteractable() ? b : nullptr);
}

void EventSystem::PointerDown(Vector2 p) {
  PointerMove(p);
  // Two presses without a release between them would otherwise leave the first button marked as
  // pressed.
  if (pressed_) pressed_->pressed = false;
  Button* b = ButtonAt(p);
  pressed_ = b && b->IsInteractable() ? b : nullptr;
  if (pressed_) {
    pressed_->pressed = true;
    // Only a press on an interactable button moves the selection; a press elsewhere leaves it
    // alone.
    selected_ = &pressed_->gameObject();
  }
}

void EventSystem::PointerUp(Vector2 p) {
  PointerMove(p);
  Button* was = pressed_;
  // The press is ended before Click, so handlers run by the click see no press in progress.
  pressed_ = nullptr;
  if (!was) return;
  was->pressed = false;
  // Only the button under the release point counts: dragging off and back still clicks, releasing
  // elsewhere does not.
  if (ButtonAt(p) == was) was->Click();
}

bool EventSystem::Navigate(MoveDirection direction) {
  // An inactive selection counts as none, so the first move only restores a focus and does not
  // also step away from it.
  if (!selected_ || !selected_->activeInHierarchy()) {
    if (firstSelectedGameObject && firstSelectedGameObject->activeInHierarchy()) {
      selected_ = firstSelectedGameObject;
      return true;
    }
    return false;
  }
  Button* target = NavigationTarget(direction);
  if (!target) return false;
  selected_ = &target->gameObject();
  return true;
}

Button* EventSystem::NavigationTarget(MoveDirection direction) const {
  if (!selected_ || !selected_->activeInHierarchy()) return nullptr;
  if (auto* from = selected_->GetComponent<Button>()) {
    // The index is the enum's value (Left 0, Up 1, Right 2, Down 3), so selectOn must keep that
    // order. A link that cannot be selected falls through to the search by position.
    GameObject* link = from->selectOn[static_cast<size_t>(direction)];
    if (Selectable(link)) return link->GetComponent<Button>();
  }
  const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
  // y points up, so Right and Up are the positive directions. Multiplying by sign makes distances
  // along the move positive in all four cases.
  const float sign = direction == MoveDirection::Right || direction == MoveDirection::Up ? 1.0f : -1.0f;
  // Along the move: the near (min along the move) and far edges of a rect.
  auto lo = [&](const Rect& r) { return horizontal ? r.xMin : r.yMin; };
  auto hi = [&](const Rect& r) { return horizontal ? r.xMax : r.yMax; };
  auto farEdge = [&](const Rect& r) { return sign > 0 ? hi(r) : lo(r); };
  auto nearEdge = [&](const Rect& r) { return sign > 0 ? lo(r) : hi(r); };
  auto along = [&](Vector2 v) { return horizontal ? v.x : v.y; };
  auto across = [&](Vector2 v) { return horizontal ? v.y : v.x; };
  auto crossLo = [&](const Rect& r) { return horizontal ? r.yMin : r.xMin; };
  auto crossHi = [&](const Rect& r) { return horizontal ? r.yMax : r.xMax; };

  const Rect src = RectOf(*selected_);
  Candidate best;
  for (Button* b : scene().FindObjectsOfType<Button>()) {
    GameObject& o = b->gameObject();
    if (&o == selected_ || !Selectable(&o)) continue;
    const Rect r = RectOf(o);
    // Only what lies past the selected button's edge: a small button on a
    // big one's corner is not the big one's neighbour across that edge.
    if (sign * (along(r.center()) - farEdge(src)) <= 0) continue;
    Candidate c;
    c.button = b;
    // The comparisons are strict: rows spanning 0 to 40 and 40 to 80 only touch and do not share a
    // beam.
    c.inBeam = crossLo(r) < crossHi(src) && crossHi(r) > crossLo(src);
    // Moving right from an edge at 100, a button from 120 to 200 gets major 20 and majorFar 100.
    // One from 90 to 200 overlaps, and its gap of -10 is raised to 0.
    c.major = std::max(0.0f, sign * (nearEdge(r) - farEdge(src)));
    c.majorFar = sign * (farEdge(r) - farEdge(src));
    c.minor = std::fabs(across(r.center()) - across(src.center()));
    // On a full tie the button found first stays.
    if (!best.button || Better(c, best, horizontal)) best = c;
  }
  return best.button;
}

bool EventSystem::Submit() {
  if (!selected_ || !selected_->activeInHierarchy()) {
    // The fallback must be a selectable button here, while Navigate only asks that it be active.
    if (!Selectable(firstSelectedGameObject)) return false;
    selected_ = firstSelectedGameObject;
  }
  Button* b = selected_->GetComponent<Button>();
  return b && b->Click();
}

void EventSystem::Cancel() {
  // Runs on a copy, so a handler may change onCancel; the change counts from the next Cancel.
  auto handlers = onCancel;
  for (auto& h : handlers)
    if (h) h();
}

void EventSystem::Forget(const GameObject* object) {
  if (selected_ == object) selected_ = nullptr;
  if (firstSelectedGameObject == object) firstSelectedGameObject = nullptr;
  // Reads the button to find its object, so this must run while the button still exists.
  if (hovered_ && &hovered_->gameObject() == object) hovered_ = nullptr;
  if (pressed_ && &pressed_->gameObject() == object) pressed_ = nullptr;
}

void EventSystem::BindActions(InputActionAsset& asset, std::string_view mapName) {
  std::string map(mapName);
  if (InputAction* a = asset.FindAction(map + "/Navigate")) {
    subscriptions_.emplace_back(a, a->AddPerformed([this](const InputActionCallbackContext& c) {
      Vector2 v = c.ReadValueVector2();
      int dir = -1;
      // 0.25 is the squared length, so the stick must be at least half way out: (0.3, 0.3) gives
      // 0.18 and counts as centred. An exact diagonal such as (0.5, 0.5) goes to the vertical.
      if (v.sqrMagnitude() >= 0.25f) {
        if (std::fabs(v.x) > std::fabs(v.y))
          dir = static_cast<int>(v.x < 0 ? MoveDirection::Left : MoveDirection::Right);
        else
          dir = static_cast<int>(v.y > 0 ? MoveDirection::Up : MoveDirection::Down);
      }
      if (dir >= 0 && dir != lastNavigate_ && isActiveAndEnabled()) Navigate(static_cast<MoveDirection>(dir));
      // Stored even while this component is disabled, so a direction already held does not move
      // the selection when it is enabled again. A centred stick stores -1, which lets the same
      // direction count anew.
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
      // The action's value tells press from release; the place is the last one PointerMove stored.
      if (c.ReadValueAsButton())
        PointerDown(pointer_);
      else
        PointerUp(pointer_);
    }));
  }
  boundAsset_ = asset.lifetime();
}

void EventSystem::OnDestroy() {
  // Once the asset has gone the action pointers must not be touched, so the subscriptions are just
  // dropped.
  if (!boundAsset_.expired())
    for (auto& [action, id] : subscriptions_) action->Remove(id);
  subscriptions_.clear();
  boundAsset_.reset();
}

}  // namespace ir::engine
