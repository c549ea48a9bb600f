/*
 * Judges the renderer over pairs of calls: BeforePresent reads three pixels, paints them back
 * slightly altered and remembers the result, and AfterPresent compares what the renderer holds
 * then. The flag marked_ links the two, so a present without fresh marks is not judged. The first
 * failure or lost mark settles the verdict as false, three kept frames settle it as true, and
 * AfterPresent hands it out once.
 */
#include "frontend/sdl/retained_output_probe.h"

namespace ir::frontend {

namespace {

bool ReadPixel(SDL_Renderer* renderer, SDL_Point at, SDL_Color& out) {
  Uint8 rgba[4] = {0, 0, 0, 0};
  const SDL_Rect pixel{at.x, at.y, 1, 1};
  if (SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return false;
  out = SDL_Color{rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

}  // namespace

void RetainedOutputProbe::BeforePresent(SDL_Renderer* renderer) {
  if (done_) return;
  marked_ = false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 3 || h < 3) {
    Settle(false);
    return;
  }
  // Saved and restored: the frame's drawing state is not the probe's.
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

  // frame_ runs from 0 to 2 here, so the nudge is 1, 2 or 3: a blue of 200 becomes 201, 202 or
  // 203.
  const auto nudge = static_cast<Uint8>(frame_ + 1);
  const SDL_Point points[3] = {{w / 2, h / 2}, {1, 1}, {w - 2, h - 2}};
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    SDL_Color drawn{};
    ok = ReadPixel(renderer, points[i], drawn);
    if (!ok) break;
    // XOR keeps the change within three steps of blue and makes each
    // frame's mark differ from the others' and from the picture itself.
    const SDL_Color mark{drawn.r, drawn.g, static_cast<Uint8>(drawn.b ^ nudge), 255};
    marks_[static_cast<size_t>(i)] = Mark{points[i], mark};
    SDL_SetRenderDrawColor(renderer, mark.r, mark.g, mark.b, mark.a);
    ok = SDL_RenderDrawPoint(renderer, points[i].x, points[i].y) == 0;
  }

  // Restored before the failure is looked at, so a failed read or draw leaves the caller's state
  // intact too.
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  if (!ok) {
    Settle(false);
    return;
  }
  marked_ = true;
}

std::optional<bool> RetainedOutputProbe::AfterPresent(SDL_Renderer* renderer) {
  if (marked_) {
    marked_ = false;
    bool kept = true;
    for (const Mark& m : marks_) {
      SDL_Color seen{};
      kept = kept && ReadPixel(renderer, m.at, seen) && seen.r == m.colour.r && seen.g == m.colour.g &&
             seen.b == m.colour.b;
    }
    if (!kept)
      Settle(false);
    else if (++frame_ == kFrames)
      Settle(true);
  }
  // Taken even when nothing was marked: a failure settled in BeforePresent is reported by this
  // call.
  std::optional<bool> verdict = unreported_;
  unreported_.reset();
  return verdict;
}

void RetainedOutputProbe::Settle(bool kept) {
  done_ = true;
  marked_ = false;
  unreported_ = kept;
}

}  // namespace ir::frontend
