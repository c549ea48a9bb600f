#pragma once
// The UI's focus and pointer logic, one per scene (Scene::eventSystem).
// - Selection: currentSelectedGameObject / firstSelectedGameObject (TV and
//   game-pad play move the focus between buttons).
// - Navigate(direction) moves the selection to the nearest interactable
//   button whose centre lies in that direction (the best dot / distance^2);
//   with nothing selected it selects firstSelectedGameObject.
// - Submit() clicks the selected button; Cancel() runs onCancel.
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
  GameObject* currentSelectedGameObject() const { return selected_; }
  GameObject* firstSelectedGameObject = nullptr;
  void SetSelectedGameObject(GameObject* object);

  // Returns whether the selection moved.
  bool Navigate(MoveDirection direction);
  bool Submit();
  void Cancel();
  std::vector<std::function<void()>> onCancel;

  void PointerMove(Vector2 canvasPoint);
  void PointerDown(Vector2 canvasPoint);
  void PointerUp(Vector2 canvasPoint);
  Vector2 pointerPosition() const { return pointer_; }

  // The topmost raycast target under the point, nullptr when none.
  GameObject* RaycastTopmost(Vector2 canvasPoint) const;
  // The button the topmost target belongs to (itself or a parent), if any.
  Button* ButtonAt(Vector2 canvasPoint) const;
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
