#pragma once
// Small helpers that build procedural vector pictures: boxes, discs, polygons
// with per-vertex colours and outlines, appended to a VectorArt.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/sprite_renderer.h"

namespace ir::content::shapes {

using engine::Color;
using engine::Vector2;
using engine::VectorArt;
using engine::VectorPolygon;

inline Color Hex(unsigned rgb, float a = 1) {
  return Color::RGBA8(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                      static_cast<int>(rgb & 255), static_cast<int>(a * 255));
}
inline Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

struct Outline {
  Color color = Color::RGBA8(30, 24, 20);
  float width = 0;
};

// The ink the people of the battle are drawn with (the hero, his helmets
// and the attackers, wherever they appear), in world units.
inline const Outline kPeopleInk{Color::RGBA8(34, 26, 22), 0.06f};
inline const Outline kPeopleInkThin{Color::RGBA8(34, 26, 22), 0.035f};

// Builder of one picture.
class Art {
public:
  explicit Art(std::string name) { art_.name = std::move(name); }

  // A polygon with one colour per point (or one for all).
  Art& Poly(std::vector<Vector2> pts, std::vector<Color> colors, Outline o = {});
  // Axis-aligned box; the top and bottom colours make a vertical gradient.
  Art& Box(float x0, float y0, float x1, float y1, Color top, Color bottom, Outline o = {});
  Art& Box(float x0, float y0, float x1, float y1, Color c, Outline o = {}) { return Box(x0, y0, x1, y1, c, c, o); }
  // Regular disc of n sides; the inner colour is used at the top, the outer at the bottom.
  Art& Disc(Vector2 c, float rx, float ry, Color top, Color bottom, Outline o = {}, int n = 20);
  // A polygon rotated by `deg` about `pivot` and moved by `at`.
  Art& PolyAt(std::vector<Vector2> pts, Color c, Vector2 at, float deg = 0, Outline o = {});
  std::shared_ptr<const VectorArt> Build() const& { return std::make_shared<const VectorArt>(art_); }
  // The builder's last use (`std::move(art).Build()`): its polygons move
  // into the picture instead of being copied.
  std::shared_ptr<const VectorArt> Build() && { return std::make_shared<const VectorArt>(std::move(art_)); }
  // For art drawn in pixels of a w x h rect (a UI image): the picture in
  // the rect's unit square, as images expect, outlines scaled with it.
  std::shared_ptr<const VectorArt> BuildInUnitSquare(float w, float h) const&;
  std::shared_ptr<const VectorArt> BuildInUnitSquare(float w, float h) &&;

private:
  VectorArt art_;
};

}  // namespace ir::content::shapes
