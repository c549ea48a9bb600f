#pragma once
// An offscreen RGBA surface with its own software renderer: a window's
// stand-in for the renderer tests. Presenting leaves its pixels as they are.
#include <SDL.h>

#include <cstring>
#include <vector>

namespace ir::frontend::testing {

struct SoftwareOutput {
  SoftwareOutput(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~SoftwareOutput() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SoftwareOutput(const SoftwareOutput&) = delete;
  SoftwareOutput& operator=(const SoftwareOutput&) = delete;

  // The surface's bytes, row by row.
  std::vector<Uint8> Pixels() const {
    const auto* p = static_cast<const Uint8*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)};
  }
  void SetPixels(const std::vector<Uint8>& pixels) { std::memcpy(surface->pixels, pixels.data(), pixels.size()); }

  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

}  // namespace ir::frontend::testing
