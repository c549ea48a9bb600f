#pragma once
// Boxes on the 1280 x 720 canvas (y up, 0 in the middle) for the layout
// tests: what a world sprite covers (its polygons through its world matrix
// and the camera), what a UI rect covers, and whether two boxes meet.
#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace ir::content::testing {

inline void Grow(std::optional<engine::Rect>& box, engine::Vector2 p) {
  if (!box) {
    box = engine::Rect{p.x, p.y, p.x, p.y};
    return;
  }
  box->xMin = std::min(box->xMin, p.x);
  box->yMin = std::min(box->yMin, p.y);
  box->xMax = std::max(box->xMax, p.x);
  box->yMax = std::max(box->yMax, p.y);
}

// The canvas box of one shown sprite; none when it is hidden or has no art.
inline std::optional<engine::Rect> SpriteBox(const engine::SpriteRenderer& r, const engine::Camera& camera) {
  std::optional<engine::Rect> box;
  if (!r.isActiveAndEnabled() || !r.art || r.color.a <= 0) return box;
  const engine::Matrix2D m = r.transform().localToWorldMatrix();
  for (const engine::VectorPolygon& poly : r.art->polygons)
    for (engine::Vector2 p : poly.points) {
      if (r.flipX) p.x = -p.x;
      if (r.flipY) p.y = -p.y;
      Grow(box, camera.WorldToCanvas(m.MultiplyPoint(p)));
    }
  return box;
}

// Every shown sprite of the object and its children.
inline std::optional<engine::Rect> TreeBox(const engine::GameObject& root, const engine::Camera& camera) {
  std::optional<engine::Rect> box;
  if (!root.activeInHierarchy()) return box;
  for (auto* r : root.GetComponents<engine::SpriteRenderer>())
    if (auto b = SpriteBox(*r, camera)) {
      Grow(box, {b->xMin, b->yMin});
      Grow(box, {b->xMax, b->yMax});
    }
  for (const engine::GameObject* child : root.children())
    if (auto b = TreeBox(*child, camera)) {
      Grow(box, {b->xMin, b->yMin});
      Grow(box, {b->xMax, b->yMax});
    }
  return box;
}

inline engine::Rect UiBox(const engine::GameObject& o) {
  const auto* rect = o.GetComponent<engine::RectTransform>();
  return rect ? rect->WorldRect() : engine::Rect{};
}

inline bool Meet(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

inline bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin && inner.yMax <= outer.yMax;
}

inline std::string Show(const engine::Rect& r) {
  return fmt::format("[x {:.0f}..{:.0f}, y {:.0f}..{:.0f}]", r.xMin, r.xMax, r.yMin, r.yMax);
}

}  // namespace ir::content::testing
