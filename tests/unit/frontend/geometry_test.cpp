/*
 * Checks the plane geometry behind the SDL drawing: letterboxing, the canvas-to-pixel matrix,
 * triangulation, convex clipping and partial image fills. The shape tests compare areas rather
 * than vertex lists, so they hold whatever order or split the functions choose. Area gives the
 * size of one outline, and TrianglesArea and RegionsArea add it up over pieces. Where a right area
 * could still hide a misplaced piece, the points are held to bounds as well.
 */
#include "frontend/sdl/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ir::frontend;
using ir::engine::Color;
using ir::engine::FillMethod;
using ir::engine::Rect;
using ir::engine::Vector2;

namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area,
// and fabs drops the winding. The modulo closes the outline; fewer than three points give 0.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return std::fabs(a) * 0.5f;
}

// Each triangle counts as positive, so overlaps or pieces outside the shape raise the sum instead
// of cancelling out.
float TrianglesArea(const std::vector<Vector2>& pts, const std::vector<int>& idx) {
  float a = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    a += Area(
        {pts[static_cast<size_t>(idx[i])], pts[static_cast<size_t>(idx[i + 1])], pts[static_cast<size_t>(idx[i + 2])]});
  return a;
}

float RegionsArea(const std::vector<std::vector<Vector2>>& regions) {
  float a = 0;
  for (const auto& r : regions) a += Area(r);
  return a;
}

}  // namespace

TEST(FrontendGeometry, LetterboxKeepsSixteenByNineCentred) {
  struct Case {
    int w, h;
    Viewport want;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 1024, {0, 152, 1280, 720}},  // bars top and bottom
      {2000, 720, {360, 0, 1280, 720}},   // bars left and right
      {0, 720, {0, 0, 0, 0}},
  };
  // With 1280x1024 the scale stays 1 and the spare height is split: (1024 - 720) / 2 = 152. A zero
  // width must give an empty view.
  for (const auto& c : cases) {
    const Viewport v = LetterboxViewport(c.w, c.h);
    EXPECT_FLOAT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(FrontendGeometry, CanvasCornersMapToViewCorners) {
  // The view is half the canvas size, so x becomes 100 + (x + 640) / 2 and y, which flips, 50 +
  // (360 - y) / 2. The centre lands at 420, 230.
  const auto m = CanvasToPixel({100, 50, 640, 360});
  const Vector2 topLeft = m.MultiplyPoint({-640, 360});
  const Vector2 bottomRight = m.MultiplyPoint({640, -360});
  const Vector2 centre = m.MultiplyPoint({0, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 100);
  EXPECT_FLOAT_EQ(topLeft.y, 50);
  EXPECT_FLOAT_EQ(bottomRight.x, 740);
  EXPECT_FLOAT_EQ(bottomRight.y, 410);
  EXPECT_FLOAT_EQ(centre.x, 420);
  EXPECT_FLOAT_EQ(centre.y, 230);
}

TEST(FrontendGeometry, TriangulationCoversConcavePolygonsInEitherWinding) {
  // An L shape (concave) and an arrow; a fan from point 0 would cover area
  // outside them.
  const std::vector<Vector2> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<Vector2> arrow = {{0, 0}, {2, 1}, {4, 0}, {2, 4}};
  for (auto poly : {ell, arrow}) {
    for (int pass = 0; pass < 2; ++pass) {
      const auto idx = Triangulate(poly);
      // A polygon of n corners needs n - 2 triangles: 4 for the L, 2 for the arrow.
      EXPECT_EQ(idx.size(), (poly.size() - 2) * 3);
      EXPECT_NEAR(TrianglesArea(poly, idx), Area(poly), 1e-4f);
      std::reverse(poly.begin(), poly.end());
    }
  }
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
  // Degenerate input still ends with whole triangles.
  EXPECT_EQ(Triangulate({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).size() % 3, 0u);
}

TEST(FrontendGeometry, ClipConvexCutsAndInterpolatesColours) {
  const std::vector<ColoredPoint> square = {
      {{0, 0}, Color(0, 0, 0)}, {{2, 0}, Color(1, 0, 0)}, {{2, 2}, Color(1, 0, 0)}, {{0, 2}, Color(0, 0, 0)}};
  // Keep x <= 1 (clockwise clip polygon on purpose).
  const std::vector<Vector2> half = {{-5, -5}, {-5, 5}, {1, 5}, {1, -5}};
  // Red must be 0.5 at the new points on x = 1, and 1 by 2 units remain.
  const auto cut = ClipConvex(square, half);
  std::vector<Vector2> pts;
  for (const auto& p : cut) {
    pts.push_back(p.p);
    EXPECT_LE(p.p.x, 1.0001f);
    EXPECT_NEAR(p.c.r, p.p.x / 2, 1e-5f);  // red grows with x
  }
  EXPECT_NEAR(Area(pts), 2.0f, 1e-5f);
  EXPECT_TRUE(ClipConvex(square, {{5, 5}, {6, 5}, {6, 6}}).empty());
}

TEST(FrontendGeometry, FillRegionsCoverTheFilledShare) {
  const Rect r{-50, -20, 50, 20};  // 100 x 40
  EXPECT_TRUE(FillRegions(r, FillMethod::Horizontal, 0, true, 0).empty());
  EXPECT_NEAR(RegionsArea(FillRegions(r, FillMethod::Radial360, 0, true, 1)), 4000, 1e-2f);
  for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical}) {
      EXPECT_NEAR(RegionsArea(FillRegions(r, method, 0, true, amount)), 4000 * amount, 0.5f);
    }
  }
  // Horizontal from the right keeps the right part.
  const auto right = FillRegions(r, FillMethod::Horizontal, 1, true, 0.25f);
  // The kept strip starts at 50 - 0.25 * 100 = 25.
  ASSERT_EQ(right.size(), 1u);
  for (Vector2 p : right[0]) EXPECT_GE(p.x, 25 - 1e-4f);
  // A square's radial fill grows with the sweep; a quarter clockwise from the
  // top is the upper-right quadrant.
  const Rect sq{-10, -10, 10, 10};
  EXPECT_NEAR(RegionsArea(FillRegions(sq, FillMethod::Radial360, 0, true, 0.5f)), 200, 1e-2f);
  const auto quarter = FillRegions(sq, FillMethod::Radial360, 0, true, 0.25f);
  EXPECT_NEAR(RegionsArea(quarter), 100, 1e-2f);
  for (const auto& region : quarter)
    for (Vector2 p : region) {
      EXPECT_GE(p.x, -1e-3f);
      EXPECT_GE(p.y, -1e-3f);
    }
  // Counter-clockwise from the top sweeps the left side first.
  const auto ccw = FillRegions(sq, FillMethod::Radial360, 0, false, 0.25f);
  for (const auto& region : ccw)
    for (Vector2 p : region) EXPECT_LE(p.x, 1e-3f);
}
