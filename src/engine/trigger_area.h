#pragma once
// A 2D trigger area: a box (rotated with its object) or a circle, placed by
// the object's world transform. Physics2D reports the start and end of
// overlaps with other areas to the Behaviours of both objects
// (OnTriggerEnter2D / OnTriggerExit2D). The callback's `other` gives the other
// object's tag and name: other.gameObject().tag().
#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

class TriggerArea : public Behaviour {
public:
  enum class Shape { Box, Circle };

  TriggerArea() = default;
  explicit TriggerArea(Vector2 size_, Vector2 offset_ = {}) : size(size_), offset(offset_) {}

  Shape shape = Shape::Box;
  Vector2 size{1, 1};    // box width and height in local units (scaled by the object)
  Vector2 offset{0, 0};  // centre in local units
  float radius = 0.5f;   // circle radius in local units (scaled by the larger |scale|)

  // The world-space corners of the box (counter-clockwise), or of the
  // circle's bounding box.
  struct Corners {
    Vector2 p[4];
  };
  Corners WorldCorners() const;
  Vector2 WorldCenter() const;
  float WorldRadius() const;
  bool Overlaps(const TriggerArea& other) const;
  // The same test with both areas' WorldCorners already at hand.
  bool Overlaps(const TriggerArea& other, const Corners& mine, const Corners& theirs) const;
  bool OverlapPoint(Vector2 world) const;
};

}  // namespace ir::engine
