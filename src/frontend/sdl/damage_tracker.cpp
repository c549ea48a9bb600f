#include "frontend/sdl/damage_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace ir::frontend {

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

long long Area(const PixelClip& r) { return static_cast<long long>(r.w) * r.h; }

PixelClip Union(const PixelClip& a, const PixelClip& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelClip& a, const PixelClip& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void SignatureHash::AddFloat(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Add(bits);
}

void SignatureHash::AddBytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, 8);
    Add(w);
  }
  uint64_t tail = size;
  for (; i < size; ++i) tail = (tail << 8) | p[i];
  Add(tail);
}

void DamageTracker::Forget() {
  havePrevious_ = false;
  previous_.clear();
}

bool DamageTracker::Compare(const std::vector<DrawRecord>& frame, std::vector<PixelBox>& damage) {
  // The draws' keys sorted (with their places, so a key used twice keeps
  // its first place first); it becomes the last frame's list below. Sorted
  // lists are matched in one walk and, once warm, allocate nothing.
  current_.clear();
  for (size_t i = 0; i < frame.size(); ++i) current_.push_back({frame[i].key, i});
  std::sort(current_.begin(), current_.end());
  bool unique = true;
  for (size_t i = 1; i < current_.size() && unique; ++i) unique = current_[i - 1].first != current_[i].first;
  const bool comparable = havePrevious_ && unique;
  if (comparable) {
    // Per draw its place in the last frame (the first one of a key the last
    // frame used twice), and which of the last frame's draws are still there.
    match_.assign(frame.size(), kNone);
    kept_.assign(previous_.size(), false);
    for (size_t a = 0, b = 0; a < current_.size() && b < previousSorted_.size();) {
      const uint64_t key = current_[a].first, old = previousSorted_[b].first;
      if (key < old) {
        ++a;
      } else if (old < key) {
        ++b;
      } else {
        match_[current_[a++].second] = previousSorted_[b].second;
        for (; b < previousSorted_.size() && previousSorted_[b].first == key; ++b)
          kept_[previousSorted_[b].second] = true;
      }
    }
    order_.assign(frame.size(), kNone);
    for (size_t i = 0; i < frame.size(); ++i) {
      if (match_[i] == kNone) {
        damage.push_back(frame[i].box);  // new
        continue;
      }
      const DrawRecord& old = previous_[match_[i]];
      if (old.signature != frame[i].signature) {
        damage.push_back(old.box);  // changed
        damage.push_back(frame[i].box);
        continue;
      }
      order_[i] = match_[i];
    }
    for (size_t j = 0; j < previous_.size(); ++j)
      if (!kept_[j]) damage.push_back(previous_[j].box);  // gone
    // Unchanged draws that swapped places with another unchanged draw: the
    // pixels they share may now show the other one on top.
    suffixMin_.assign(frame.size() + 1, kNone);
    for (size_t i = frame.size(); i-- > 0;) suffixMin_[i] = std::min(suffixMin_[i + 1], order_[i]);
    size_t prefixMax = 0;
    bool anyBefore = false;
    for (size_t i = 0; i < frame.size(); ++i) {
      if (order_[i] == kNone) continue;
      const bool inverted = (anyBefore && prefixMax > order_[i]) || suffixMin_[i + 1] < order_[i];
      if (inverted) damage.push_back(frame[i].box);
      prefixMax = anyBefore ? std::max(prefixMax, order_[i]) : order_[i];
      anyBefore = true;
    }
  }
  previous_ = frame;
  havePrevious_ = true;
  std::swap(previousSorted_, current_);
  return comparable;
}

std::vector<PixelClip> DamageRects(const std::vector<PixelBox>& damage, const PixelClip& clip, size_t maxRects) {
  std::vector<PixelClip> rects;
  for (const PixelBox& b : damage) {
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(b.y1)) + 1);
    if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  maxRects = std::max<size_t>(maxRects, 1);
  // Overlapping rectangles always merge (a pixel is drawn once), the first
  // overlapping pair in (row, column) order each time; then the cheapest
  // pairs merge until few enough are left. Only the rectangle that grew can
  // overlap one before it, so the scan resumes at its row instead of the top.
  size_t grown = kNone, row = 0;
  for (;;) {
    size_t a = kNone, b = kNone;
    if (grown != kNone) {
      for (size_t k = 0; k < grown && a == kNone; ++k)
        if (Overlap(rects[k], rects[grown])) a = k, b = grown;
    }
    for (size_t i = row; i < rects.size() && a == kNone; ++i)
      for (size_t j = i + 1; j < rects.size() && a == kNone; ++j)
        if (Overlap(rects[i], rects[j])) a = i, b = j;
    if (a == kNone) {
      if (rects.size() <= maxRects) break;
      long long best = std::numeric_limits<long long>::max();
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const long long waste = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
          if (waste < best) best = waste, a = i, b = j;
        }
    }
    rects[a] = Union(rects[a], rects[b]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
    grown = a;
    row = a;
  }
  return rects;
}

}  // namespace ir::frontend
