/*
 * Tests boxes and circles for overlap in world space. WorldCorners carries the shape through the
 * world matrix, and Overlaps picks a test by the pair of shapes: distance for two circles, closest
 * point for a circle and a box, separating axes for two boxes. ComputeStepCache stores the corners
 * and their bounds so that the Overlaps overload taking corners can work without recomputing them.
 */
#include "engine/trigger_area.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace ir::engine {

// Corners run around the outline from (-h.x, -h.y), and both box tests rely on that order: p[1]
// and p[3] are the neighbours of p[0]. A circle yields the corners of its enclosing local square.
TriggerArea::Corners TriggerArea::WorldCorners() const {
  Matrix2D m = transform().localToWorldMatrix();
  Vector2 h = shape == Shape::Box ? size * 0.5f : Vector2{radius, radius};
  Corners c;
  c.p[0] = m.MultiplyPoint(offset + Vector2{-h.x, -h.y});
  c.p[1] = m.MultiplyPoint(offset + Vector2{h.x, -h.y});
  c.p[2] = m.MultiplyPoint(offset + Vector2{h.x, h.y});
  c.p[3] = m.MultiplyPoint(offset + Vector2{-h.x, h.y});
  return c;
}

void TriggerArea::ComputeStepCache() {
  StepCache& c = stepCache_;
  c.corners = WorldCorners();
  c.worldStamp = transform().worldStamp();  // WorldCorners has cached the matrix
  // The inputs are kept beside the results, as the stamp covers the transform but not these
  // fields.
  c.shape = shape;
  c.size = size;
  c.offset = offset;
  c.radius = radius;
  const Vector2* p = c.corners.p;
  c.minX = c.maxX = p[0].x;
  c.minY = c.maxY = p[0].y;
  for (int i = 0; i < 4; ++i) {
    c.minX = std::min(c.minX, p[i].x);
    c.maxX = std::max(c.maxX, p[i].x);
    c.minY = std::min(c.minY, p[i].y);
    c.maxY = std::max(c.maxY, p[i].y);
  }
}

Vector2 TriggerArea::WorldCenter() const { return transform().TransformPoint(offset); }

// A circle stays a circle under uneven scale, taking the larger factor: radius 0.5 at scale (2,
// -3) gives 1.5.
float TriggerArea::WorldRadius() const {
  Vector2 s = transform().lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

namespace {

// Projects the corners on an axis.
void Project(const Vector2* p, Vector2 axis, float& lo, float& hi) {
  lo = hi = Vector2::Dot(p[0], axis);
  for (int i = 1; i < 4; ++i) {
    float d = Vector2::Dot(p[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Boxes are apart if their projections on some edge normal don't meet. Two adjacent edges per box
// are enough, as opposite sides are parallel. Boxes that just touch count as overlapping.
bool BoxesOverlap(const TriggerArea::Corners& a, const TriggerArea::Corners& b) {
  const TriggerArea::Corners* boxes[2] = {&a, &b};
  for (const auto* box : boxes) {
    for (int e = 0; e < 2; ++e) {
      Vector2 edge = box->p[e + 1] - box->p[e];
      Vector2 axis{-edge.y, edge.x};
      // A collapsed edge has no usable normal.
      if (axis.sqrMagnitude() < 1e-12f) continue;
      float aLo, aHi, bLo, bHi;
      Project(a.p, axis, aLo, aHi);
      Project(b.p, axis, bLo, bHi);
      if (aHi < bLo || bHi < aLo) return false;
    }
  }
  return true;
}

// Distance from a point to a (possibly rotated) box, zero inside.
bool CircleBoxOverlap(Vector2 center, float r, const TriggerArea::Corners& box) {
  Vector2 o = box.p[0];
  Vector2 ex = box.p[1] - o, ey = box.p[3] - o;
  float lx = ex.sqrMagnitude(), ly = ey.sqrMagnitude();
  Vector2 d = center - o;
  // u and v are the centre's position along the two edges, clamped to the box. For a box from (0,
  // 0) to (2, 2) and centre (3, 1), u is 1.5 clamped to 1 and v is 0.5, so the closest point is
  // (2, 1). A zero-length edge uses 0 to avoid dividing by zero.
  float u = lx > 0 ? std::clamp(Vector2::Dot(d, ex) / lx, 0.0f, 1.0f) : 0.0f;
  float v = ly > 0 ? std::clamp(Vector2::Dot(d, ey) / ly, 0.0f, 1.0f) : 0.0f;
  Vector2 closest = o + ex * u + ey * v;
  return (center - closest).sqrMagnitude() <= r * r + 1e-6f;  // slack for rounding at the edges
}

}  // namespace

bool TriggerArea::Overlaps(const TriggerArea& other) const {
  if (shape == Shape::Circle && other.shape == Shape::Circle) {
    float r = WorldRadius() + other.WorldRadius();
    return (WorldCenter() - other.WorldCenter()).sqrMagnitude() <= r * r;
  }
  if (shape == Shape::Circle) return CircleBoxOverlap(WorldCenter(), WorldRadius(), other.WorldCorners());
  if (other.shape == Shape::Circle) return CircleBoxOverlap(other.WorldCenter(), other.WorldRadius(), WorldCorners());
  return BoxesOverlap(WorldCorners(), other.WorldCorners());
}

// The caller must pass the current corners of this area and of the other, in that order. Two
// circles ignore them.
bool TriggerArea::Overlaps(const TriggerArea& other, const Corners& mine, const Corners& theirs) const {
  if (shape == Shape::Circle && other.shape == Shape::Circle) return Overlaps(other);
  if (shape == Shape::Circle) return CircleBoxOverlap(WorldCenter(), WorldRadius(), theirs);
  if (other.shape == Shape::Circle) return CircleBoxOverlap(other.WorldCenter(), other.WorldRadius(), mine);
  return BoxesOverlap(mine, theirs);
}

bool TriggerArea::OverlapPoint(Vector2 world) const {
  if (shape == Shape::Circle) {
    float r = WorldRadius();
    return (world - WorldCenter()).sqrMagnitude() <= r * r;
  }
  // A point is a circle of radius 0; the slack still accepts points up to about 0.001 units
  // outside the box.
  return CircleBoxOverlap(world, 0, WorldCorners());
}

}  // namespace ir::engine
