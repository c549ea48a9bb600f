#pragma once
// The engine's float colours as the bytes SDL draws with.
#include <SDL.h>

#include <cmath>

#include "engine/math.h"

namespace ir::frontend {

inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f)); }

inline SDL_Color ToSdl(engine::Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace ir::frontend
