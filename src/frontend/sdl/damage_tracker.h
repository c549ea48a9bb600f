#pragma once
// Finds what changed on screen between two frames, for outputs that keep
// their pixels from one frame to the next: each frame's draws (in painter's
// order, hidden ones left out) are compared with the last frame's by a key
// (what drew it) and a signature (what it drew: vertices, colours, text).
// A draw that appeared, went, changed or changed places with another one
// damages its boxes of both frames; every other pixel is the same as in the
// last frame and need not be drawn again. Free of SDL so it can be tested
// alone.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "frontend/sdl/occlusion.h"

namespace ir::frontend {

// One draw of a frame as the tracker sees it.
struct DrawRecord {
  uint64_t key = 0;        // what drew it (stable from frame to frame)
  uint64_t signature = 0;  // what it drew
  PixelBox box;            // where it can touch pixels
};

class DamageTracker {
public:
  // Compares `frame` with the frame last passed here and appends the boxes
  // whose pixels may differ to `damage`; returns false when the frames
  // cannot be compared (no last frame, a key used twice), so the whole frame
  // must be drawn. Either way `frame` becomes the last frame.
  bool Compare(const std::vector<DrawRecord>& frame, std::vector<PixelBox>& damage);
  // The next Compare has nothing to compare with.
  void Forget();

private:
  std::vector<DrawRecord> previous_;
  bool havePrevious_ = false;
  // (key, place) of the last frame's and this frame's draws, sorted.
  std::vector<std::pair<uint64_t, size_t>> previousSorted_, current_;
  std::vector<size_t> match_;  // per current draw: the last frame's draw of its key, or npos
  std::vector<bool> kept_;     // per last frame's draw: its key is still drawn
  std::vector<size_t> order_;  // per current draw: its index in the last frame if unchanged, or npos
  std::vector<size_t> suffixMin_;
};

// Covers `damage` with at most `maxRects` whole-pixel rectangles inside
// `clip` (each box grown by a pixel for the rasterisers' rounding), merging
// the pairs that waste least area first. Boxes outside the clip are dropped.
std::vector<PixelClip> DamageRects(const std::vector<PixelBox>& damage, const PixelClip& clip, size_t maxRects);

// Words of a draw's data folded into a signature.
class SignatureHash {
public:
  void Add(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  void AddFloat(float v);
  void AddBytes(const void* data, size_t size);
  uint64_t value() const { return h_; }

private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace ir::frontend
