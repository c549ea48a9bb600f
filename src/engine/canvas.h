#pragma once
// The UI lives on canvases of 1280 x 720 units (the frontend scales the
// canvas to the window with a fixed aspect and fills the edges). Canvas
// coordinates: origin at the canvas centre, x to the right, y up, so the left
// edge is x = -640 and the top is y = +360. Objects below a Canvas object use
// their Transform in canvas units (the Canvas object itself should stay at the
// origin with scale 1); a RectTransform gives an object its size:
//   rect = [p - pivot * size * |lossyScale|, p + (1 - pivot) * size * |lossyScale|]
// where p is the object's world position. UI rotation is not used for
// layout or hit-testing.
// Draw order: canvases by sortingOrder (then creation order), above the world;
// inside a canvas parents before children, siblings in order.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

class Canvas : public Behaviour {
public:
  Canvas() : Behaviour(ComponentKind::Canvas) {}

  static constexpr float kWidth = 1280;
  static constexpr float kHeight = 720;
  int sortingOrder = 0;
};

struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

class RectTransform : public Behaviour {
public:
  RectTransform() : Behaviour(ComponentKind::RectTransform) {}
  explicit RectTransform(Vector2 size_, Vector2 pivot_ = {0.5f, 0.5f})
      : Behaviour(ComponentKind::RectTransform), size(size_), pivot(pivot_) {}

  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  // The rect in canvas units.
  Rect WorldRect() const;
};

// Groups a subtree of UI: its alpha multiplies the subtree's, and a group
// that is not interactable makes every button below it not interactable;
// blocksRaycasts false lets pointer hits pass through the subtree.
class CanvasGroup : public Behaviour {
public:
  CanvasGroup() : Behaviour(ComponentKind::CanvasGroup) {}

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Product of the enabled CanvasGroup alphas from the object up.
float EffectiveGroupAlpha(const GameObject& object);
// False when an enabled CanvasGroup on the object or above is not
// interactable (stopping at one with ignoreParentGroups).
bool GroupsAllowInteraction(const GameObject& object);
// False when an enabled CanvasGroup on the object or above does not block raycasts.
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace ir::engine
