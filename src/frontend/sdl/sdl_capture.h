#pragma once
// Reads back what an SDL renderer has drawn (the frame not yet presented).
#include <SDL.h>

#include <string>

#include "frontend/headless/png_io.h"

namespace ir::frontend {

// The w x h output of `renderer` as opaque RGBA; an error text on failure.
std::string CaptureRenderer(SDL_Renderer* renderer, int w, int h, RgbaImage& out);

}  // namespace ir::frontend
