#pragma once
// Draws the navigation debug overlay (frontend/debug_overlay.h) with SDL's
// line and rectangle calls and a small font of its own, over whatever the
// scene renderer drew. Used by the window and the headless renderer alike.
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "frontend/debug_overlay.h"

namespace ir::frontend {

class DebugOverlayRenderer {
public:
  explicit DebugOverlayRenderer(std::filesystem::path fontDir) : fontDir_(std::move(fontDir)) {}
  ~DebugOverlayRenderer();
  DebugOverlayRenderer(const DebugOverlayRenderer&) = delete;
  DebugOverlayRenderer& operator=(const DebugOverlayRenderer&) = delete;

  // `outW` x `outH` is the output the scene was drawn into.
  void Draw(SDL_Renderer* renderer, const DebugOverlay& overlay, int outW, int outH);

private:
  // The font at `px` pixels, opened on first use; nullptr without one.
  TTF_Font* Font(int px);
  // Draws `text` with its top-left corner at (x, y) on a dark backing, cut
  // at `maxWidth` pixels (0: whole).
  void Label(SDL_Renderer* renderer, const std::string& text, float x, float y, int px, SDL_Color color,
             float maxWidth = 0);

  std::filesystem::path fontDir_;
  TTF_Font* font_ = nullptr;
  int fontPx_ = 0;
  bool ttfStarted_ = false;
  bool fontFailed_ = false;
};

}  // namespace ir::frontend
