#pragma once
// A 2D trigger area: a box (rotated with its object) or a circle, placed by
// the object's world transform. Physics2D reports the start and end of
// overlaps with other areas to the Behaviours of both objects
// (OnTriggerEnter2D / OnTriggerExit2D). The callback's `other` gives the other
// object's tag and name: other.gameObject().tag().
#include <bit>
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

class TriggerArea : public Behaviour {
public:
  enum class Shape { Box, Circle };

  TriggerArea() : Behaviour(ComponentKind::TriggerArea) {}
  explicit TriggerArea(Vector2 size_, Vector2 offset_ = {})
      : Behaviour(ComponentKind::TriggerArea), size(size_), offset(offset_) {}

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

private:
  friend class Physics2D;

  // What the trigger step last derived from this area (physics2d.cpp): its
  // corners and bounding box, and what they were computed from (the world
  // matrix's stamp and the shape), so that an area that did not move is not
  // computed again; and the step that last found it active.
  struct StepCache {
    Corners corners{};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    uint64_t worldStamp = 0;  // 0: nothing computed yet
    Shape shape = Shape::Box;
    Vector2 size{}, offset{};
    float radius = 0;
    uint64_t listedAt = 0;  // the trigger step's serial
    bool moved = true;      // in that step: new to the step, moved or reshaped
  };
  // Whether the cache still holds: the same world matrix and shape.
  bool StepCacheHolds() const {
    const StepCache& c = stepCache_;
    const uint64_t stamp = gameObject().transform().worldStamp();
    return stamp != 0 && stamp == c.worldStamp && shape == c.shape && SameBits(size.x, c.size.x) &&
           SameBits(size.y, c.size.y) && SameBits(offset.x, c.offset.x) && SameBits(offset.y, c.offset.y) &&
           SameBits(radius, c.radius);
  }
  void ComputeStepCache();
  static bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

  StepCache stepCache_;
};

}  // namespace ir::engine
