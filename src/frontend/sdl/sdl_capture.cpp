/*
 * Reads the renderer's pixels into a local image and hands it over only on success, so a failed
 * read leaves `out` untouched.
 */
#include "frontend/sdl/sdl_capture.h"

namespace ir::frontend {

std::string CaptureRenderer(SDL_Renderer* renderer, int w, int h, RgbaImage& out) {
  if (w <= 0 || h <= 0) return "the output has no pixels";
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0)
    return std::string("reading the picture back failed: ") + SDL_GetError();
  // Alpha is byte 3 of each pixel: two pixels set bytes 3 and 7.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  out = std::move(image);
  return {};
}

}  // namespace ir::frontend
