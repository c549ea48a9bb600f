#include "content/battle/vector_shapes.h"

#include <algorithm>
#include <cmath>

namespace ir::content::shapes {

Art& Art::Poly(std::vector<Vector2> pts, std::vector<Color> colors, Outline o) {
  if (colors.empty()) colors = {Color::white()};
  // A polygon holds one colour for all its points or one per point; any
  // other count is blended from its first to its last colour along the points.
  if (colors.size() != 1 && colors.size() != pts.size()) {
    std::vector<Color> blended;
    const size_t n = pts.size();
    blended.reserve(n);
    for (size_t i = 0; i < n; ++i)
      blended.push_back(
          Mix(colors.front(), colors.back(), n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0));
    colors = std::move(blended);
  }
  // Made whole, so the polygon's default colour list is never allocated.
  art_.polygons.push_back(VectorPolygon{.points = std::move(pts),
                                        .colors = std::move(colors),
                                        .outlineColor = o.color,
                                        .outlineWidth = o.width,
                                        .filled = true});
  return *this;
}

namespace {

// Moves a picture drawn in pixels of a w x h rect into the rect's unit square.
void ToUnitSquare(VectorArt& art, float w, float h) {
  const float outlineScale = 1.0f / std::sqrt(w * h);
  for (auto& poly : art.polygons) {
    for (auto& p : poly.points) p = {p.x / w, p.y / h};
    poly.outlineWidth *= outlineScale;
  }
}

}  // namespace

std::shared_ptr<const VectorArt> Art::BuildInUnitSquare(float w, float h) const& {
  auto out = std::make_shared<VectorArt>(art_);
  ToUnitSquare(*out, w, h);
  return out;
}

std::shared_ptr<const VectorArt> Art::BuildInUnitSquare(float w, float h) && {
  auto out = std::make_shared<VectorArt>(std::move(art_));
  ToUnitSquare(*out, w, h);
  return out;
}

Art& Art::Box(float x0, float y0, float x1, float y1, Color top, Color bottom, Outline o) {
  return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {bottom, bottom, top, top}, o);
}

Art& Art::Disc(Vector2 c, float rx, float ry, Color top, Color bottom, Outline o, int n) {
  std::vector<Vector2> pts;
  std::vector<Color> cols;
  pts.reserve(static_cast<size_t>(std::max(n, 0)));
  cols.reserve(static_cast<size_t>(std::max(n, 0)));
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
