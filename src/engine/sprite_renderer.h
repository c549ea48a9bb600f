#pragma once
// What a world object looks like: procedural vector art made of polygons
// with per-vertex colours (gradients) and optional outlines, drawn in the
// object's local space through its world matrix and tinted by `color`.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

// One filled polygon (a convex or simple concave outline, in order). Colours:
// one per point, or a single colour for all (colors.size() == 1).
struct VectorPolygon {
  std::vector<Vector2> points;
  std::vector<Color> colors{Color::white()};
  Color outlineColor = Color::black();
  float outlineWidth = 0;  // in local units; 0 = no outline
  bool filled = true;
  // A list shorter than the points (an art slip) repeats its last colour
  // rather than reading past its end.
  Color ColorAt(size_t i) const { return colors.empty() ? Color::white() : colors[std::min(i, colors.size() - 1)]; }
};

// A picture built once at start-up (content/); shared by many renderers.
struct VectorArt {
  std::string name;
  std::vector<VectorPolygon> polygons;
};

class SpriteRenderer : public Behaviour {
public:
  SpriteRenderer() : Behaviour(ComponentKind::SpriteRenderer) {}
  explicit SpriteRenderer(std::shared_ptr<const VectorArt> art_)
      : Behaviour(ComponentKind::SpriteRenderer), art(std::move(art_)) {}

  std::shared_ptr<const VectorArt> art;
  Color color = Color::white();  // multiplied with the vertex colours; animators key it
  // Higher draws later (on top); equal orders draw by z (larger z first),
  // then in hierarchy order.
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
};

// The world view: an orthographic camera centred on its object's position.
// The view is 2 * orthographicSize units tall; the width follows the
// 16:9 canvas (20 x 11.25 units at the default size).
class Camera : public Behaviour {
public:
  Camera() : Behaviour(ComponentKind::Camera) {}

  float orthographicSize = 5.625f;
  Color backgroundColor = Color::black();
  // The frontend maps a world point to the 1280 x 720 canvas and back.
  Vector2 WorldToCanvas(Vector2 world) const;
  Vector2 CanvasToWorld(Vector2 canvas) const;
};

}  // namespace ir::engine
