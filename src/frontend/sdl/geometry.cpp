/*
 * Computes the shapes the renderer needs as plain point lists, with no state between calls.
 * LetterboxViewport gives the view from which CanvasToPixel builds its matrix. FillRegions cuts
 * straight fills directly and builds radial ones from wedges passed through ClipConvex.
 * Triangulate and ClipConvex accept either winding by checking the sign of SignedArea first.
 */
#include "frontend/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ir::frontend {

using engine::Color;
using engine::Matrix2D;
using engine::Vector2;

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace formula: positive for counter-clockwise points with y up, negative for clockwise ones.
float SignedArea(const std::vector<Vector2>& pts) {
  float area = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) area += Cross(pts[i], pts[(i + 1) % n]);
  return area * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so that
  // an ear touching another vertex is refused.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

std::vector<Vector2> RectPolygon(const engine::Rect& r) {
  return {{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}, {r.xMin, r.yMax}};
}

}  // namespace

// The output's shape decides which side is filled. 2560 x 1080 is wider than 16:9, so the view is
// 1920 wide with bars of 320 left and right; 1920 x 1200 is taller, so it is 1080 high with bars
// of 60. An empty output gives an all-zero view.
Viewport LetterboxViewport(int outW, int outH) {
  if (outW <= 0 || outH <= 0) return {};
  const float w = static_cast<float>(outW), h = static_cast<float>(outH);
  const float aspect = engine::Canvas::kWidth / engine::Canvas::kHeight;
  if (w / h > aspect) {
    const float vw = h * aspect;
    return {(w - vw) * 0.5f, 0, vw, h};
  }
  const float vh = w / aspect;
  return {0, (h - vh) * 0.5f, w, vh};
}

Matrix2D CanvasToPixel(const Viewport& view) {
  const float sx = view.w / engine::Canvas::kWidth;
  const float sy = view.h / engine::Canvas::kHeight;
  // px = x0 + (cx + 640) * sx ; py = y0 + (360 - cy) * sy
  Matrix2D m;
  m.a = sx;
  m.b = 0;
  m.c = 0;
  // Negative because canvas y goes up while pixel y goes down.
  m.d = -sy;
  m.tx = view.x + engine::Canvas::kWidth * 0.5f * sx;
  m.ty = view.y + engine::Canvas::kHeight * 0.5f * sy;
  return m;
}

std::vector<int> Triangulate(const std::vector<Vector2>& points) {
  std::vector<int> out;
  const int n = static_cast<int>(points.size());
  if (n < 3) return out;
  std::vector<int> idx(static_cast<size_t>(n));
  std::iota(idx.begin(), idx.end(), 0);
  // The ear test below takes a positive cross product as a convex corner, which holds only for
  // counter-clockwise order. Reversing the indices leaves the caller's points alone.
  if (SignedArea(points) < 0) std::reverse(idx.begin(), idx.end());
  if (n == 3) {
    out.assign(idx.begin(), idx.end());
    return out;
  }
  out.reserve(static_cast<size_t>(n - 2) * 3);
  constexpr float kEps = 1e-9f;
  // Each round cuts one corner off or ends in the fan, so the loop finishes. A convex square loses
  // one ear here and the last three indices make its second triangle: 6 indices in all.
  while (idx.size() > 3) {
    const size_t m = idx.size();
    bool clipped = false;
    for (size_t i = 0; i < m; ++i) {
      const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const Vector2 a = points[static_cast<size_t>(ia)], b = points[static_cast<size_t>(ib)],
                    c = points[static_cast<size_t>(ic)];
      if (Cross(b - a, c - b) <= kEps) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        const int ip = idx[j];
        if (ip == ia || ip == ib || ip == ic) continue;
        const Vector2 p = points[static_cast<size_t>(ip)];
        // Another vertex at the same position as a corner would count as inside, since edges do,
        // and block the ear. Outlines that touch themselves at a point have such duplicates.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Not a simple polygon: fan what is left so something still shows.
      for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
      return out;
    }
  }
  out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// Sutherland-Hodgman clipping: the polygon is cut by one clip edge after another, each pass
// reading current and filling next. The clip must be convex, as a point is kept only if it is on
// the inner side of every edge.
std::vector<ColoredPoint> ClipConvex(const std::vector<ColoredPoint>& polygon, const std::vector<Vector2>& clip) {
  if (polygon.size() < 3 || clip.size() < 3) return {};
  // Makes the inner side positive for both windings.
  const float sign = SignedArea(clip) < 0 ? -1.0f : 1.0f;
  std::vector<ColoredPoint> current = polygon, next;
  for (size_t e = 0; e < clip.size() && !current.empty(); ++e) {
    const Vector2 a = clip[e], b = clip[(e + 1) % clip.size()];
    const Vector2 edge = b - a;
    auto side = [&](Vector2 p) { return Cross(edge, p - a) * sign; };
    next.clear();
    for (size_t i = 0; i < current.size(); ++i) {
      const ColoredPoint& p = current[i];
      const ColoredPoint& q = current[(i + 1) % current.size()];
      const float sp = side(p.p), sq = side(q.p);
      if (sp >= 0) next.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        // The fraction of the way from p to q where the distance reaches zero: with sp = 3 and sq
        // = -1 it is 0.75. The signs differ here, so the divisor can't be zero.
        const float t = sp / (sp - sq);
        next.push_back({Vector2::Lerp(p.p, q.p, t), Color::Lerp(p.c, q.c, t)});
      }
    }
    current.swap(next);
  }
  if (current.size() < 3) return {};
  return current;
}

std::vector<std::vector<Vector2>> FillRegions(const engine::Rect& rect, engine::FillMethod method, int fillOrigin,
                                              bool clockwise, float amount) {
  amount = engine::Clamp01(amount);
  if (amount <= 0 || rect.width() <= 0 || rect.height() <= 0) return {};
  if (amount >= 1) return {RectPolygon(rect)};
  engine::Rect r = rect;
  switch (method) {
    case engine::FillMethod::Horizontal:
      // Origin 1 fills from the xMax end. For x from 0 to 200 and an amount of 0.25 it keeps 150
      // to 200, any other origin 0 to 50.
      if (fillOrigin == 1)
        r.xMin = rect.xMax - amount * rect.width();
      else
        r.xMax = rect.xMin + amount * rect.width();
      return {RectPolygon(r)};
    case engine::FillMethod::Vertical:
      if (fillOrigin == 1)
        r.yMin = rect.yMax - amount * rect.height();
      else
        r.yMax = rect.yMin + amount * rect.height();
      return {RectPolygon(r)};
    case engine::FillMethod::Radial360: break;
  }
  // Radial: wedges of at most 90 degrees from the centre, each cut to the rect.
  const Vector2 c = rect.center();
  // Far enough that the wedge's outer edge stays beyond the rect's corners even at 90 degrees,
  // where that edge comes nearest to the centre.
  const float reach = 2 * (rect.width() + rect.height());
  // Origins 0 to 3 give 90, 0, -90 and -180 degrees. The double remainder brings negative origins
  // into range, so -1 acts as 3.
  const float startDeg = 90.0f - 90.0f * static_cast<float>(((fillOrigin % 4) + 4) % 4);
  const float dir = clockwise ? -1.0f : 1.0f;
  const float total = amount * 360.0f;
  // A single wedge past 180 degrees would not be convex, which ClipConvex needs. An amount of 0.6
  // is 216 degrees and becomes three wedges of 72.
  const int pieces = static_cast<int>(std::ceil(total / 90.0f));
  std::vector<ColoredPoint> box;
  // The white is a filler for ClipConvex's point type; only the positions are used afterwards.
  for (Vector2 p : RectPolygon(rect)) box.push_back({p, Color::white()});
  std::vector<std::vector<Vector2>> out;
  for (int i = 0; i < pieces; ++i) {
    const float a0 = (startDeg + dir * total * static_cast<float>(i) / static_cast<float>(pieces)) * engine::kDeg2Rad;
    const float a1 =
        (startDeg + dir * total * static_cast<float>(i + 1) / static_cast<float>(pieces)) * engine::kDeg2Rad;
    const std::vector<Vector2> wedge = {c, c + Vector2{std::cos(a0), std::sin(a0)} * reach,
                                        c + Vector2{std::cos(a1), std::sin(a1)} * reach};
    auto cut = ClipConvex(box, wedge);
    if (cut.empty()) continue;
    std::vector<Vector2> region;
    for (const auto& cp : cut) region.push_back(cp.p);
    out.push_back(std::move(region));
  }
  return out;
}

}  // namespace ir::frontend
