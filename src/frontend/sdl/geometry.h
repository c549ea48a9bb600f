#pragma once
// The renderer's plane geometry, free of SDL so it can be tested alone: the
// letterboxed 16:9 view inside the output, the canvas-to-pixel mapping,
// triangulation of the vector art's simple polygons, clipping of coloured
// polygons against convex regions, and the convex regions that a Filled
// image's fill amount leaves visible.
#include <vector>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/math.h"

namespace ir::frontend {

// A rectangle in output pixels (y down).
struct Viewport {
  float x = 0, y = 0, w = 0, h = 0;
};

// The largest 16:9 rectangle centred in an output of outW x outH pixels.
Viewport LetterboxViewport(int outW, int outH);

// Canvas units (origin at the centre, y up, 1280 x 720) -> pixels of `view`.
engine::Matrix2D CanvasToPixel(const Viewport& view);

// Indices (three per triangle) covering the simple polygon `points`, either
// winding. Ear clipping; a polygon it cannot finish (self-intersecting, all
// points on a line) gets a fan for what is left. Fewer than 3 points: none.
std::vector<int> Triangulate(const std::vector<engine::Vector2>& points);

struct ColoredPoint {
  engine::Vector2 p;
  engine::Color c;
};

// The part of `polygon` inside the convex polygon `clip` (either winding),
// colours interpolated at the cut; empty when nothing is inside.
std::vector<ColoredPoint> ClipConvex(const std::vector<ColoredPoint>& polygon,
                                     const std::vector<engine::Vector2>& clip);

// Convex regions (canvas units) together covering the visible part of a
// Filled image over `rect`. Empty for a fill of 0; the whole rect for 1.
// Radial360 starts at the top for fillOrigin 0 (1 right, 2 bottom, 3 left).
std::vector<std::vector<engine::Vector2>> FillRegions(const engine::Rect& rect, engine::FillMethod method,
                                                      int fillOrigin, bool clockwise, float amount);

}  // namespace ir::frontend
