/*
 * Turns overlay data given in canvas units into SDL draw calls in output pixels. Draw derives one
 * letterboxed view and one scale per call, then paints boxes, arrows and text lines in that order,
 * so later items cover earlier ones. Text goes through Label, which asks Font for the single
 * cached font. A font that can't be had costs the text but not the frames and arrows.
 */
#include "frontend/sdl/debug_overlay_renderer.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/geometry.h"

namespace ir::frontend {
namespace {

constexpr SDL_Color kButtonColor = {0, 230, 255, 255};
constexpr SDL_Color kSelectedColor = {255, 220, 0, 255};
constexpr SDL_Color kArrowColor = {255, 60, 200, 255};
constexpr SDL_Color kTextColor = {255, 255, 255, 255};

void SetColor(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

// A frame `thickness` pixels wide, inside the rectangle.
void Frame(SDL_Renderer* r, SDL_FRect rect, int thickness) {
  // Each pass draws one outline and moves in by a pixel on every side, stopping once a side is 2
  // or less. A 5 x 5 rectangle with thickness 4 gets two outlines, 5 and 3 wide.
  for (int i = 0; i < thickness && rect.w > 2 && rect.h > 2; ++i) {
    SDL_RenderDrawRectF(r, &rect);
    rect = {rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2};
  }
}

// A line with a head at `to`, drawn three pixels wide.
void ArrowLine(SDL_Renderer* r, engine::Vector2 from, engine::Vector2 to, float headPx) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Also keeps the division below away from a zero length.
  if (length < 1) return;
  const float ux = dx / length, uy = dy / length;
  for (int o = -1; o <= 1; ++o) {
    // (-uy, ux) is the line's direction turned by 90 degrees, so the three passes lie side by
    // side, one pixel apart.
    const float ox = -uy * static_cast<float>(o), oy = ux * static_cast<float>(o);
    SDL_RenderDrawLineF(r, from.x + ox, from.y + oy, to.x + ox, to.y + oy);
    for (float side : {-1.0f, 1.0f}) {
      // 0.87 and 0.5 are about the cosine and sine of 30 degrees: each barb points back from the
      // tip at that angle. For a line going right with headPx 14 the barbs end about 12 pixels
      // back and 7 up or down.
      const float hx = to.x - headPx * (ux * 0.87f - side * uy * 0.5f);
      const float hy = to.y - headPx * (uy * 0.87f + side * ux * 0.5f);
      SDL_RenderDrawLineF(r, to.x + ox, to.y + oy, hx + ox, hy + oy);
    }
  }
}

}  // namespace

DebugOverlayRenderer::~DebugOverlayRenderer() {
  // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

// Keeps one size open: asking for another closes the old font first. A failure is remembered in
// fontFailed_, so the files are not tried again for each label of each frame.
TTF_Font* DebugOverlayRenderer::Font(int px) {
  if (font_ && fontPx_ == px) return font_;
  if (fontFailed_) return nullptr;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      fontFailed_ = true;
      return nullptr;
    }
    ttfStarted_ = true;
  }
  if (font_) TTF_CloseFont(font_);
  font_ = TTF_OpenFont((fontDir_ / "DejaVuSansMono-Bold.ttf").string().c_str(), px);
  if (!font_) font_ = TTF_OpenFont((fontDir_ / "DejaVuSans-Bold.ttf").string().c_str(), px);
  fontPx_ = px;
  if (!font_) fontFailed_ = true;
  return font_;
}

// Renders the text to a surface, copies it to a texture for this one call and frees both. The
// translucent backing relies on the blend mode that Draw has set.
void DebugOverlayRenderer::Label(SDL_Renderer* renderer, const std::string& text, float x, float y, int px,
                                 SDL_Color color, float maxWidth) {
  TTF_Font* font = Font(px);
  if (!font || text.empty()) return;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!surface) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  // A name wider than its button is cut, so neighbours' names stay readable.
  const int shown = maxWidth > 6 ? std::min(surface->w, static_cast<int>(maxWidth) - 6) : surface->w;
  // The backing is 3 pixels wider than the text on either side, which is the 6 taken off above: a
  // maxWidth of 106 shows 100 pixels of text.
  const SDL_FRect box = {x, y, static_cast<float>(shown) + 6, static_cast<float>(surface->h) + 2};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 190);
  SDL_RenderFillRectF(renderer, &box);
  if (texture) {
    const SDL_Rect source = {0, 0, shown, surface->h};
    const SDL_FRect at = {x + 3, y + 1, static_cast<float>(shown), static_cast<float>(surface->h)};
    SDL_RenderCopyF(renderer, texture, &source, &at);
    SDL_DestroyTexture(texture);
  }
  // Freed last, because the surface's size is read up to here.
  SDL_FreeSurface(surface);
}

void DebugOverlayRenderer::Draw(SDL_Renderer* renderer, const DebugOverlay& overlay, int outW, int outH) {
  const Viewport view = LetterboxViewport(outW, outH);
  const engine::Matrix2D toPixel = CanvasToPixel(view);
  // Sizes are chosen for a view 720 pixels high. At 1080 the scale is 1.5, giving a thickness of 3
  // and a font of 23 pixels; the minimums keep both usable in small outputs.
  const float scale = view.h / 720.0f;
  const int thickness = std::max(1, static_cast<int>(std::lround(2 * scale)));
  const int px = std::max(9, static_cast<int>(std::lround(15 * scale)));

  SDL_BlendMode previous = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &previous);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  for (const DebugOverlay::Box& box : overlay.boxes) {
    // Canvas y points up and pixel y down, so yMax gives the top edge.
    const engine::Vector2 a = toPixel.MultiplyPoint({box.rect.xMin, box.rect.yMax});
    const engine::Vector2 b = toPixel.MultiplyPoint({box.rect.xMax, box.rect.yMin});
    const SDL_FRect rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    SetColor(renderer, box.selected ? kSelectedColor : kButtonColor);
    Frame(renderer, rect, box.selected ? thickness * 2 : thickness);
    Label(renderer, box.name, rect.x, rect.y, px, box.selected ? kSelectedColor : kButtonColor, rect.w);
  }
  for (const DebugOverlay::Arrow& arrow : overlay.arrows) {
    const engine::Vector2 from = toPixel.MultiplyPoint(arrow.from);
    const engine::Vector2 to = toPixel.MultiplyPoint(arrow.to);
    SetColor(renderer, kArrowColor);
    ArrowLine(renderer, from, to, 14 * scale);
    const engine::Vector2 mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    Label(renderer, arrow.label, mid.x, mid.y, px, kArrowColor);
  }
  float y = view.y + 4;
  for (const std::string& line : overlay.lines) {
    Label(renderer, line, view.x + 4, y, px, kTextColor);
    y += static_cast<float>(px) * 1.4f;
  }
  // The renderer is shared with the scene, so its blend mode is put back.
  SDL_SetRenderDrawBlendMode(renderer, previous);
}

}  // namespace ir::frontend
