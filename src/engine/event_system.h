#pragma once
// The UI's focus and pointer logic, one per scene (Scene::eventSystem).
// - Selection: currentSelectedGameObject / firstSelectedGameObject (TV and
//   game-pad play move the focus between buttons).
// - Navigate(direction) moves the selection the way the layout reads: to the
//   button's explicit neighbour for that direction when it has one that can
//   be pressed, else to the nearest interactable button whose centre lies
//   past the selected one's edge in that direction, preferring one in the
//   selected button's row (left, right) or column (up, down); with nothing
//   selected it selects firstSelectedGameObject.
// - Submit() clicks the selected button; with nothing selected it selects
//   firstSelectedGameObject and clicks it, so the first Enter / A counts.
//   Cancel() runs onCancel.
// - focusVisible(): the keyboard focus is shown (the focus frame) after keys,
//   a pad or a remote, or always (alwaysShowFocus, TV devices); a mouse or
//   touch player sees only the hover.
// - Pointer: points are canvas units (canvas.h). The topmost raycast target
//   under the point (images with raycastTarget, texts with raycastTarget,
//   later canvases and later siblings on top) decides: a press and release on
//   the same interactable button clicks it; a non-interactable target
//   swallows the press.
// - BindActions connects an input asset's "UI" map: Navigate, Submit, Cancel,
//   Point, Click. Navigation moves once per new direction of the stick / keys.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

class Button;
class InputAction;
class InputActionAsset;

enum class MoveDirection { Left, Up, Right, Down };

class EventSystem : public Behaviour {
public:
  EventSystem() : Behaviour(ComponentKind::EventSystem) {}

  GameObject* currentSelectedGameObject() const { return selected_; }
  GameObject* firstSelectedGameObject = nullptr;
  void SetSelectedGameObject(GameObject* object);

  // Shown on every device, as on a TV.
  bool alwaysShowFocus = false;
  bool focusVisible() const;

  // Returns whether the selection moved.
  bool Navigate(MoveDirection direction);
  // The button Navigate(direction) would select from the present selection
  // (nullptr when none, or nothing is selected); moves nothing.
  Button* NavigationTarget(MoveDirection direction) const;
  bool Submit();
  void Cancel();
  std::vector<std::function<void()>> onCancel;

  void PointerMove(Vector2 p);
  void PointerDown(Vector2 p);
  void PointerUp(Vector2 p);
  Vector2 pointerPosition() const { return pointer_; }

  // The topmost raycast target under the point, nullptr when none.
  GameObject* RaycastTopmost(Vector2 p) const;
  // The button the topmost target belongs to (itself or a parent), if any.
  Button* ButtonAt(Vector2 p) const;
  Button* hoveredButton() const { return hovered_; }

  // Subscribes to "<map>/Navigate", "/Submit", "/Cancel", "/Point", "/Click";
  // actions missing from the asset are skipped. The subscriptions end when
  // this component is destroyed (an asset destroyed first takes them along).
  void BindActions(InputActionAsset& asset, std::string_view mapName = "UI");

  // The engine forgets a destroyed object it points at.
  void Forget(const GameObject* object);

protected:
  void OnDestroy() override;

private:
  void SetHovered(Button* b);

  GameObject* selected_ = nullptr;
  Button* hovered_ = nullptr;
  Button* pressed_ = nullptr;
  Vector2 pointer_{};
  int lastNavigate_ = -1;
  std::weak_ptr<const int> boundAsset_;  // expires with the asset
  std::vector<std::pair<InputAction*, int>> subscriptions_;
};

}  // namespace ir::engine
