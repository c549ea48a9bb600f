#include "content/battle/vector_shapes.h"

#include <cmath>

namespace ir::content::shapes {

Art& Art::Poly(std::vector<Vector2> pts, std::vector<Color> colors, Outline o) {
  VectorPolygon p;
  p.points = std::move(pts);
  if (colors.empty()) colors = {Color::white()};
  // A polygon holds one colour for all its points or one per point; any
  // other count is blended from its first to its last colour along the points.
  if (colors.size() != 1 && colors.size() != p.points.size()) {
    std::vector<Color> blended;
    const size_t n = p.points.size();
    for (size_t i = 0; i < n; ++i)
      blended.push_back(
          Mix(colors.front(), colors.back(), n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0));
    colors = std::move(blended);
  }
  p.colors = std::move(colors);
  p.outlineColor = o.color;
  p.outlineWidth = o.width;
  art_.polygons.push_back(std::move(p));
  return *this;
}

std::shared_ptr<const VectorArt> Art::BuildInUnitSquare(float w, float h) const {
  auto out = std::make_shared<VectorArt>(art_);
  const float outlineScale = 1.0f / std::sqrt(w * h);
  for (auto& poly : out->polygons) {
    for (auto& p : poly.points) p = {p.x / w, p.y / h};
    poly.outlineWidth *= outlineScale;
  }
  return out;
}

Art& Art::Box(float x0, float y0, float x1, float y1, Color top, Color bottom, Outline o) {
  return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {bottom, bottom, top, top}, o);
}

Art& Art::Disc(Vector2 c, float rx, float ry, Color top, Color bottom, Outline o, int n) {
  std::vector<Vector2> pts;
  std::vector<Color> cols;
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    float s = std::sin(a);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * s});
    cols.push_back(Mix(bottom, top, (s + 1) * 0.5f));
  }
  return Poly(std::move(pts), std::move(cols), o);
}

Art& Art::PolyAt(std::vector<Vector2> pts, Color c, Vector2 at, float deg, Outline o) {
  for (auto& p : pts) p = engine::Rotate(p, deg) + at;
  return Poly(std::move(pts), {c}, o);
}

}  // namespace ir::content::shapes
