#pragma once
// Hidden-draw removal for the painter's order the scene renderer draws in:
// a draw whose every possible pixel lies under a later opaque axis-aligned
// rectangle (a full-screen panel, a backdrop, a plain opaque image), or
// outside the clip rectangle, cannot change the picture and is skipped.
// The tests work on pixel centres, the rule rasterisers fill by, with a
// margin for their sub-pixel snapping, so skipping never changes a pixel.
// Free of SDL so it can be tested alone.
#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace ir::frontend {

// An axis-aligned box in output pixels (y down), x0 <= x1, y0 <= y1.
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  // The smallest box around `count` points (an empty box at 0 for none).
  static PixelBox Around(const engine::Vector2* points, size_t count);
};

// The integer clip rectangle everything is drawn through.
struct PixelClip {
  int x = 0, y = 0, w = 0, h = 0;
};

// The box of `count` points when they are the corners of an axis-aligned
// rectangle in order (each edge horizontal or vertical), else false.
bool IsAxisAlignedRect(const engine::Vector2* points, size_t count, PixelBox& out);

// Whether a draw inside `box` can fill a pixel centre inside `clip` (with
// the margin for sub-pixel snapping): a draw that cannot changes nothing there.
bool ReachesClip(const PixelBox& box, const PixelClip& clip);
// Whether every pixel centre a draw inside `box` can fill lies inside `clip`.
bool WithinClip(const PixelBox& box, const PixelClip& clip);

// Collects the opaque rectangles met while walking a frame's draws from the
// top down and answers whether a draw below them is hidden.
class OcclusionCuller {
public:
  // At most this many occluders are kept (the largest ones).
  static constexpr size_t kMaxOccluders = 16;

  explicit OcclusionCuller(PixelClip clip) : clip_(clip) {}

  // True when every pixel centre the draw inside `box` could fill within the
  // clip lies under one of the occluders added so far (or there is none).
  bool Hidden(const PixelBox& box) const;
  // An opaque rectangle that hides what is drawn before it.
  void AddOccluder(const PixelBox& added);

  size_t occluderCount() const { return occluders_.size(); }

private:
  PixelClip clip_;
  std::vector<PixelBox> occluders_;
};

}  // namespace ir::frontend
