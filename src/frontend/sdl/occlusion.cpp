#include "frontend/sdl/occlusion.h"

#include <algorithm>
#include <cmath>

namespace ir::frontend {

namespace {

// How far a rasteriser may move an edge when it snaps vertices to its
// sub-pixel grid (llvmpipe: 1/256 px, SDL's software renderer: 1/16 px), with
// room to spare. Draws are widened and occluders narrowed by this much.
constexpr float kSnap = 0.25f;

constexpr float kAxisEpsilon = 1e-3f;

float Area(const PixelBox& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

// The pixel columns and rows (centres at k + 0.5) a draw inside `box` could
// fill, before they are cut to a clip.
struct CentreSpan {
  float kx0, kx1, ky0, ky1;
};

CentreSpan CentresOf(const PixelBox& box) {
  return {std::ceil(box.x0 - kSnap - 0.5f), std::floor(box.x1 + kSnap - 0.5f), std::ceil(box.y0 - kSnap - 0.5f),
          std::floor(box.y1 + kSnap - 0.5f)};
}

}  // namespace

PixelBox PixelBox::Around(const engine::Vector2* points, size_t count) {
  if (count == 0) return {};
  PixelBox b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 1; i < count; ++i) {
    b.x0 = std::min(b.x0, points[i].x);
    b.y0 = std::min(b.y0, points[i].y);
    b.x1 = std::max(b.x1, points[i].x);
    b.y1 = std::max(b.y1, points[i].y);
  }
  return b;
}

bool IsAxisAlignedRect(const engine::Vector2* points, size_t count, PixelBox& out) {
  if (count != 4) return false;
  const PixelBox box = PixelBox::Around(points, count);
  if (box.x1 - box.x0 <= kAxisEpsilon || box.y1 - box.y0 <= kAxisEpsilon) return false;
  auto near = [](float v, float w) { return std::fabs(v - w) <= kAxisEpsilon; };
  for (size_t i = 0; i < count; ++i) {
    const engine::Vector2 p = points[i], q = points[(i + 1) % count];
    if (!(near(p.x, box.x0) || near(p.x, box.x1)) || !(near(p.y, box.y0) || near(p.y, box.y1))) return false;
    // Neighbours differ in exactly one coordinate: the edges go round the
    // rectangle instead of across it.
    if (near(p.x, q.x) == near(p.y, q.y)) return false;
  }
  out = box;
  return true;
}

bool ReachesClip(const PixelBox& box, const PixelClip& clip) {
  const CentreSpan c = CentresOf(box);
  return std::max(static_cast<float>(clip.x), c.kx0) <= std::min(static_cast<float>(clip.x + clip.w - 1), c.kx1) &&
         std::max(static_cast<float>(clip.y), c.ky0) <= std::min(static_cast<float>(clip.y + clip.h - 1), c.ky1);
}

bool WithinClip(const PixelBox& box, const PixelClip& clip) {
  const CentreSpan c = CentresOf(box);
  return static_cast<float>(clip.x) <= c.kx0 && c.kx1 <= static_cast<float>(clip.x + clip.w - 1) &&
         static_cast<float>(clip.y) <= c.ky0 && c.ky1 <= static_cast<float>(clip.y + clip.h - 1);
}

bool OcclusionCuller::Hidden(const PixelBox& box) const {
  // The pixel centres the draw could fill, inside the clip.
  const CentreSpan c = CentresOf(box);
  const float kx0 = std::max(static_cast<float>(clip_.x), c.kx0);
  const float kx1 = std::min(static_cast<float>(clip_.x + clip_.w - 1), c.kx1);
  const float ky0 = std::max(static_cast<float>(clip_.y), c.ky0);
  const float ky1 = std::min(static_cast<float>(clip_.y + clip_.h - 1), c.ky1);
  if (kx0 > kx1 || ky0 > ky1) return true;
  const float cx0 = kx0 + 0.5f, cx1 = kx1 + 0.5f, cy0 = ky0 + 0.5f, cy1 = ky1 + 0.5f;
  return std::any_of(occluders_.begin(), occluders_.end(), [&](const PixelBox& o) {
    return o.x0 + kSnap <= cx0 && cx1 <= o.x1 - kSnap && o.y0 + kSnap <= cy0 && cy1 <= o.y1 - kSnap;
  });
}

void OcclusionCuller::AddOccluder(const PixelBox& added) {
  // Rectangles side by side (strips of a backdrop) hide what lies across
  // their shared edge too: rasterisers fill shared edges without a gap, so
  // two rectangles that meet exactly along a whole edge are one occluder.
  PixelBox box = added;
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = occluders_.begin(); it != occluders_.end(); ++it) {
      const PixelBox& o = *it;
      const bool sameRows = o.y0 == box.y0 && o.y1 == box.y1;
      const bool sameColumns = o.x0 == box.x0 && o.x1 == box.x1;
      if ((sameRows && (o.x1 == box.x0 || o.x0 == box.x1)) || (sameColumns && (o.y1 == box.y0 || o.y0 == box.y1))) {
        box = {std::min(o.x0, box.x0), std::min(o.y0, box.y0), std::max(o.x1, box.x1), std::max(o.y1, box.y1)};
        occluders_.erase(it);
        merged = true;
        break;
      }
    }
  }
  if (occluders_.size() < kMaxOccluders) {
    occluders_.push_back(box);
    return;
  }
  auto smallest = std::min_element(occluders_.begin(), occluders_.end(),
                                   [](const PixelBox& a, const PixelBox& b) { return Area(a) < Area(b); });
  if (Area(*smallest) < Area(box)) *smallest = box;
}

}  // namespace ir::frontend
