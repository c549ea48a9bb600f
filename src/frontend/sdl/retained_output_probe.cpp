#include "frontend/sdl/retained_output_probe.h"

#include <initializer_list>

namespace ir::frontend {

bool OutputKeepsPixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  bool kept = true;
  // Three frames: a driver with two or three buffers hands back an older one.
  for (Uint8 blue = 1; blue <= 3 && kept; ++blue) {
    SDL_SetRenderDrawColor(renderer, 0, 0, blue, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    for (const SDL_Point at : {SDL_Point{w / 2, h / 2}, SDL_Point{1, 1}, SDL_Point{w - 2, h - 2}}) {
      Uint8 rgba[4] = {0, 0, 0, 0};
      const SDL_Rect pixel{at.x, at.y, 1, 1};
      if (SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0 || rgba[0] != 0 ||
          rgba[1] != 0 || rgba[2] != blue) {
        kept = false;
        break;
      }
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  return kept;
}

}  // namespace ir::frontend
